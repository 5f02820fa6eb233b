#pragma once

#include "presentation/widgets/dashboard/DashboardActions.h"
#include "providers/dashboard/DashboardState.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QObject;
class QScrollArea;
class QVBoxLayout;

namespace ledrovo
{

// What the dashboard's body shows in place of its page of figures (DashboardPage below): a spinner while the figures
// are read, the failure with a way to try again when they never were; and the card of a book without entries.
namespace DashboardSections
{

QWidget* loading();
// Why the figures could not be read, with a "try again" button that runs `retry`, in place of the figures.
QWidget* failure(const QString& message, std::function<void()> retry);
// The card of a book without entries, with a button to add the first one (`addFirst`, kept alive by `context`).
QWidget* noEntriesCard(QObject* context, std::function<void()> addFirst);

} // namespace DashboardSections

// The dashboard's page of figures, in a scrolling area: the month's figures, the shortcuts, the charts, the alerts
// and the latest entries, in two columns from the desktop width and one below. The shortcuts are built with the page
// and stay; the sections of the figures are put in each time figures are read, in place of the ones before, so
// that a reading styles only what it changes.
class DashboardPage : public QWidget
{
    Q_OBJECT

public:
    // The page, in the scroll area that holds it; the caller owns the area, and the page goes with it.
    static DashboardPage* inScrollArea(bool isDesktop, const QList<QuickAction>& actions, QScrollArea** area);

    // The sections of `state` in place of those shown before, as steps that each build one section (or a row of
    // them) and put it in its place, in the order they stand. Styling a whole page of figures at once would hold the
    // window for longer than a frame: run one step per event. Those shown before go at once. `recent` builds the
    // latest-entries card. A failure after an earlier reading shows above the figures kept from it.
    QList<std::function<void()>> figureSteps(const DashboardState& state, std::function<QWidget*()> recent);

private:
    DashboardPage(bool isDesktop, const QList<QuickAction>& actions);

    // Styled at once, where it stays.
    void _keep(QWidget* section);
    void _put(QWidget* section);

    bool _isDesktop;
    QVBoxLayout* _column;
    // Desktop: the figures beside the shortcuts' card.
    QHBoxLayout* _topRow = nullptr;
    QList<QPointer<QWidget>> _sections;
    // Where the next section goes in the column.
    int _at = 0;
};

} // namespace ledrovo

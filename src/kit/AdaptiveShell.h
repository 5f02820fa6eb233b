#pragma once

#include "gui/ui/Icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QStackedWidget;

namespace ledrovo
{

// One destination of the main navigation.
struct AdaptiveDestination
{
    IconName icon;
    QString label;
};

// The frame around the main destinations: a 240-pixel sidebar on desktop widths, a navigation rail on tablet
// widths, a bottom navigation bar on mobile widths (ResponsiveContext). The routed page sits in the content
// area and is never rebuilt when the form changes, so a resize keeps the page and its state. The shell keeps no
// selection of its own: it highlights the index it is given and reports clicks.
//
//     auto* shell = new AdaptiveShell(pageWidget, AdaptiveShell::mainDestinations());
//     connect(shell, &AdaptiveShell::destinationSelected, this, &MainShell::goToDestination);
//     shell->setSelectedIndex(1);
class AdaptiveShell : public QWidget
{
    Q_OBJECT

public:
    enum class Form
    {
        Desktop,
        Tablet,
        Mobile,
    };

    static constexpr int sidebarWidthPixels = 240;

    AdaptiveShell(QWidget* page, const QList<AdaptiveDestination>& destinations, QWidget* parent = nullptr);

    // The six destinations of the main shell, in index order.
    static QList<AdaptiveDestination> mainDestinations();

    void setSelectedIndex(int index);
    int selectedIndex() const { return _selectedIndex; }
    Form form() const { return _form; }
    QWidget* page() const { return _page; }

signals:
    void destinationSelected(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildRail();
    QWidget* buildBottomBar();
    QAbstractButton* buildNavigationItem(int index, const QString& objectName, QWidget* parent);
    void applyForm();
    void showSelection();

    QList<AdaptiveDestination> _destinations;
    QWidget* _page;
    QWidget* _sidebar;
    QWidget* _rail;
    QWidget* _railDivider;
    QWidget* _bottomBar;
    // One button per destination in each form: sidebar, rail, bottom bar.
    QList<QList<QAbstractButton*>> _items;
    int _selectedIndex = 0;
    Form _form = Form::Desktop;
};

} // namespace ledrovo

#include "gui/theme/StyleCaches.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace ledrovo
{

namespace
{

// Gives the widgets that take their rules from the widget they belong to a style sheet of their own, as they are
// polished:
//   - the viewport of a list, a table, a header or a text field, at once, as its scroll area is polished (before
//     anything in it is; a few hundredths of a millisecond). A scrolled page's viewport is left alone: it holds the
//     whole page, which a style sheet of its own would style anew (tens of milliseconds), and keeps next to nothing.
//   - a drop-down's popup frame, later, one a pass of the event loop: a frame over a list of a few hundred entries
//     takes about 2 ms, and a form holds a dozen drop-downs. (A drop-down's text field would take the rules of a
//     text field of its own, with their border, inside the drop-down's; the record pickers make theirs apart.)
class ContainerRuledTidy : public QObject
{
public:
    static constexpr const char* marker = "ledrovoContainerRuledTidy";

    explicit ContainerRuledTidy(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(marker));
        _next.setSingleShot(true);
        _next.setInterval(0);
        connect(&_next, &QTimer::timeout, this, &ContainerRuledTidy::tidyNext);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched); area && !qobject_cast<QScrollArea*>(area)) {
            tidy(area->viewport());
        } else if (auto* box = qobject_cast<QComboBox*>(watched)) {
            _waiting.append(box->view()->parentWidget());
            if (!_next.isActive())
                _next.start();
        }
        return false;
    }

private:
    static void tidy(QWidget* widget)
    {
        if (widget->styleSheet().isEmpty())
            widget->setStyleSheet(QStringLiteral(" "));
    }

    void tidyNext()
    {
        while (!_waiting.isEmpty()) {
            const QPointer<QWidget> widget = _waiting.takeFirst();
            if (!widget.isNull() && widget->styleSheet().isEmpty()) {
                tidy(widget);
                break;
            }
        }
        if (!_waiting.isEmpty())
            _next.start();
    }

    QList<QPointer<QWidget>> _waiting;
    QTimer _next;
};

} // namespace

void keepStyleCachesBounded(QApplication& application)
{
    QPixmapCache::setCacheLimit(0);
    if (application.findChild<QObject*>(QLatin1String(ContainerRuledTidy::marker), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new ContainerRuledTidy(&application));
}

} // namespace ledrovo

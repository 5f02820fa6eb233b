#include "gui/theme/StyleCaches.h"

#include "gui/ui/KeptPixmaps.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QScrollArea>
#include <QStyleOption>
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

// The sections drawn so far, by their look: a few hundred kilobytes for the tables of a day.
KeptPixmaps& keptHeaderSections()
{
    static KeptPixmaps sections(2 * 1024);
    return sections;
}

QString lookOf(const QStyleOptionHeader& option, qreal pixelRatio)
{
    QString look = QStringLiteral("%1-%2-%3-%4-%5-%6-%7")
                       .arg(uint(option.state))
                       .arg(int(option.direction))
                       .arg(int(option.position))
                       .arg(int(option.orientation))
                       .arg(option.rect.width())
                       .arg(option.rect.height())
                       .arg(pixelRatio);
    if (const auto* withTarget = qstyleoption_cast<const QStyleOptionHeaderV2*>(&option))
        look += QStringLiteral("-%1").arg(int(withTarget->isSectionDragTarget));
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    for (int role = 0; role < int(QPalette::NColorRoles); ++role)
        look += QStringLiteral("-%1").arg(option.palette.color(group, QPalette::ColorRole(role)).rgba());
    return look;
}

} // namespace

void drawKeptHeaderSection(const QStyleOptionHeader& option,
                           QPainter& painter,
                           const std::function<void(const QStyleOption&, QPainter&)>& draw)
{
    if (option.rect.isEmpty()) {
        draw(option, painter);
        return;
    }
    const qreal pixelRatio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const auto drawAtOrigin = [&option, &draw, pixelRatio] {
        QPixmap section(option.rect.size() * pixelRatio);
        section.setDevicePixelRatio(pixelRatio);
        section.fill(Qt::transparent);
        QStyleOptionHeaderV2 atOrigin;
        if (const auto* withTarget = qstyleoption_cast<const QStyleOptionHeaderV2*>(&option))
            atOrigin = *withTarget;
        else
            static_cast<QStyleOptionHeader&>(atOrigin) = option;
        atOrigin.rect.moveTo(0, 0);
        {
            QPainter onSection(&section);
            draw(atOrigin, onSection);
        }
        return section;
    };
    painter.drawPixmap(option.rect.topLeft(), keptHeaderSections().obtain(lookOf(option, pixelRatio), drawAtOrigin));
}

void keepStyleCachesBounded(QApplication& application)
{
    QPixmapCache::setCacheLimit(0);
    if (application.findChild<QObject*>(QLatin1String(ContainerRuledTidy::marker), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new ContainerRuledTidy(&application));
}

} // namespace ledrovo

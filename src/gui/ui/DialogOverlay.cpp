#include "gui/ui/DialogOverlay.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

#include <algorithm>

namespace ledrovo
{

namespace
{

// The room kept free between the dialog and the window's edges.
constexpr int windowMarginPixels = 16;

} // namespace

void DialogOverlay::present(QDialog* dialog)
{
    QWidget* anchor = dialog->parentWidget();
    if (!anchor || of(dialog))
        return;
    // A dialog opened from an overlaid dialog stays a window of its own above it.
    for (QWidget* above = anchor; above; above = above->parentWidget())
        if (qobject_cast<DialogOverlay*>(above))
            return;
    auto* overlay = new DialogOverlay(anchor->window(), dialog);
    // The dialog belonged to the page: it goes with it, as a window-modal dialog would.
    // Later, not inside the page's destruction: whoever is deleting the window's children may hold it in a list.
    connect(anchor, &QObject::destroyed, overlay, [overlay] {
        overlay->hide();
        overlay->deleteLater();
    });
}

DialogOverlay* DialogOverlay::of(const QDialog* dialog)
{
    return qobject_cast<DialogOverlay*>(dialog->parentWidget());
}

DialogOverlay::DialogOverlay(QWidget* window, QDialog* dialog)
    : QWidget(window)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("dialogBackdrop"));
    setAttribute(Qt::WA_StyledBackground);
    if (dialog->testAttribute(Qt::WA_Resized))
        _chosenSize = dialog->size();
    dialog->setParent(this, Qt::Widget);
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setProperty("overlaid", true);
    auto* shadow = new QGraphicsDropShadowEffect(dialog);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 6);
    QColor shade = palette().color(QPalette::Shadow);
    shade.setAlphaF(0.35);
    shadow->setColor(shade);
    dialog->setGraphicsEffect(shadow);

    setGeometry(window->rect());
    window->installEventFilter(this);
    dialog->installEventFilter(this);
    qApp->installEventFilter(this);
    // The backdrop shows and hides with its dialog, and goes when the dialog does.
    connect(dialog, &QObject::destroyed, this, [this] { deleteLater(); });
    setVisible(false);
}

void DialogOverlay::_placeDialog()
{
    if (!_dialog)
        return;
    const QRect room
        = rect().adjusted(windowMarginPixels, windowMarginPixels, -windowMarginPixels, -windowMarginPixels);
    if (QLayout* layout = _dialog->layout())
        layout->activate();
    // A minimum wider or taller than the window would cut the dialog at the window's edge: it gives way to the
    // room there is (the dialog's content scrolls). The size counts the minimum, or the dialog, widened to it
    // after being centred, would reach past the window's edge.
    _dialog->setMinimumSize(_dialog->minimumSize().boundedTo(room.size()));
    QSize size = _dialog->sizeHint()
                     .expandedTo(_dialog->minimumSizeHint())
                     .expandedTo(_dialog->minimumSize())
                     .expandedTo(_chosenSize);
    if (_dialog->hasHeightForWidth())
        size.setHeight(std::max(size.height(), _dialog->heightForWidth(std::min(size.width(), room.width()))));
    size = size.boundedTo(_dialog->maximumSize()).boundedTo(room.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(rect().center());
    _dialog->setGeometry(placed);
}

bool DialogOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (watched == _dialog) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            setVisible(true);
            raise();
            _placeDialog();
            break;
        case QEvent::HideToParent:
            setVisible(false);
            break;
        case QEvent::LayoutRequest:
            _placeDialog();
            break;
        default:
            break;
        }
    } else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && _dialog
               && isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focused = QApplication::focusWidget();
        if (key->matches(QKeySequence::Cancel) && _isEscapeForTheDialog(watched))
            return _closeOnEscape(event);
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        // Tab cycles through the dialog, never into the page under the backdrop.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && focused && watched == focused
            && _dialog->isAncestorOf(focused) && !(key->modifiers() & Qt::ControlModifier))
            return _moveFocusWithin(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
    }
    return QWidget::eventFilter(watched, event);
}

bool DialogOverlay::_isEscapeForTheDialog(QObject* watched) const
{
    // Inside the dialog Escape is the dialog's own. Outside it (the keyboard stayed on the page the dialog was
    // opened from) it would reach the page's shortcuts, whose Escape leaves the page: it belongs to the
    // dialog over it all the same. An open list or menu takes its own Escape first.
    QWidget* focused = QApplication::focusWidget();
    return focused && watched == focused && focused->window() == window() && !_dialog->isAncestorOf(focused)
        && focused != _dialog && !QApplication::activePopupWidget();
}

bool DialogOverlay::_closeOnEscape(QEvent* event)
{
    // The override asks for the key as a key press, which then closes the dialog: no shortcut sees it.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (auto* dialog = qobject_cast<QDialog*>(_dialog.data()))
            dialog->reject();
    }
    return true;
}

bool DialogOverlay::_moveFocusWithin(bool isBackward)
{
    QList<QWidget*> stops;
    for (QWidget* widget : _dialog->findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            stops.append(widget);
    if (stops.isEmpty())
        return false;
    QWidget* focused = QApplication::focusWidget();
    qsizetype index = -1;
    for (qsizetype position = 0; position < stops.size(); ++position)
        if (stops.at(position) == focused || stops.at(position)->isAncestorOf(focused))
            index = position;
    const qsizetype count = stops.size();
    const qsizetype next = index < 0 ? 0 : (index + (isBackward ? count - 1 : 1)) % count;
    stops.at(next)->setFocus(isBackward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void DialogOverlay::mousePressEvent(QMouseEvent* event)
{
    // A press on the backdrop is taken here, so that nothing beneath acts while the dialog is open. A press the
    // dialog left to its parent lands inside it, and is no press outside.
    event->accept();
    if (_dialog && !_dialog->geometry().contains(event->position().toPoint()))
        emit backdropPressed();
}

void DialogOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _placeDialog();
}

} // namespace ledrovo

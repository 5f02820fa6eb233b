#include "kit/FormGuard.h"

#include "kit/ConfirmDialog.h"
#include "kit/DateField.h"
#include "kit/TabOrder.h"
#include "platform/services/DetachedTask.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>

namespace ledrovo
{

namespace
{

void ensureVisibleInPage(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            area->ensureWidgetVisible(widget);
            return;
        }
}

} // namespace

FormGuard::FormGuard(QWidget* form, QList<QAbstractButton*> submitButtons)
    : LeaveGuard(form)
    , _form(form)
{
    for (QAbstractButton* button : submitButtons)
        _submitButtons << button;
    setObjectName(QStringLiteral("formGuard"));
    // The page's fields come and go (lines added, layouts switched): events are heard for all of them at once.
    qApp->installEventFilter(this);
}

FormGuard* FormGuard::of(const QWidget* widget)
{
    // Not beyond the widget's window: a dialog over a form is not part of it.
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* guard = current->findChild<FormGuard*>(QString(), Qt::FindDirectChildrenOnly))
            return guard;
        if (current->isWindow())
            break;
    }
    return nullptr;
}

QStringList FormGuard::_values() const
{
    // Every input of the page in the order it was built; a line added or removed changes the list too.
    QStringList values;
    for (const QWidget* widget : _form->findChildren<QWidget*>()) {
        if (const auto* lineEdit = qobject_cast<const QLineEdit*>(widget))
            values << lineEdit->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            values << QString::number(combo->currentIndex()) + combo->currentText();
        else if (const auto* spinBox = qobject_cast<const QAbstractSpinBox*>(widget))
            values << spinBox->text();
        else if (const auto* plainText = qobject_cast<const QPlainTextEdit*>(widget))
            values << plainText->toPlainText();
        else if (const auto* richText = qobject_cast<const QTextEdit*>(widget))
            values << richText->toPlainText();
        else if (const auto* date = qobject_cast<const DateField*>(widget))
            values << date->date().toString(Qt::ISODate);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable())
            values << QString::number(button->isChecked());
        else if (widget->property("selected").isValid())
            values << widget->property("selected").toString();
    }
    return values;
}

bool FormGuard::hasUnsavedChanges() const
{
    return _untouched && *_untouched != _values();
}

void FormGuard::markSaved()
{
    _untouched = _values();
}

bool FormGuard::canLeaveQuietly() const
{
    return !hasUnsavedChanges();
}

void FormGuard::askToLeave(std::function<void()> leave)
{
    if (_isAsking)
        return;
    _isAsking = true;
    const auto ask = [](QPointer<FormGuard> self, std::function<void()> leaveAfterwards) -> QCoro::Task<> {
        ConfirmOptions options {QStringLiteral("discardChanges"),
                                QCoreApplication::translate("FormGuard", "تجاهل التغييرات؟")};
        options.lines = {QCoreApplication::translate("FormGuard", "لم تُحفظ التغييرات التي أدخلتها في هذا النموذج.")};
        options.confirmLabel = QCoreApplication::translate("FormGuard", "تجاهل");
        options.cancelLabel = QCoreApplication::translate("FormGuard", "متابعة التعديل");
        options.tone = Tone::Danger;
        const bool discards = co_await ConfirmDialog::ask(self->_form, options);
        if (!self)
            co_return;
        self->_isAsking = false;
        if (!discards)
            co_return;
        self->_untouched.reset();
        leaveAfterwards();
    };
    startDetached(ask(QPointer<FormGuard>(this), std::move(leave)), QStringLiteral("Asking before leaving a form"));
}

bool FormGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != _form && !_form->isAncestorOf(widget)))
        return false;
    if (!_untouched)
        _untouched = _values();
    if (type != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return _moveFocus(widget, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // A single-line field hands Return on to its parents once it has taken the text (a multi-line one keeps it
    // for a new line, a drop-down's open list picks with it): the first parent to hear it submits the form.
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!focused || focused == widget || !widget->isAncestorOf(focused) || !_form->isAncestorOf(focused))
        return false;
    for (const QPointer<QAbstractButton>& button : std::as_const(_submitButtons)) {
        if (button && button->isVisible()) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return false;
}

bool FormGuard::_moveFocus(QWidget* from, bool isBackward)
{
    // Only the control that has the keyboard moves it; a multi-line field that takes Tab as text keeps it.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != from && !from->isAncestorOf(focused)) || !_form->isAncestorOf(focused))
        return false;
    const auto* plain = qobject_cast<QPlainTextEdit*>(focused);
    const auto* rich = qobject_cast<QTextEdit*>(focused);
    if ((plain && !plain->tabChangesFocus()) || (rich && !rich->tabChangesFocus()))
        return false;
    if (!focusInReadingOrder(_form, !isBackward))
        return false;
    QWidget* target = QApplication::focusWidget();
    ensureVisibleInPage(target);
    return true;
}

} // namespace ledrovo

#pragma once

#include "gui/router/LeaveGuard.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class QAbstractButton;
class QWidget;

namespace ledrovo
{

// What every form page does with the keyboard and with work not saved yet, in one place:
// - Tab and Shift+Tab go through the page's controls as it is read, row by row from the top and right to left
//   (lines added later included);
// - Return in any single-line field presses the form's save button (the first of them shown, where the page has
//   one per width);
// - leaving the page (Escape, back, the navigation rail, cancel) after the user changed a field asks first,
//   "تجاهل التغييرات؟", with keep editing as the default answer.
// The fields' values are compared with what they held just before the user first touched the form, so a form
// that loads its record later or a change typed and undone asks nothing. A successful runWrite from a button
// of the page counts as saved; a page that saves otherwise calls markSaved().
//
//     new FormGuard(this, {_saveButton});      // in the form page's constructor
class FormGuard : public LeaveGuard
{
    Q_OBJECT

public:
    FormGuard(QWidget* form, QList<QAbstractButton*> submitButtons);

    bool hasUnsavedChanges() const;
    void markSaved();
    // The guard of the page that holds the widget (within its window), or nullptr.
    static FormGuard* of(const QWidget* widget);

    bool canLeaveQuietly() const override;
    void askToLeave(std::function<void()> leave) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList _values() const;
    // Moves the keyboard to the next control in reading order; false leaves the key to the widget.
    bool _moveFocus(QWidget* from, bool isBackward);

    QWidget* _form;
    QList<QPointer<QAbstractButton>> _submitButtons;
    // What the fields held before the user's first touch; none until then.
    std::optional<QStringList> _untouched;
    bool _isAsking = false;
};

} // namespace ledrovo

#pragma once

#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ledrovo
{

// Carries a dialog's answer to the coroutine that waits for it, also when the dialog is deleted unanswered
// (with the page it belongs to). Queued, so that the waiting code never runs inside a destructor.
class DialogAnswer : public QObject
{
    Q_OBJECT

public:
    // Connects to the dialog; the answer arrives once, as a QDialog result.
    explicit DialogAnswer(QDialog* dialog);

signals:
    void answered(int result);
};

// The frame the kit's dialogs share: a title (with an icon in the tone's colour when given), a column of
// content and a row of buttons at the trailing end. It opens window-modal and is awaited, never exec()'d, so no
// event loop runs inside another; it deletes itself once answered.
//
//     auto* dialog = new KitDialog(QStringLiteral("supportDialog"), tr("الدعم الفني"), std::nullopt, Tone::Normal,
//     this); dialog->addContent(contactRows); dialog->addButton(QStringLiteral("supportCloseButton"), tr("إغلاق"),
//     KitDialog::ButtonRole::Cancel); co_await dialog->answer();
class KitDialog : public QDialog
{
    Q_OBJECT

public:
    enum class ButtonRole
    {
        // Closes the dialog without an answer.
        Cancel,
        // Accepts the dialog; a check set with setAcceptCheck may keep it open.
        Accept,
    };

    KitDialog(const QString& objectName,
              const QString& title,
              std::optional<IconName> icon,
              Tone tone,
              QWidget* parent = nullptr);

    void addContent(QWidget* widget);
    // A line of text; a warning line is bold, in the tone's colour.
    QWidget* addText(const QString& text, bool isWarning = false);
    // Buttons appear in the order added, at the trailing end; an accept button takes the dialog's tone. The accept
    // button is the default (Return presses it) except in a danger dialog, where the cancel button added before it
    // is.
    QPushButton* addButton(const QString& objectName, const QString& text, ButtonRole role);
    // The one button Return presses.
    void setDefaultButton(QPushButton* button);
    // Runs when an accept button is pressed; false keeps the dialog open (a form with errors).
    void setAcceptCheck(std::function<bool()> check);
    // Says why what the dialog asked for failed, in the danger tone under its content, where the user looks (the
    // window's messenger lies under the dialog). A second failure replaces the first.
    void showFailure(const QString& text);
    QString failureText() const;

    // Opens the dialog and completes with true when it was accepted; the dialog deletes itself afterwards.
    // Completes with false when the dialog (or its parent) goes away unanswered.
    QCoro::Task<bool> answer();

private:
    Tone _tone;
    QVBoxLayout* _content;
    QHBoxLayout* _buttons;
    std::function<bool()> _acceptCheck;
    QPushButton* _cancelButton = nullptr;
    QLabel* _failure = nullptr;
};

} // namespace ledrovo

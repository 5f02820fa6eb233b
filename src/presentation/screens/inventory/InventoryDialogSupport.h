#pragma once

// What the stock dialogs share: their direction, the main window's messenger, a write that closes its dialog,
// and the small field builders of their forms.

#include "kit/KitDialog.h"
#include "kit/WriteAction.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace ledrovo
{

class SnackBarMessenger;

class TextField;

namespace InventoryDialogSupport
{

QString tr(const char* text);

template <typename T>
QCoro::Task<> discardResult(QCoro::Task<T> written)
{
    co_await std::move(written);
}

QLabel* centredText(const QString& text, const QString& name);
// A Latin-script field for a number.
TextField* numberField(const QString& name, const QString& label);
// Two fields side by side, of equal width.
QWidget* pair(QWidget* first, QWidget* second);
// Shows the combo's entry whose value is the id, or none.
void selectData(QComboBox* box, const std::optional<QString>& id);
// The chosen entry's value; none for an entry without one.
std::optional<QString> selectedData(const QComboBox* box);
// A dialog is a window of its own: it reads in the direction of the page that opened it.
void followDirection(QWidget* dialog, const QWidget* parent);
// The main window's messenger: a dialog is a window of its own, without one.
SnackBarMessenger* messengerOf(QWidget* widget);
// Runs the dialog's write from its button; closes the dialog when it went through.
QCoro::Task<> writeAndClose(QPointer<KitDialog> dialog,
                            QPushButton* button,
                            std::function<QCoro::Task<>()> write,
                            WriteMessages messages);

} // namespace InventoryDialogSupport

} // namespace ledrovo

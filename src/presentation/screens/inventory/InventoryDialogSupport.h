#pragma once

// What the stock dialogs share: their direction, the main window's messenger
// and the small field builders of their forms (a write that closes its dialog is the kit's `writeAndClose`).

#include "kit/FormDialog.h"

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
// Runs the write; a refusal of a code another row holds (a SKU, a warehouse code) is also told under the code's
// field, when it is still shown. The refusal goes on to the caller, which tells it as every failure.
QCoro::Task<> writeCode(std::function<QCoro::Task<>()> write, QPointer<TextField> codeField);
} // namespace InventoryDialogSupport

} // namespace ledrovo

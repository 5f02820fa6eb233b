/*
 * Small helpers for the stock dialogs: they build labels and fields, move ids in and out of
 * combos, tie a dialog to the window behind it and report a refused code at its field. They keep
 * no state, and the widgets they build have no parent until the caller places them.
 */
#include "presentation/screens/inventory/InventoryDialogSupport.h"

#include "data/errors/DataError.h"
#include "data/errors/ErrorMessages.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitDialog.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "providers/inventory/InventoryForms.h"
#include "providers/inventory/InventoryProviders.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ledrovo
{

namespace InventoryDialogSupport
{

// Callers share one translation context, whichever source they are in.
QString tr(const char* text)
{
    return QCoreApplication::translate("ledrovo::InventoryDialogs", text);
}

QLabel* centredText(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

TextField* numberField(const QString& name, const QString& label)
{
    auto* field = new TextField({name, label, QString(), std::nullopt, TextField::Script::Latin});
    // Only a hint for on-screen keyboards: letters can still arrive, so the text needs checking.
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

QWidget* pair(QWidget* first, QWidget* second)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first, 1, Qt::AlignTop);
    layout->addWidget(second, 1, Qt::AlignTop);
    return row;
}

// Shows the combo's entry whose value is the id, or none.
void selectData(QComboBox* box, const std::optional<QString>& id)
{
    // An unknown id gives -1 from findData(), which also leaves nothing chosen.
    box->setCurrentIndex(id ? box->findData(*id) : -1);
}

std::optional<QString> selectedData(const QComboBox* box)
{
    // Without a current entry the variant is invalid; an entry that carries an empty id counts as
    // no choice too.
    const QVariant data = box->currentData();
    return data.isValid() && !data.toString().isEmpty() ? std::optional<QString>(data.toString()) : std::nullopt;
}

// A dialog is a window of its own: it reads in the direction of the page that opened it.
void followDirection(QWidget* dialog, const QWidget* parent)
{
    if (parent)
        dialog->setLayoutDirection(parent->layoutDirection());
}

// The main window's messenger: a dialog is a window of its own, without one.
SnackBarMessenger* messengerOf(QWidget* widget)
{
    QWidget* outermost = widget->window();
    while (outermost->parentWidget())
        outermost = outermost->parentWidget()->window();
    return SnackBarMessenger::of(outermost);
}

QCoro::Task<> writeCode(std::function<QCoro::Task<>()> write, QPointer<TextField> codeField)
{
    try {
        co_await write();
    } catch (const std::exception& error) {
        // Errors of other kinds are left to the caller alone. The field is tested after the await,
        // as the dialog may have closed meanwhile.
        const DataErrorInfo* refusal = dataErrorOf(error);
        if (codeField && refusal
            && (refusal->kind() == DataErrorKind::SkuTaken || refusal->kind() == DataErrorKind::WarehouseCodeTaken))
            codeField->setError(ErrorMessages::forUser(error));
        // Rethrown so that the caller still sees the write as failed.
        throw;
    }
}

} // namespace InventoryDialogSupport

} // namespace ledrovo

#include "kit/FormDialog.h"

#include <QPushButton>

namespace ledrovo
{

FormDialog::FormDialog(const QString& name,
                       const QString& title,
                       const QString& acceptLabel,
                       QWidget* form,
                       std::function<bool()> check,
                       QWidget* parent)
    : KitDialog(name + QStringLiteral("Dialog"), title, std::nullopt, Tone::Normal, parent)
{
    addContent(form);
    addButton(name + QStringLiteral("CancelButton"), tr("إلغاء"), ButtonRole::Cancel);
    addButton(name + QStringLiteral("AcceptButton"), acceptLabel, ButtonRole::Accept);
    setAcceptCheck(std::move(check));
}

QCoro::Task<> writeAndClose(QPointer<KitDialog> dialog,
                            QPushButton* saveButton,
                            std::function<QCoro::Task<>()> write,
                            WriteMessages messages)
{
    const bool isSaved = co_await runWrite(saveButton, std::move(write), std::move(messages));
    if (isSaved && dialog)
        dialog->accept();
}

} // namespace ledrovo

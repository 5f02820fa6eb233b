/*
 * Builds a KitDialog around one ready-made form widget; the caller's check decides whether the
 * accept button closes the dialog or leaves it open.
 */
#include "kit/FormDialog.h"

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
    // The tone is Normal, so addButton makes this the dialog's default button.
    addButton(name + QStringLiteral("AcceptButton"), acceptLabel, ButtonRole::Accept);
    setAcceptCheck(std::move(check));
}

} // namespace ledrovo

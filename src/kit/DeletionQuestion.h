#pragma once

#include "kit/ConfirmDialog.h"

namespace ledrovo
{

// The question before deleting one record: "هل أنت متأكد من حذف "…"؟" under the title, and a red "حذف" button.
//
//     const ConfirmOptions options = deletionQuestion(QStringLiteral("deleteContact"), tr("حذف جهة الاتصال؟"), name);
//     QWidget* parent = this;
//     const bool confirmed = co_await ConfirmDialog::ask(parent, options);
ConfirmOptions deletionQuestion(const QString& name, const QString& title, const QString& recordName);

} // namespace ledrovo

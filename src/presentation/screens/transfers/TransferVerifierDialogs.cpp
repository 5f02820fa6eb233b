// The screen's dialogs: a duplicate refused, a transfer stored, the transfers still pending.

#include "gui/router/Router.h"
#include "kit/ColumnDescriptor.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/transfers/TransferVerifierScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace ledrovo
{

namespace
{

// The columns of the pending transfers, a tile each.
enum class PendingTransferColumn
{
    Reference,
    Amount,
    Day,
    // Stays last, so that its value, 3, equals the number of columns; it is not a column itself.
    Count,
};

} // namespace

// Finishes only when the dialog has been answered, so a caller that awaits it is held until then.
// The answer is dropped, as nothing here depends on it.
QCoro::Task<> TransferVerifierScreen::_showDuplicateWarning()
{
    auto* dialog = new KitDialog(
        QStringLiteral("duplicateTransferDialog"), tr("تحذير: تحويل مكرر!"), IconName::Warning, Tone::Danger, this);
    dialog->addText(tr("رقم العملية هذا تم استخدامه مسبقاً."));
    dialog->addText(tr("قد يكون هذا محاولة احتيال. تأكد من العميل."), true);
    dialog->addButton(QStringLiteral("understoodButton"), tr("فهمت"), KitDialog::ButtonRole::Accept);
    co_await dialog->answer();
}

// The transfer is taken by value because it is used again after the wait; a reference could by
// then point at an object that is gone.
QCoro::Task<> TransferVerifierScreen::_showSuccess(BankTransaction transfer)
{
    auto* dialog = new KitDialog(
        QStringLiteral("transferVerifiedDialog"), tr("تم التحقق بنجاح!"), IconName::Check, Tone::Success, this);
    dialog->addText(tr("تم تسجيل التحويل بنجاح"));
    // Adds one pair of label and value to the dialog. The fixed label width makes the values of
    // both rows start at the same place, and the stretch gives the value the rest of the row.
    const auto dataRow = [dialog](const QString& name, const QString& label, const QString& value) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* labelText = new QLabel(label);
        labelText->setFixedWidth(100);
        setTextStyle(labelText, TextStyle::BodySmall);
        rowLayout->addWidget(labelText);
        auto* valueText = new QLabel(value);
        valueText->setObjectName(name);
        rowLayout->addWidget(valueText, 1);
        dialog->addContent(row);
    };
    dataRow(QStringLiteral("verifiedReferenceLabel"), tr("رقم العملية"), transfer.referenceNumber);
    dataRow(QStringLiteral("verifiedAmountLabel"), tr("المبلغ"), _inPounds(transfer.amount));
    dialog->addButton(QStringLiteral("doneButton"), tr("تم"), KitDialog::ButtonRole::Accept);
    // The screen may be destroyed while the dialog is open. The guard is made before the wait and
    // tested before the member _router is touched.
    const QPointer<TransferVerifierScreen> self(this);
    const bool confirmed = co_await dialog->answer();
    // Only a confirmed dialog leaves the page, handing the transfer back through the router;
    // otherwise the screen stays open.
    if (self && confirmed)
        _router.pop(QVariant::fromValue(transfer));
}

QCoro::Task<> TransferVerifierScreen::_showPendingDialog()
{
    auto* dialog
        = new KitDialog(QStringLiteral("pendingTransfersDialog"), tr("التحويلات المعلقة"), {}, Tone::Normal, this);
    using Column = ColumnDescriptor<BankTransaction>;
    using enum PendingTransferColumn;
    // The model and the proxy below get the dialog as their parent and go with it. The amount
    // column calls _inPounds through this, so it needs the screen to be alive as well.
    auto* model = new RecordTableModel<BankTransaction>(
        columnsInOrder<PendingTransferColumn, BankTransaction>(
            {{Reference,
              Column::text(tr("رقم العملية"),
                           [](const BankTransaction& transfer) { return transfer.referenceNumber; })},
             {Amount,
              Column::text(tr("المبلغ"),
                           [this](const BankTransaction& transfer) { return _inPounds(transfer.amount); })},
             {Day,
              Column::text(tr("التاريخ"),
                           [](const BankTransaction& transfer) {
                               // Day and month without leading zeros: 5 March reads 5/3.
                               return Formatters::dateTime(transfer.createdAt, QStringLiteral("d/M"));
                           })}}),
        dialog);
    // Filled once, on opening; this method does not follow later changes to _pending.
    model->setRecords(_pending);
    auto* list = new MobileListView(
        TileParts<PendingTransferColumn> {.title = Reference, .subtitle = Amount, .trailing = Day});
    list->setObjectName(QStringLiteral("pendingTransfersList"));
    list->setRecordModel(new RecordFilterProxyModel(model, dialog));
    list->setMinimumSize(360, 240);
    dialog->addContent(list);
    dialog->addButton(QStringLiteral("closePendingButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    co_await dialog->answer();
}

} // namespace ledrovo

/*
 * Builds the whole button column once, in the constructor, from two flags: a post button for a
 * draft, a block of payment buttons when payments are taken, and the sharing row in both cases.
 * Each button's click is connected straight to one of the footer's signals, so the owner decides
 * what happens. The flags are not kept, so an invoice whose state has changed needs a new footer.
 */
#include "presentation/screens/invoices/InvoiceActionsFooter.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The button starts without a parent and gets the footer as its parent through the layout. An
// empty variant leaves the property unset.
QPushButton* actionButton(const QString& objectName, IconName icon, const QString& text, const QString& variant)
{
    auto* button = new QPushButton(Icons::icon(icon), text);
    button->setObjectName(objectName);
    if (!variant.isEmpty())
        button->setProperty("variant", variant);
    return button;
}

} // namespace

InvoiceActionsFooter::InvoiceActionsFooter(bool takesPayments, bool isDraft, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceActionsFooter"));
    auto* actionsLayout = new QVBoxLayout(this);
    actionsLayout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::large);
    actionsLayout->setSpacing(ThemeData::Spacing::small);
    // The two flags are independent; where one is false, the matching getter keeps returning
    // nullptr.
    if (isDraft) {
        // The posting "حفظ وترحيل" would have made; the payments wait for it.
        _postButton = actionButton(QStringLiteral("postDraftButton"), IconName::Check, tr("ترحيل الفاتورة"), {});
        actionsLayout->addWidget(_postButton);
        connect(_postButton, &QPushButton::clicked, this, &InvoiceActionsFooter::postRequested);
    }
    if (takesPayments) {
        QPushButton* verify = actionButton(
            QStringLiteral("verifyTransferButton"), IconName::AccountBalance, tr("التحقق من تحويل بنكك"), {});
        verify->setProperty("variant", QStringLiteral("outlined"));
        actionsLayout->addWidget(verify);
        // The buttons of this nested row get the footer as parent when addLayout puts the row into
        // actionsLayout.
        auto* payRow = new QHBoxLayout;
        QPushButton* pay = actionButton(
            QStringLiteral("recordPaymentButton"), IconName::Wallet, tr("تسجيل دفعة"), QStringLiteral("outlined"));
        // Kept as a member because the sheet passes this button to runWrite.
        _markPaidButton = actionButton(QStringLiteral("markPaidButton"), IconName::Check, tr("تم الدفع"), {});
        // Equal stretch factors give the two buttons the same share of the row.
        payRow->addWidget(pay, 1);
        payRow->addWidget(_markPaidButton, 1);
        actionsLayout->addLayout(payRow);
        connect(verify, &QPushButton::clicked, this, &InvoiceActionsFooter::verifyTransferRequested);
        connect(pay, &QPushButton::clicked, this, &InvoiceActionsFooter::recordPaymentRequested);
        connect(_markPaidButton, &QPushButton::clicked, this, &InvoiceActionsFooter::markPaidRequested);
    }
    auto* documentRow = new QHBoxLayout;
    QPushButton* whatsApp = actionButton(QStringLiteral("shareInvoiceButton"), IconName::Share, tr("واتساب"), {});
    Tones::apply(whatsApp, Tone::Success);
    QPushButton* pdf
        = actionButton(QStringLiteral("exportPdfButton"), IconName::Print, tr("PDF"), QStringLiteral("outlined"));
    Tones::apply(pdf, Tone::Danger);
    documentRow->addWidget(whatsApp, 1);
    documentRow->addWidget(pdf, 1);
    actionsLayout->addLayout(documentRow);
    connect(whatsApp, &QPushButton::clicked, this, &InvoiceActionsFooter::shareRequested);
    connect(pdf, &QPushButton::clicked, this, &InvoiceActionsFooter::exportPdfRequested);
}

} // namespace ledrovo

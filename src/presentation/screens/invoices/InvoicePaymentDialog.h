#pragma once

// A payment typed by hand on one invoice: the remainder, the amount field and "تأكيد". An amount that is not a
// number above 0 is refused beside the field; the confirm button stays disabled while the payment is stored, so
// a second press pays nothing more. The dialog is accepted once the payment is stored and stays open, with the
// amount typed, when the write failed.
//
//     auto* dialog = new InvoicePaymentDialog(shown.invoice, shown.decimals, actions, this);
//     if (co_await dialog->answer()) ...   // the payment is stored

#include "data/database/tables/Invoices.h"
#include "kit/KitDialog.h"
#include "providers/invoices/InvoiceDetailsActions.h"

namespace ledrovo
{

class InvoicePaymentDialog : public KitDialog
{
    Q_OBJECT

public:
    // `decimals` are those of the invoice's currency (InvoiceWithLines::decimals).
    InvoicePaymentDialog(const Invoice& invoice,
                         int decimals,
                         InvoiceDetailsActions actions,
                         QWidget* parent = nullptr);
};

} // namespace ledrovo

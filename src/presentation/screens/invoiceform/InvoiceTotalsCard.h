#pragma once

// The invoice form's totals: the subtotal, the discount and the tax (each shown only when there is one) and the
// total, in the invoice's currency.

#include "providers/invoiceform/InvoiceFormNotifier.h"

#include <QWidget>

class QLabel;

namespace ledrovo
{

class InvoiceTotalsCard : public QWidget
{
    Q_OBJECT

public:
    // Object names: subtotalLabel, discountTotalLabel, taxTotalLabel, totalLabel.
    explicit InvoiceTotalsCard(bool isWide, QWidget* parent = nullptr);

    void render(const InvoiceFormState& state);

private:
    QLabel* _subtotalLabel;
    QWidget* _discountRow;
    QLabel* _discountLabel;
    QWidget* _taxRow;
    QLabel* _taxLabel;
    QLabel* _totalLabel;
};

} // namespace ledrovo

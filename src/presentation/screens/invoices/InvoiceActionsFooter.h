#pragma once

#include <QWidget>

class QPushButton;

namespace ledrovo
{

// The invoice sheet's buttons, below the scrolling details and always in sight (a short window never hides them
// under the lines): verifying a transfer, recording a payment and marking the invoice paid while it takes
// payments, then sharing and the PDF. They say what was asked and do nothing by themselves.
class InvoiceActionsFooter : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceActionsFooter(bool takesPayments, QWidget* parent = nullptr);

    // The "paid" button; nullptr when the invoice takes no payments.
    QPushButton* markPaidButton() const { return _markPaidButton; }

signals:
    void verifyTransferRequested();
    void recordPaymentRequested();
    void markPaidRequested();
    void shareRequested();
    void exportPdfRequested();

private:
    QPushButton* _markPaidButton = nullptr;
};

} // namespace ledrovo

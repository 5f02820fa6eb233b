#pragma once

#include <QWidget>

class QPushButton;

namespace ledrovo
{

// The invoice sheet's buttons, below the scrolling details and always in sight (a short window never hides them
// under the lines): verifying a transfer, recording a payment and marking the invoice paid while it takes
// payments, posting a draft, then sharing and the PDF. They say what was asked and do nothing by themselves.
class InvoiceActionsFooter : public QWidget
{
    Q_OBJECT

public:
    InvoiceActionsFooter(bool takesPayments, bool isDraft, QWidget* parent = nullptr);

    // The "paid" button; nullptr when the invoice takes no payments.
    QPushButton* markPaidButton() const { return _markPaidButton; }
    // The button that posts a draft; nullptr for an invoice that is posted.
    QPushButton* postButton() const { return _postButton; }

signals:
    void verifyTransferRequested();
    void recordPaymentRequested();
    void markPaidRequested();
    void postRequested();
    void shareRequested();
    void exportPdfRequested();

private:
    QPushButton* _markPaidButton = nullptr;
    QPushButton* _postButton = nullptr;
};

} // namespace ledrovo

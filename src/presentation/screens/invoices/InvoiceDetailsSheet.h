#pragma once

// One invoice with its lines, totals and the actions on it: post it when it is a draft, verify a bank transfer and
// record it, record a payment by hand, mark it paid, share it, export it as a PDF. It reads the stored invoice each
// time it is shown; an action that ends it asks its holder (a dialog, a bottom sheet or a page) to close it. What
// happens after it closed is told on the snack bar of the screen that opened it.
//
//     InvoiceDetailsSheet::showDialog(container, router, this, invoiceId);        // desktop
//     InvoiceDetailsSheet::showBottomSheet(container, router, this, invoiceId);   // mobile

#include "data/repositories/InvoiceWithLines.h"
#include "providers/invoices/InvoiceDetailsActions.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ledrovo
{

class InvoiceActionsFooter;
class ProviderContainer;
class Router;

class InvoiceDetailsSheet : public QWidget
{
    Q_OBJECT

public:
    // `anchor` is the screen that opened the sheet: it tells what happens after the sheet closed.
    InvoiceDetailsSheet(
        ProviderContainer& container, Router& router, QWidget* anchor, QString invoiceId, QWidget* parent = nullptr);

    static void showDialog(ProviderContainer& container, Router& router, QWidget* anchor, const QString& invoiceId);
    static void
    showBottomSheet(ProviderContainer& container, Router& router, QWidget* anchor, const QString& invoiceId);

    // Reads the invoice again and rebuilds the content; the holders call it when they show the sheet.
    QCoro::Task<> reload();
    // The invoice last read, none before the read or when no invoice has the id.
    const std::optional<InvoiceWithLines>& shown() const { return _shown; }

    QCoro::Task<> verifyTransfer();
    QCoro::Task<> recordPayment();
    QCoro::Task<> markAsPaid();
    // Posts the draft and shows it again, posted.
    QCoro::Task<> postDraft();
    QCoro::Task<> share();
    QCoro::Task<> exportPdf();

signals:
    // An action ended the sheet; its holder closes it.
    void closeRequested();
    // The content was rebuilt from a fresh read.
    void loaded();

private:
    void _showInvoice();
    void _wireActions(InvoiceActionsFooter* actions);

    ProviderContainer& _container;
    Router& _router;
    QPointer<QWidget> _anchor;
    InvoiceDetailsActions _actions;
    std::optional<InvoiceWithLines> _shown;
    QStackedWidget* _pages;
    QWidget* _content = nullptr;
    QPushButton* _markPaidButton = nullptr;
    QPushButton* _postButton = nullptr;
};

} // namespace ledrovo

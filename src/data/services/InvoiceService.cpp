/*
 * Runs each invoice and payment operation as one AppDatabase::transaction, with the steps
 * themselves left to InvoiceBooks. A method builds the books from the database and the three
 * repositories, moves the request into the lambda and reads the clock, all before the work is
 * handed over. The executor the database passes in carries the operation's reads and writes, and
 * the lambda's result becomes the result of the returned task. The service keeps no state between
 * calls.
 */
#include "data/services/InvoiceService.h"

#include "data/database/AppDatabase.h"
#include "data/posting/InvoiceBooks.h"
#include "platform/services/Clock.h"

namespace ledrovo
{

// Only references are kept, so the database and the three repositories must outlive the service.
InvoiceService::InvoiceService(AppDatabase& database,
                               InvoiceRepository& invoices,
                               TransactionRepository& transactions,
                               AccountRepository& accounts)
    : _database(database)
    , _invoices(invoices)
    , _transactions(transactions)
    , _accounts(accounts)
{
}

QCoro::Task<Invoice> InvoiceService::createSalesInvoice(InvoicePostingRequest request)
{
    return createInvoice(std::move(request), InvoiceRepository::salesType);
}

QCoro::Task<Invoice> InvoiceService::createPurchaseInvoice(InvoicePostingRequest request)
{
    return createInvoice(std::move(request), InvoiceRepository::purchaseType);
}

QCoro::Task<Invoice> InvoiceService::createInvoice(InvoicePostingRequest request, QString invoiceType)
{
    // `now` is read when the method is called, so a wait for the worker doesn't shift the
    // operation's time. The lambda holds its own request and type and doesn't capture `this`.
    return _database.transaction([books = InvoiceBooks(_database, _invoices, _transactions, _accounts),
                                  request = std::move(request),
                                  invoiceType = std::move(invoiceType),
                                  now = Clock::now()](sql::Executor& executor) {
        return books.createInvoice(executor, request, invoiceType, now);
    });
}

QCoro::Task<Invoice> InvoiceService::recordPayment(InvoicePaymentRequest payment)
{
    return _database.transaction(
        [books = InvoiceBooks(_database, _invoices, _transactions, _accounts),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordPayment(executor, payment, now); });
}

QCoro::Task<Invoice> InvoiceService::markPaid(QString invoiceId, QString paymentMethod)
{
    return _database.transaction([books = InvoiceBooks(_database, _invoices, _transactions, _accounts),
                                  invoiceId = std::move(invoiceId),
                                  paymentMethod = std::move(paymentMethod),
                                  now = Clock::now()](sql::Executor& executor) {
        return books.markPaid(executor, invoiceId, paymentMethod, now);
    });
}

QCoro::Task<Invoice> InvoiceService::postDraft(QString invoiceId)
{
    return _database.transaction(
        [books = InvoiceBooks(_database, _invoices, _transactions, _accounts),
         invoiceId = std::move(invoiceId),
         now = Clock::now()](sql::Executor& executor) { return books.postDraft(executor, invoiceId, now); });
}

QCoro::Task<DebtPayment> InvoiceService::recordDebtPayment(NewDebtPayment payment)
{
    // Checked before `payment` is moved into the lambda and before a transaction is asked for.
    // This method is no coroutine, so an exception from the check leaves the call itself, not the
    // co_await on its task.
    InvoiceBooks::checkPaymentAmount(payment.amount);
    return _database.transaction(
        [books = InvoiceBooks(_database, _invoices, _transactions, _accounts),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordDebtPayment(executor, payment, now); });
}

QCoro::Task<Invoice> InvoiceService::recordSale(InvoicePostingRequest sale,
                                                std::optional<InvoicePaymentRequest> payment)
{
    // One transaction, not createSalesInvoice followed by recordPayment: those would commit
    // separately, and a failure in the second would leave the sale stored without its payment.
    return _database.transaction(
        [books = InvoiceBooks(_database, _invoices, _transactions, _accounts),
         sale = std::move(sale),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordSale(executor, sale, payment, now); });
}

} // namespace ledrovo

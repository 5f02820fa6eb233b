#pragma once

// A repository book with the invoice side on top: the invoice repository and the posting service
// over the book's database, and helpers that store rows as the server would send them, read the
// posted entries back by account code, and make one table refuse its writes.

#include "RepositoryBook.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/services/InvoiceService.h"

namespace ledrovo::testing
{

// One line of a stored entry, told by its account's code.
struct PostedLine
{
    QString accountCode;
    double debit = 0.0;
    double credit = 0.0;
    QString description;

    bool operator==(const PostedLine&) const = default;
};
void PrintTo(const PostedLine& line, std::ostream* out);

class InvoiceBook : public RepositoryBook
{
public:
    InvoiceBook();

    InvoiceRepository& invoices() { return _invoices; }
    InvoiceService& service() { return _service; }

    // A sales invoice of the given lines through the repository alone.
    Invoice createInvoice(const QString& tenantId,
                          const QString& invoiceType,
                          const QList<InvoiceLineInput>& lines,
                          const std::optional<QString>& contactId = std::nullopt);
    // An invoice row as a pull from the server stores it, without lines or sync record.
    Invoice storeInvoice(const QString& tenantId,
                         const QString& invoiceNumber,
                         const QString& invoiceType,
                         double totalAmount = 0.0,
                         const QDateTime& invoiceDate = RepositoryBook::now());
    Contact addContact(const QString& tenantId, const QString& id, const QString& name);

    Invoice invoice(const QString& invoiceId);
    Debt debt(const QString& debtId);
    TransactionWithLines entry(const QString& transactionId);
    QList<PostedLine> entryLines(const QString& transactionId);
    QString journalCodeOf(const QString& transactionId);
    // The codes of the tenant's accounts and journals, in code order, with repeats.
    QStringList accountCodes(const QString& tenantId);
    QStringList journalCodes(const QString& tenantId);
    bool isTrialBalanceBalanced(const QString& tenantId);

    // Makes every later `event` ("INSERT" or "UPDATE") on the table fail with "<table> refused".
    void refuse(const QString& table, const QString& event);
    void allow(const QString& table, const QString& event);

private:
    InvoiceRepository _invoices;
    InvoiceService _service;
};

} // namespace ledrovo::testing

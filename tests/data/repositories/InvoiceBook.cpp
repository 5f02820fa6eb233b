/*
 * Gives tests a ledger fixture that writes invoices and contacts, then reads back the accounting
 * records that result. Rows go in either through the invoice repository or straight into the
 * tables, and the read helpers turn stored entries into plain values that are simple to compare.
 * Database calls pass through wait(), so the helpers hand back finished results. A pair of trigger
 * helpers makes writes to a chosen table fail and later lifts that block.
 */
#include "InvoiceBook.h"

#include <QUuid>

#include <ostream>

namespace ledrovo::testing
{

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// PostedLine. A failed comparison then shows text such as: 4110 Dr 120 Cr 0 "Sale".
void PrintTo(const PostedLine& line, std::ostream* out)
{
    *out << line.accountCode.toStdString() << " Dr " << line.debit << " Cr " << line.credit << " \""
         << line.description.toStdString() << '"';
}

// Members are initialised in the order the class declares them, so _invoices has to be declared
// ahead of _service, which receives it.
InvoiceBook::InvoiceBook()
    : _invoices(database())
    , _service(database(), _invoices, transactions(), accounts())
{
}

Invoice InvoiceBook::createInvoice(const QString& tenantId,
                                   const QString& invoiceType,
                                   const QList<InvoiceLineInput>& lines,
                                   const std::optional<QString>& contactId)
{
    // The date is fixed so that results do not depend on the day the tests run.
    return wait(_invoices.createInvoice(NewInvoice {
        .tenantId = tenantId,
        .invoiceType = invoiceType,
        .invoiceDate = at(2026, 3, 10),
        .lines = lines,
        .notes = std::nullopt,
        .contactId = contactId,
    }));
}

// Inserts the row directly instead of calling the repository, so the caller picks the number,
// total and date. No invoice lines are written, and the subtotal equals the total: 120 gives 120
// for both.
Invoice InvoiceBook::storeInvoice(const QString& tenantId,
                                  const QString& invoiceNumber,
                                  const QString& invoiceType,
                                  double totalAmount,
                                  const QDateTime& invoiceDate)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const InvoicesCompanion row {
        .id = id,
        .tenantId = tenantId,
        .invoiceNumber = invoiceNumber,
        .invoiceType = invoiceType,
        .invoiceDate = invoiceDate,
        .subtotal = totalAmount,
        .totalAmount = totalAmount,
        .createdAt = now(),
        .updatedAt = now(),
        .isSynced = true,
    };
    wait(database().insert(database().invoices(), row));
    // Reading the row back returns what the database stored, not the values passed in.
    return invoice(id);
}

Contact InvoiceBook::addContact(const QString& tenantId, const QString& id, const QString& name)
{
    const ContactsCompanion row {
        .id = id,
        .tenantId = tenantId,
        .name = name,
        .contactType = QStringLiteral("customer"),
        .createdAt = now(),
        .updatedAt = now(),
    };
    wait(database().insert(database().contacts(), row));
    return wait(database().getSingle(sql::select(database().contacts()).where(QStringLiteral("id = ?"), id)));
}

Invoice InvoiceBook::invoice(const QString& invoiceId)
{
    return wait(database().getSingle(sql::select(database().invoices()).where(QStringLiteral("id = ?"), invoiceId)));
}

Debt InvoiceBook::debt(const QString& debtId)
{
    return wait(database().getSingle(sql::select(database().debts()).where(QStringLiteral("id = ?"), debtId)));
}

TransactionWithLines InvoiceBook::entry(const QString& transactionId)
{
    // The lookup result is dereferenced directly, so transactionId must name an existing entry.
    return *wait(transactions().getTransactionById(transactionId));
}

QList<PostedLine> InvoiceBook::entryLines(const QString& transactionId)
{
    QList<PostedLine> lines;
    for (const TransactionLine& line : entry(transactionId).lines) {
        const Account account = *wait(accounts().getAccountById(line.accountId));
        // A missing description becomes an empty string, so expected lines need no optional.
        lines.append(PostedLine {account.code, line.debit, line.credit, line.description.value_or(QString())});
    }
    return lines;
}

QString InvoiceBook::journalCodeOf(const QString& transactionId)
{
    const QString journalId = entry(transactionId).transaction.journalId;
    return wait(database().getSingle(sql::select(database().journals()).where(QStringLiteral("id = ?"), journalId)))
        .code;
}

QStringList InvoiceBook::accountCodes(const QString& tenantId)
{
    QStringList codes;
    // Sorting by code lets a test compare against a fixed list whatever the insertion order.
    for (const Account& account : wait(database().get(sql::select(database().accounts())
                                                          .where(QStringLiteral("tenant_id = ?"), tenantId)
                                                          .orderBy(QStringLiteral("code ASC")))))
        codes << account.code;
    return codes;
}

QStringList InvoiceBook::journalCodes(const QString& tenantId)
{
    QStringList codes;
    for (const Journal& journal : wait(database().get(sql::select(database().journals())
                                                          .where(QStringLiteral("tenant_id = ?"), tenantId)
                                                          .orderBy(QStringLiteral("code ASC")))))
        codes << journal.code;
    return codes;
}

bool InvoiceBook::isTrialBalanceBalanced(const QString& tenantId)
{
    const TrialBalance balance = wait(transactions().getTrialBalance(tenantId));
    // With no entries, debits and credits would both be zero and balance trivially, so an empty
    // trial balance counts as false.
    return balance.isBalanced && !balance.entries.isEmpty();
}

// The table and event names come from the tests themselves, never from input.
void InvoiceBook::refuse(const QString& table, const QString& event)
{
    // SQL cannot bind identifiers as parameters, hence the text substitution. For "debts" and
    // "INSERT" the trigger is refuse_debts_INSERT, and each insert aborts with "debts refused".
    // Repeating the same pair before allow() fails because the trigger name is taken.
    wait(database().customStatement(
        QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, '%1 refused'); END;")
            .arg(table, event)));
}

void InvoiceBook::allow(const QString& table, const QString& event)
{
    // Rebuilds the name refuse() used, so pass the same table and event; without IF EXISTS,
    // dropping an absent trigger is an error.
    wait(database().customStatement(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, event)));
}

} // namespace ledrovo::testing

#include "data/services/InvoiceService.h"

#include "data/database/AppDatabase.h"
#include "platform/services/Clock.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace ledrovo
{

namespace
{

struct FixedAccount
{
    QString code;
    AccountTypeCode typeCode;
    QString nameAr;
    QString nameEn;
};

const FixedAccount cashAccount {
    QStringLiteral("1100"), AccountTypeCode::Asset, QStringLiteral("الصندوق"), QStringLiteral("Cash")};
const FixedAccount bankAccount {
    QStringLiteral("1110"), AccountTypeCode::Asset, QStringLiteral("البنك"), QStringLiteral("Bank")};
const FixedAccount receivablesAccount {
    QStringLiteral("1200"), AccountTypeCode::Asset, QStringLiteral("المدينون"), QStringLiteral("Accounts Receivable")};
const FixedAccount purchaseTaxAccount {QStringLiteral("1300"),
                                       AccountTypeCode::Asset,
                                       QStringLiteral("ضريبة المشتريات المستردة"),
                                       QStringLiteral("Purchase Tax Receivable")};
const FixedAccount payablesAccount {
    QStringLiteral("2000"), AccountTypeCode::Liability, QStringLiteral("الدائنون"), QStringLiteral("Accounts Payable")};
const FixedAccount salesTaxAccount {QStringLiteral("2100"),
                                    AccountTypeCode::Liability,
                                    QStringLiteral("ضريبة المبيعات المستحقة"),
                                    QStringLiteral("Sales Tax Payable")};
const FixedAccount revenueAccount {QStringLiteral("4000"),
                                   AccountTypeCode::Revenue,
                                   QStringLiteral("إيرادات المبيعات"),
                                   QStringLiteral("Sales Revenue")};
const FixedAccount purchasesAccount {QStringLiteral("5000"),
                                     AccountTypeCode::Expense,
                                     QStringLiteral("المشتريات/المصروفات"),
                                     QStringLiteral("Purchases/Expenses")};

struct FixedJournal
{
    QString code;
    QString nameEn;
    QString nameAr;
};

const FixedJournal salesJournal {
    QStringLiteral("SJ"), QStringLiteral("Sales Journal"), QStringLiteral("يومية المبيعات")};
const FixedJournal purchaseJournal {
    QStringLiteral("PJ"), QStringLiteral("Purchase Journal"), QStringLiteral("يومية المشتريات")};
// Payments in both directions, received and paid, go to this one.
const FixedJournal paymentJournal {
    QStringLiteral("CRJ"), QStringLiteral("Cash Receipts Journal"), QStringLiteral("يومية المقبوضات")};

const QString cashMethod = QStringLiteral("cash");
const QString openDebtStatus = QStringLiteral("open");
const QString partialDebtStatus = QStringLiteral("partial");
const QString paidDebtStatus = QStringLiteral("paid");

QString salesInvoiceTitle(const QString& number)
{
    return QStringLiteral("فاتورة بيع رقم ") + number;
}

QString purchaseInvoiceTitle(const QString& number)
{
    return QStringLiteral("فاتورة شراء رقم ") + number;
}

TransactionLineInput debitLine(const Account& account, double amount, const QString& description)
{
    return TransactionLineInput {account.id, amount, 0.0, description};
}

TransactionLineInput creditLine(const Account& account, double amount, const QString& description)
{
    return TransactionLineInput {account.id, 0.0, amount, description};
}

// The service's steps on the database worker, all inside the one transaction of an operation. A
// copy of the repositories the service was given: it may still run after the caller stopped
// waiting.
class Books
{
public:
    Books(AppDatabase& database,
          const InvoiceRepository& invoices,
          const TransactionRepository& transactions,
          const AccountRepository& accounts)
        : _database(database)
        , _invoices(invoices)
        , _transactions(transactions)
        , _accounts(accounts)
    {
    }

    Invoice createInvoice(sql::Executor& executor,
                          const InvoicePostingRequest& request,
                          const QString& type,
                          const QDateTime& now) const
    {
        const NewInvoice newInvoice {
            .tenantId = request.tenantId,
            .invoiceType = type,
            .invoiceDate = request.invoiceDate,
            .lines = request.lines,
            .notes = request.notes,
            .contactId = request.contactId,
            .currency = request.currency,
            .dueDate = request.dueDate,
        };
        const Invoice invoice = _invoices.createInvoice(executor, newInvoice, now);
        const bool sales = InvoiceRepository::isSalesType(type);

        if (request.createAccountingEntry && invoice.totalAmount > 0.0) {
            const std::optional<QString> contactName = readContactName(executor, request.contactId);
            const QString entryId = sales ? postSalesEntry(executor, contactName, invoice, now)
                                          : postPurchaseEntry(executor, contactName, invoice, now);
            _invoices.linkTransaction(executor, invoice.id, entryId, now);
        }
        if (invoice.totalAmount > invoice.paidAmount) {
            const QString debtId = createDebt(executor, request.contactId, invoice, sales, now);
            _invoices.linkDebt(executor, invoice.id, debtId, now);
        }
        return executor.getSingle(sql::select(_database.invoices()).where(QStringLiteral("id = ?"), invoice.id));
    }

    Invoice recordPayment(sql::Executor& executor, const InvoicePaymentRequest& payment, const QDateTime& now) const
    {
        const std::optional<Invoice> invoice = executor.getSingleOrNull(
            sql::select(_database.invoices()).where(QStringLiteral("id = ?"), payment.invoiceId));
        if (!invoice)
            throw std::runtime_error("Invoice not found");
        const bool sales = InvoiceRepository::isSalesType(invoice->invoiceType);

        const Invoice paid = _invoices.recordPayment(executor, invoice->id, payment.amount, now);
        if (payment.amount > 0.0)
            postPaymentEntry(executor, *invoice, sales, payment, now);
        if (invoice->debtId)
            lowerDebt(executor, *invoice->debtId, payment.amount, now);
        return paid;
    }

private:
    std::optional<QString> readContactName(sql::Executor& executor, const QString& contactId) const
    {
        const std::optional<Contact> contact
            = executor.getSingleOrNull(sql::select(_database.contacts()).where(QStringLiteral("id = ?"), contactId));
        return contact ? std::optional<QString>(contact->name) : std::nullopt;
    }

    QString postSalesEntry(sql::Executor& executor,
                           const std::optional<QString>& contactName,
                           const Invoice& invoice,
                           const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const Account receivables = getOrCreateAccount(executor, receivablesAccount, invoice.tenantId, now);
        const Account revenue = getOrCreateAccount(executor, revenueAccount, invoice.tenantId, now);
        QList<TransactionLineInput> lines {
            debitLine(receivables,
                      invoice.totalAmount,
                      salesInvoiceTitle(number) + QStringLiteral(" - ") + contactName.value_or(QStringLiteral("عميل"))),
            creditLine(
                revenue, invoice.subtotal - invoice.discountAmount, QStringLiteral("إيرادات مبيعات - ") + number),
        };
        if (invoice.taxAmount > 0.0) {
            const Account tax = getOrCreateAccount(executor, salesTaxAccount, invoice.tenantId, now);
            lines.append(creditLine(tax, invoice.taxAmount, QStringLiteral("ضريبة مبيعات - ") + number));
        }
        return postEntry(executor,
                         salesJournal,
                         invoice.tenantId,
                         salesInvoiceTitle(number),
                         number,
                         invoice.invoiceDate,
                         lines,
                         now);
    }

    QString postPurchaseEntry(sql::Executor& executor,
                              const std::optional<QString>& contactName,
                              const Invoice& invoice,
                              const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const Account payables = getOrCreateAccount(executor, payablesAccount, invoice.tenantId, now);
        const Account purchases = getOrCreateAccount(executor, purchasesAccount, invoice.tenantId, now);
        QList<TransactionLineInput> lines {
            debitLine(
                purchases, invoice.subtotal - invoice.discountAmount, QStringLiteral("مشتريات/مصروفات - ") + number),
        };
        if (invoice.taxAmount > 0.0) {
            const Account tax = getOrCreateAccount(executor, purchaseTaxAccount, invoice.tenantId, now);
            lines.append(debitLine(tax, invoice.taxAmount, QStringLiteral("ضريبة مشتريات - ") + number));
        }
        lines.append(creditLine(payables,
                                invoice.totalAmount,
                                purchaseInvoiceTitle(number) + QStringLiteral(" - ")
                                    + contactName.value_or(QStringLiteral("مورد"))));
        return postEntry(executor,
                         purchaseJournal,
                         invoice.tenantId,
                         purchaseInvoiceTitle(number),
                         number,
                         invoice.invoiceDate,
                         lines,
                         now);
    }

    void postPaymentEntry(sql::Executor& executor,
                          const Invoice& invoice,
                          bool sales,
                          const InvoicePaymentRequest& payment,
                          const QDateTime& now) const
    {
        const QString& number = invoice.invoiceNumber;
        const FixedAccount& moneyAccount = payment.paymentMethod == cashMethod ? cashAccount : bankAccount;
        const Account money = getOrCreateAccount(executor, moneyAccount, payment.tenantId, now);
        QList<TransactionLineInput> lines;
        QString description;
        if (sales) {
            const Account receivables = getOrCreateAccount(executor, receivablesAccount, payment.tenantId, now);
            lines = {debitLine(money, payment.amount, QStringLiteral("استلام دفعة - ") + number),
                     creditLine(receivables, payment.amount, QStringLiteral("تسوية مدينين - ") + number)};
            description = QStringLiteral("استلام دفعة على فاتورة ") + number;
        } else {
            const Account payables = getOrCreateAccount(executor, payablesAccount, payment.tenantId, now);
            lines = {debitLine(payables, payment.amount, QStringLiteral("تسوية دائنين - ") + number),
                     creditLine(money, payment.amount, QStringLiteral("دفع فاتورة - ") + number)};
            description = QStringLiteral("دفع فاتورة ") + number;
        }
        postEntry(executor, paymentJournal, payment.tenantId, description, payment.reference, now, lines, now);
    }

    // Stores and posts one entry; returns its id.
    QString postEntry(sql::Executor& executor,
                      const FixedJournal& journal,
                      const QString& tenantId,
                      const QString& description,
                      const QString& reference,
                      const QDateTime& transactionDate,
                      const QList<TransactionLineInput>& lines,
                      const QDateTime& now) const
    {
        const NewTransaction entry {
            .tenantId = tenantId,
            .journalId = getOrCreateJournal(executor, journal, tenantId, now),
            .transactionDate = transactionDate,
            .description = description,
            .reference = reference,
            .lines = lines,
        };
        const TransactionWithLines created = _transactions.createTransaction(executor, entry, now);
        _transactions.postTransaction(executor, created.transaction.id, now);
        return created.transaction.id;
    }

    // The tenant's account with the code, whatever its type, names, state or deletion mark by now;
    // made when there is none.
    Account getOrCreateAccount(sql::Executor& executor,
                               const FixedAccount& fixed,
                               const QString& tenantId,
                               const QDateTime& now) const
    {
        const std::optional<Account> stored
            = executor.getSingleOrNull(sql::select(_database.accounts())
                                           .where(QStringLiteral("tenant_id = ? AND code = ?"), tenantId, fixed.code));
        if (stored)
            return *stored;
        const QList<AccountType> types
            = executor.get(sql::select(_database.accountTypes())
                               .where(QStringLiteral("code = ?"), accountTypeCodeText(fixed.typeCode))
                               .orderBy(QStringLiteral("id ASC"))
                               .limit(1));
        if (types.isEmpty())
            throw std::runtime_error("Account type " + accountTypeCodeText(fixed.typeCode).toStdString()
                                     + " not found");
        const NewAccount account {
            .tenantId = tenantId,
            .accountTypeId = types.first().id,
            .code = fixed.code,
            .nameEn = fixed.nameEn,
            .nameAr = fixed.nameAr,
            .description = std::nullopt,
        };
        return _accounts.createAccount(executor, account, now);
    }

    // The tenant's journal with the code (the oldest, should the server have sent a second one);
    // made when there is none.
    QString getOrCreateJournal(sql::Executor& executor,
                               const FixedJournal& fixed,
                               const QString& tenantId,
                               const QDateTime& now) const
    {
        const QList<Journal> stored
            = executor.get(sql::select(_database.journals())
                               .where(QStringLiteral("tenant_id = ? AND code = ?"), tenantId, fixed.code)
                               .orderBy(QStringLiteral("created_at ASC, rowid ASC"))
                               .limit(1));
        if (!stored.isEmpty())
            return stored.first().id;
        const NewJournal journal {
            .tenantId = tenantId,
            .code = fixed.code,
            .nameEn = fixed.nameEn,
            .nameAr = fixed.nameAr,
        };
        return _transactions.createJournal(executor, journal, now).id;
    }

    // Written straight to the debts table: the server never receives these debts.
    QString createDebt(sql::Executor& executor,
                       const QString& contactId,
                       const Invoice& invoice,
                       bool sales,
                       const QDateTime& now) const
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const DebtsCompanion debt {
            .id = id,
            .tenantId = invoice.tenantId,
            .contactId = contactId,
            .debtType = sales ? QStringLiteral("receivable") : QStringLiteral("payable"),
            .originalAmount = invoice.totalAmount,
            .remainingAmount = invoice.totalAmount - invoice.paidAmount,
            .currency = QStringLiteral("SDG"),
            .description = std::optional<QString>(sales ? salesInvoiceTitle(invoice.invoiceNumber)
                                                        : purchaseInvoiceTitle(invoice.invoiceNumber)),
            .dueDate = invoice.dueDate,
            .debtDate = invoice.invoiceDate,
            .status = openDebtStatus,
            .createdAt = now,
            .updatedAt = now,
        };
        executor.insert(_database.debts(), debt);
        return id;
    }

    // A missing debt is left alone. No payment row and no sync record: these debts stay local.
    void lowerDebt(sql::Executor& executor, const QString& debtId, double amount, const QDateTime& now) const
    {
        const std::optional<Debt> debt
            = executor.getSingleOrNull(sql::select(_database.debts()).where(QStringLiteral("id = ?"), debtId));
        if (!debt)
            return;
        const double remaining = debt->remainingAmount - amount;
        const DebtsCompanion changes {
            .remainingAmount = std::max(remaining, 0.0),
            .status = remaining > 0.0 ? partialDebtStatus : paidDebtStatus,
            .updatedAt = now,
        };
        executor.update(_database.debts(), changes, sql::where(QStringLiteral("id = ?"), debtId));
    }

    AppDatabase& _database;
    InvoiceRepository _invoices;
    TransactionRepository _transactions;
    AccountRepository _accounts;
};

} // namespace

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
    return _database.transaction([books = Books(_database, _invoices, _transactions, _accounts),
                                  request = std::move(request),
                                  invoiceType = std::move(invoiceType),
                                  now = Clock::now()](sql::Executor& executor) {
        return books.createInvoice(executor, request, invoiceType, now);
    });
}

QCoro::Task<Invoice> InvoiceService::recordPayment(InvoicePaymentRequest payment)
{
    return _database.transaction(
        [books = Books(_database, _invoices, _transactions, _accounts),
         payment = std::move(payment),
         now = Clock::now()](sql::Executor& executor) { return books.recordPayment(executor, payment, now); });
}

QCoro::Task<Invoice> InvoiceService::recordSale(InvoicePostingRequest sale,
                                                std::optional<InvoicePaymentRequest> payment)
{
    return _database.transaction([books = Books(_database, _invoices, _transactions, _accounts),
                                  sale = std::move(sale),
                                  payment = std::move(payment),
                                  now = Clock::now()](sql::Executor& executor) {
        const Invoice invoice = books.createInvoice(executor, sale, InvoiceRepository::salesType, now);
        if (!payment)
            return invoice;
        InvoicePaymentRequest onInvoice = *payment;
        onInvoice.invoiceId = invoice.id;
        return books.recordPayment(executor, onInvoice, now);
    });
}

} // namespace ledrovo

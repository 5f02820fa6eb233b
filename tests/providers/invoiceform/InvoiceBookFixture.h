#pragma once

// A book for the invoice form: a customer, a vendor, a contact that is both, an inactive customer and two
// products; and the reads that check what a save stored (the invoice with its lines, its entry, its debt).
// The form's notifier is tested over it here, the form's screen over tests/presentation's InvoiceFormFixture.

#include "data/database/AppDatabase.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/CurrencyRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "data/repositories/ProductRepository.h"
#include "data/repositories/TransactionRepository.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"
#include "providers/invoices/InvoiceProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QTest>

namespace ledrovo::testing
{

class InvoiceBookFixture : public testsupport::ScreenFixture
{
protected:
    ~InvoiceBookFixture() override
    {
        // One last read: the database worker answers in order, so every read the form and its providers started
        // is back too, and none is left waiting when the book closes.
        const std::shared_ptr<AppDatabase> book = database();
        testsupport::waitForTask(book->get(sql::select(book->currencies()).limit(1)));
    }

    struct Book
    {
        QString customerId;
        QString vendorId;
        QString bothId;
        QString inactiveCustomerId;
        QString pensId; // 12.5 a unit, tax 15 %, with an Arabic name
        QString repairId; // a service with no Arabic name, 200 a unit, no tax
    };

    Book createBook()
    {
        ContactRepository contacts(*database());
        auto contact = [&](const char* type, const char* name, std::optional<QString> nameAr) {
            NewContact created {.tenantId = tenantId(),
                                .contactType = QString::fromLatin1(type),
                                .name = QString::fromUtf8(name),
                                .nameAr = std::move(nameAr),
                                .phone = QStringLiteral("+249 912 345 678"),
                                .email = QStringLiteral("buyer@example.com")};
            return testsupport::waitForTask(contacts.createContact(created)).id;
        };
        Book book;
        book.customerId = contact("customer", "Nile Trading", QStringLiteral("شركة النيل التجارية"));
        book.vendorId = contact("vendor", "Omdurman Paper", QStringLiteral("ورق أم درمان"));
        book.bothId = contact("both", "Khartoum Supplies", std::nullopt);
        book.inactiveCustomerId = contact("customer", "Old Customer", QStringLiteral("عميل قديم"));
        ContactUpdate deactivate {.id = book.inactiveCustomerId, .isActive = false};
        testsupport::waitForTask(contacts.updateContact(deactivate));

        ProductRepository products(*database());
        NewProduct pens {.tenantId = tenantId(),
                         .productType = producttype::goods,
                         .name = QStringLiteral("Pens"),
                         .nameAr = QStringLiteral("أقلام حبر"),
                         .unitPrice = 12.5,
                         .taxRate = 15.0};
        NewProduct repair {.tenantId = tenantId(),
                           .productType = producttype::service,
                           .name = QStringLiteral("Printer repair"),
                           .unitPrice = 200.0};
        book.pensId = testsupport::waitForTask(products.createProduct(pens)).id;
        book.repairId = testsupport::waitForTask(products.createProduct(repair)).id;
        return book;
    }

    // The tenant's invoices as the invoices list reads them.
    QList<InvoiceWithDetails> listedInvoices()
    {
        container().invalidate(invoicesProvider);
        return testsupport::waitForTask(container().future(invoicesProvider));
    }

    InvoiceWithLines storedInvoice(const QString& invoiceId)
    {
        InvoiceRepository invoices(*database());
        const std::optional<InvoiceWithLines> stored
            = testsupport::waitForTask(invoices.getInvoiceWithLines(invoiceId));
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(InvoiceWithLines {});
    }

    std::optional<TransactionWithLines> storedEntry(const QString& entryId)
    {
        TransactionRepository transactions(*database());
        return testsupport::waitForTask(transactions.getTransactionById(entryId));
    }

    std::optional<Debt> storedDebt(const QString& debtId)
    {
        DebtRepository debts(*database());
        return testsupport::waitForTask(debts.getDebt(debtId));
    }

    void runSql(const QString& statement) { testsupport::waitForTask(database()->customStatement(statement)); }
};

} // namespace ledrovo::testing

#pragma once

// A signed-in book for the invoice screens: sales and purchases saved through the posting service, drafts
// through the repository, and a look into the stored rows.

#include "data/database/AppDatabase.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/invoices/InvoiceProviders.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QDir>
#include <QGuiApplication>
#include <QWidget>

namespace ledrovo
{

class InvoiceScreenFixture : public testsupport::ScreenFixture
{
protected:
    // Dialogs are windows of their own: they take the application's direction, as in the program.
    InvoiceScreenFixture() { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }
    ~InvoiceScreenFixture() override { QGuiApplication::setLayoutDirection(_directionBefore); }

    QString addContact(const QString& name, std::optional<QString> phone = std::nullopt)
    {
        const NewContact contact {
            .tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = name, .phone = phone};
        return testsupport::waitForTask(container().read(contactRepositoryProvider)->createContact(contact)).id;
    }

    InvoicePostingRequest request(const QString& contactId, double unitPrice, int daysBack = 0)
    {
        return {.tenantId = tenantId(),
                .contactId = contactId,
                .invoiceDate = now().addDays(-daysBack),
                .lines
                = {InvoiceLineInput {.description = QStringLiteral("Tea"), .quantity = 1, .unitPrice = unitPrice}}};
    }

    Invoice sell(const QString& contactId, double unitPrice, int daysBack = 0)
    {
        return testsupport::waitForTask(
            container().read(invoiceServiceProvider)->createSalesInvoice(request(contactId, unitPrice, daysBack)));
    }

    Invoice buy(const QString& contactId, double unitPrice, int daysBack = 0)
    {
        return testsupport::waitForTask(
            container().read(invoiceServiceProvider)->createPurchaseInvoice(request(contactId, unitPrice, daysBack)));
    }

    Invoice storedInvoice(const QString& invoiceId)
    {
        return testsupport::waitForTask(container().read(invoiceRepositoryProvider)->getInvoiceWithLines(invoiceId))
            ->invoice;
    }

    template <typename Table>
    qsizetype rowsOf(const Table& table)
    {
        std::shared_ptr<AppDatabase> db = database();
        return testsupport::waitForTask(db->get(sql::select(table))).size();
    }

    // Saves a window of its own (a dialog) beside the screen pictures.
    static void saveWindowShot(QWidget* shown, const QString& name)
    {
        const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        EXPECT_TRUE(shown->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

private:
    Qt::LayoutDirection _directionBefore = QGuiApplication::layoutDirection();
};

} // namespace ledrovo

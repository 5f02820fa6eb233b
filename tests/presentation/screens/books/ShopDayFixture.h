#pragma once

// A signed-in shop for the day-long tests: its cash and rent accounts, a customer, Amna, and the ways the day's
// work reaches the book through the screens and their notifiers (a sale at the point of sale, a payment typed in
// the debts screen's dialog), with what the test reads back of it (the trial balance, the debts, the day).

#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "data/repositories/InvoiceRepository.h"
#include "kit/DataTableView.h"
#include "kit/KitDialog.h"
#include "kit/RecordTableModel.h"
#include "presentation/screens/debts/DebtsScreen.h"
#include "presentation/screens/reports/LedgerScreenFixture.h"
#include "providers/DataProviders.h"
#include "providers/dailysummary/DailySummaryProviders.h"
#include "providers/pos/PosProviders.h"
#include "providers/pos/PosSale.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace ledrovo::testing
{

class ShopDayFixture : public LedgerScreenFixture
{
protected:
    void SetUp() override
    {
        _cash = addAccount(
            QStringLiteral("1100"), QStringLiteral("asset"), QStringLiteral("Cash"), QStringLiteral("الصندوق"));
        _rent = addAccount(
            QStringLiteral("5200"), QStringLiteral("expense"), QStringLiteral("Rent"), QStringLiteral("إيجار"));
        ContactRepository contacts(*database());
        _amna = testsupport::waitForTask(contacts.createContact(
            {.tenantId = tenantId(), .contactType = QStringLiteral("customer"), .name = QStringLiteral("Amna")}));
    }

    // One line of `price` at the point of sale; paid in cash, or on credit to Amna.
    Invoice sellAtTheCounter(double price, bool onCredit)
    {
        Product product;
        product.id = QStringLiteral("product-") + QString::number(price);
        product.name = QStringLiteral("Sugar");
        product.unitPrice = price;
        PosCartNotifier& cart = container().notifier(posCartProvider);
        cart.addProduct(product);
        if (onCredit) {
            cart.setCustomer(_amna.id, _amna.name);
            cart.setPaymentMethod(QStringLiteral("credit"));
        } else {
            cart.clearCustomer();
            cart.setPaymentMethod(QStringLiteral("cash"));
            cart.setAmountReceived(price);
        }
        const std::optional<PosSaleResult> result = testsupport::waitForTask(PosSale::process(container()));
        EXPECT_TRUE(result && result->success)
            << (result && result->errorMessage ? *result->errorMessage : "").toStdString();
        auto db = database();
        return testsupport::waitForTask(db->getSingle(
            sql::select(db->invoices())
                .where(QStringLiteral("invoice_number = ?"), result ? *result->invoiceNumber : QString())));
    }

    Invoice invoice(const QString& id)
    {
        auto db = database();
        return testsupport::waitForTask(db->getSingle(sql::select(db->invoices()).where(QStringLiteral("id = ?"), id)));
    }

    Debt debt(const QString& id)
    {
        auto db = database();
        return testsupport::waitForTask(db->getSingle(sql::select(db->debts()).where(QStringLiteral("id = ?"), id)));
    }

    // Debit less credit of the account with that code in the trial balance; 0 when it has no balance.
    double ledgerBalance(const QString& code)
    {
        container().invalidate(trialBalanceProvider);
        const std::optional<TrialBalance> trial = testsupport::waitForTask(container().future(trialBalanceProvider));
        if (!trial)
            return 0.0;
        for (const TrialBalanceEntry& entry : trial->entries) {
            if (entry.accountCode == code)
                return entry.debit - entry.credit;
        }
        return 0.0;
    }

    QList<CurrencyTotal> receivablesOwed()
    {
        DebtRepository debts(*database());
        return testsupport::waitForTask(debts.getTotalReceivables(tenantId()));
    }

    DailySummaryData today()
    {
        DailySummaryReader reader(*database());
        return testsupport::waitForTask(reader.readDay(tenantId(), now().date()));
    }

    // The receivable debt of that id chosen on the debts screen, paid with the amount typed in its dialog.
    void payOnTheDebtsScreen(DebtsScreen* screen, const QString& debtId, double amount)
    {
        DebtsScreen* receivable = screen;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            for (int row = 0; row < receivable->debts()->rowCount(); ++row) {
                if (receivable->debts()->record(row).debt.id == debtId)
                    return true;
            }
            return false;
        }));
        auto* table = receivable->findChild<DataTableView*>();
        for (int row = 0; row < receivable->debts()->rowCount(); ++row) {
            if (receivable->debts()->record(row).debt.id == debtId)
                table->tableView()->setCurrentIndex(table->tableView()->model()->index(row, 0));
        }
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("debtsPayButton")), Qt::LeftButton);
        KitDialog* dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            dialog = screen->window()->findChild<KitDialog*>(QStringLiteral("recordPaymentDialog"));
            return dialog && dialog->isVisible();
        }));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("paymentAmountLineEdit"));
        field->setText(QString::number(amount, 'f', 2));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("recordPaymentDialogAcceptButton")),
                          Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !screen->window()->findChild<KitDialog*>(QStringLiteral("recordPaymentDialog")); }));
    }

    Account _cash;
    Account _rent;
    Contact _amna;
};

} // namespace ledrovo::testing

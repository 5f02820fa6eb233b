// Pictures of every form and form dialog over the walk's seeded book, something typed into the first field, at
// 1280×720 and 500×800, for a person to compare before and after a change to the forms. Runs only when
// LEDROVO_SCREENSHOT_DIR names the folder to write them to. Without pictures, the dialogs are still opened and
// worked at both sizes, to see that none shows a part of itself as a window of its own.

#include "AppWalkFixture.h"
#include "platform/services/DetachedTask.h"
#include "presentation/screens/debts/DebtDialogs.h"
#include "presentation/screens/inventory/InventoryDialogs.h"
#include "presentation/screens/invoices/QuickInvoiceDialog.h"
#include "presentation/screens/rates/RateDialogs.h"
#include "support/PictureChecks.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <vector>

namespace ledrovo::testing
{
namespace
{

QCoro::Task<> openQuickInvoice(ProviderContainer& container, QWidget* parent)
{
    auto* dialog = new QuickInvoiceDialog(container, parent);
    co_await dialog->answer();
}

QString shotsFolder()
{
    return qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
}

void typeIntoFirstField(QWidget* within)
{
    for (QLineEdit* line : within->findChildren<QLineEdit*>()) {
        if (line->isVisible() && line->isEnabled() && !line->isReadOnly() && line->text().isEmpty()) {
            QTest::keyClicks(line, QStringLiteral("Test 1"));
            return;
        }
    }
}

class FormsLook : public AppWalkFixture, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(FormsLook, savesTheFormAtBothSizes)
{
    if (shotsFolder().isEmpty())
        GTEST_SKIP() << "set LEDROVO_SCREENSHOT_DIR to save the forms' pictures";
    start(desktopSize);
    appRouter().go(locationOf(GetParam()));
    settleScreen();
    typeIntoFirstField(currentPage());
    settleScreen();
    saveScreenshots(QStringLiteral("form-") + QString::fromLatin1(GetParam().name));
    // The end of the form too: every scrolling part taken to its bottom at each size.
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        for (QScrollArea* scrolling : currentPage()->findChildren<QScrollArea*>())
            scrolling->verticalScrollBar()->setValue(scrolling->verticalScrollBar()->maximum());
        QApplication::processEvents();
        const QString file = QDir(shotsFolder())
                                 .filePath(QStringLiteral("form-%1-end-%2x%3.png")
                                               .arg(QString::fromLatin1(GetParam().name))
                                               .arg(size.width())
                                               .arg(size.height()));
        EXPECT_TRUE(window().grab().save(file)) << file.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Forms,
                         FormsLook,
                         ::testing::Values(WalkCase {"accountNew", "/accounts/new"},
                                           WalkCase {"accountEdit", "/accounts/:account/edit"},
                                           WalkCase {"transactionNew", "/transactions/new"},
                                           WalkCase {"transactionEdit", "/transactions/:transaction/edit"},
                                           WalkCase {"contactNew", "/contacts/new"},
                                           WalkCase {"contactEdit", "/contacts/:contact/edit"},
                                           WalkCase {"productNew", "/products/new"},
                                           WalkCase {"productEdit", "/products/:product/edit"},
                                           WalkCase {"warehouseNew", "/warehouses/new"},
                                           WalkCase {"warehouseEdit", "/warehouses/:warehouse/edit"},
                                           WalkCase {"invoiceNew", "/invoices/new?type=sales"},
                                           WalkCase {"verifyTransfer", "/verify-transfer"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct DialogCase
{
    const char* name;
    std::function<void(ProviderContainer&, QWidget*)> open;
};
void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.name;
}

// Every form dialog, opened over the dashboard.
const std::vector<DialogCase>& everyDialog()
{
    static const std::vector<DialogCase> dialogs {
        DialogCase {"addDebt",
                    [](ProviderContainer& c, QWidget* p) {
                        startDetached(DebtDialogs::addDebt(c, p, QStringLiteral("receivable")), QStringLiteral("d"));
                    }},
        DialogCase {"addDebtContact",
                    [](ProviderContainer& c, QWidget* p) {
                        startDetached(DebtDialogs::addContact(c, p), QStringLiteral("d"));
                    }},
        DialogCase {"addRate",
                    [](ProviderContainer& c, QWidget* p) {
                        startDetached(RateDialogs::addRate(c, p, QStringLiteral("USD"), QStringLiteral("SDG")),
                                      QStringLiteral("d"));
                    }},
        DialogCase {"addItem",
                    [](ProviderContainer& c, QWidget* p) {
                        startDetached(InventoryDialogs::addItem(c, p), QStringLiteral("d"));
                    }},
        DialogCase {"warehouses",
                    [](ProviderContainer& c, QWidget* p) {
                        startDetached(InventoryDialogs::warehouses(c, p), QStringLiteral("d"));
                    }},
        DialogCase {"categories",
                    [](ProviderContainer& c, QWidget* p) {
                        startDetached(InventoryDialogs::categories(c, p), QStringLiteral("d"));
                    }},
        DialogCase {"quickInvoice", [](ProviderContainer& c, QWidget* p) {
                        startDetached(openQuickInvoice(c, p), QStringLiteral("d"));
                    }}};
    return dialogs;
}

class DialogsLook : public AppWalkFixture, public ::testing::WithParamInterface<DialogCase>
{
protected:
    // Opens the dialog over the dashboard of a wide window and types into its first field; null when none opened.
    QDialog* openAndType()
    {
        start(desktopSize);
        GetParam().open(container(), currentPage());
        QDialog* dialog = nullptr;
        const bool isOpen = testsupport::waitUntil([this, &dialog] {
            for (QDialog* shown : window().findChildren<QDialog*>()) {
                if (shown->isVisible())
                    dialog = shown;
            }
            return dialog != nullptr;
        });
        if (!isOpen)
            return nullptr;
        settleScreen();
        typeIntoFirstField(dialog);
        return dialog;
    }
};

TEST_P(DialogsLook, savesTheDialogOverTheWindowAtBothSizes)
{
    if (shotsFolder().isEmpty())
        GTEST_SKIP() << "set LEDROVO_SCREENSHOT_DIR to save the dialogs' pictures";
    QDialog* dialog = openAndType();
    ASSERT_TRUE(dialog);
    settleScreen();
    for (const QSize size : {desktopSize, mobileSize}) {
        resizeTo(size);
        QApplication::processEvents();
        const QString file = QDir(shotsFolder())
                                 .filePath(QStringLiteral("dialog-%1-%2x%3.png")
                                               .arg(QString::fromLatin1(GetParam().name))
                                               .arg(size.width())
                                               .arg(size.height()));
        EXPECT_TRUE(dialog->grab().save(file)) << file.toStdString();
    }
    dialog->reject();
    settleScreen();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogsLook, ::testing::ValuesIn(everyDialog()), [](const auto& row) {
    return std::string(row.param.name);
});

// Opening a dialog and working it at both sizes shows no part of it as a window of its own (a part shown before it
// was placed); runs without pictures.
class DialogsOpen : public DialogsLook
{
};

TEST_P(DialogsOpen, showNoPartAsAWindowOfItsOwn)
{
    StrayWindows strays(window());
    QDialog* dialog = openAndType();
    ASSERT_TRUE(dialog);
    // On the way, its drop-downs show their texts whole at both sizes.
    testsupport::expectDropDownTextsWhole(dialog, std::string(GetParam().name) + " at 1280x720");
    resizeTo(mobileSize);
    settleScreen();
    testsupport::expectDropDownTextsWhole(dialog, std::string(GetParam().name) + " at 500x800");
    dialog->reject();
    settleScreen();
    EXPECT_TRUE(strays.shown().isEmpty()) << strays.shown().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogsOpen, ::testing::ValuesIn(everyDialog()), [](const auto& row) {
    return std::string(row.param.name);
});

} // namespace
} // namespace ledrovo::testing

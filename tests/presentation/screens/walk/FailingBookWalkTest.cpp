// The screens over a book that can no longer be read (its header overwritten while the program runs): every list
// page, the dashboard and the point of sale tell the user so in Arabic, through the one error mapper, and no
// exception text, SQLite message or English word reaches the screen. The book's path is the one Latin text a
// message may name, isolated left to right.

#include "AppWalkFixture.h"
#include "data/database/AppDatabase.h"
#include "gui/ui/SnackBarMessenger.h"
#include "platform/services/Paths.h"
#include "presentation/screens/pos/PosCheckoutSheet.h"
#include "presentation/screens/pos/PosScreen.h"
#include "providers/pos/PosProviders.h"
#include "providers/products/ProductProviders.h"
#include "support/WaitForTask.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <ostream>

namespace ledrovo::testing
{
namespace
{

using namespace Qt::StringLiterals;

// The words a failure is told with: a text holding one is a message to the user.
const QStringList failureWords {u"خطأ"_s, u"تعذّر"_s, u"تالف"_s, u"فشل"_s};

bool isMessage(const QString& text)
{
    for (const QString& word : failureWords) {
        if (text.contains(word))
            return true;
    }
    return false;
}

// The text without the paths it isolates left to right (U+2066 ... U+2069).
QString withoutIsolatedPaths(QString text)
{
    static const QRegularExpression isolated(u"\u2066[^\u2069]*\u2069"_s);
    return text.remove(isolated);
}

bool hasLatinLetter(const QString& text)
{
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    return withoutIsolatedPaths(text).contains(latin);
}

struct FailingCase
{
    const char* name;
    const char* location;
};
void PrintTo(const FailingCase& c, std::ostream* out)
{
    *out << c.name;
}

class FailingBookWalk : public AppWalkFixture
{
protected:
    // Closes the book and overwrites its header: the next statement finds a file that is no database.
    void damageTheBook()
    {
        testsupport::waitForTask(database()->close());
        QFile file(QDir(Paths::documents()).filePath(u"ledrovo.db"_s));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, 'x'));
    }

    // Every message the window and the messenger show now.
    QStringList shownMessages()
    {
        QStringList messages;
        for (const QLabel* label : window().findChildren<QLabel*>()) {
            if (label->isVisible() && isMessage(label->text()))
                messages << label->text();
        }
        if (messenger().isShowingMessage())
            messages << messenger().currentText();
        messages.removeDuplicates();
        return messages;
    }

    // The messages shown so far; fails the test for one with a Latin letter outside the book's path.
    void expectArabicOnly(const QStringList& messages)
    {
        for (const QString& message : messages)
            EXPECT_FALSE(hasLatinLetter(message)) << message.toStdString();
    }

    static bool tellsTheDamage(const QStringList& messages)
    {
        for (const QString& message : messages) {
            if (message.contains(u"تالف"_s))
                return true;
        }
        return false;
    }
};

class FailingBookPages : public FailingBookWalk, public ::testing::WithParamInterface<FailingCase>
{
};

TEST_P(FailingBookPages, tellTheDamageInArabicOnly)
{
    start(desktopSize);
    // Away from the dashboard first, so that every page (the dashboard too) is opened anew over the damaged book.
    appRouter().go(u"/settings"_s);
    settleScreen();
    damageTheBook();
    appRouter().go(QString::fromUtf8(GetParam().location));
    settleScreen();
    QStringList messages;
    testsupport::waitUntil([&] {
        settleScreen();
        messages = shownMessages();
        return tellsTheDamage(messages);
    });
    EXPECT_TRUE(tellsTheDamage(messages)) << messages.join(u'\n').toStdString();
    expectArabicOnly(messages);
    // A book that could not be read is never shown as an empty one.
    for (const QLabel* label : window().findChildren<QLabel*>()) {
        if (label->isVisible()) {
            EXPECT_FALSE(label->text().startsWith(u"لا توجد بيانات"_s)) << label->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryListPage,
                         FailingBookPages,
                         ::testing::Values(FailingCase {"dashboard", "/"},
                                           FailingCase {"accounts", "/accounts"},
                                           FailingCase {"transactions", "/transactions"},
                                           FailingCase {"contacts", "/contacts"},
                                           FailingCase {"debts", "/debts"},
                                           FailingCase {"products", "/products"},
                                           FailingCase {"inventory", "/inventory"},
                                           FailingCase {"warehouses", "/warehouses"},
                                           FailingCase {"invoices", "/invoices"},
                                           FailingCase {"dailySummary", "/daily-summary"},
                                           FailingCase {"exchangeRates", "/exchange-rates"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The point of sale with a cart filled while the book could still be read: a barcode looked up, the customers
// asked for and the sale completed all fail, and each says why in Arabic.
TEST_F(FailingBookWalk, thePointOfSaleTellsEachFailureInArabicOnly)
{
    start(desktopSize);
    appRouter().go(u"/pos"_s);
    settleScreen();
    auto* screen = window().findChild<PosScreen*>();
    ASSERT_TRUE(screen);
    const QList<Product> products
        = testsupport::waitForTask(container().read(productRepositoryProvider)->getProducts(tenantId()));
    ASSERT_FALSE(products.isEmpty());
    container().notifier(posCartProvider).addProduct(products.first());
    damageTheBook();

    QStringList messages;
    testsupport::waitForTask(screen->lookUpBarcode(u"6200001"_s));
    ASSERT_TRUE(testsupport::waitUntil([&] { return messenger().isShowingMessage(); }));
    messages << messenger().currentText();

    QWidget* customer = screen->findChild<QWidget*>(u"customerTile"_s);
    ASSERT_TRUE(customer);
    QTest::mouseClick(customer, Qt::LeftButton);
    settleScreen();
    messages << shownMessages();

    auto* pay = screen->findChild<QPushButton*>(u"payButton"_s);
    ASSERT_TRUE(pay && pay->isVisible());
    QTest::mouseClick(pay, Qt::LeftButton);
    PosCheckoutSheet* sheet = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (sheet = window().findChild<PosCheckoutSheet*>()); }));
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"completeSaleButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return messenger().isShowingMessage() && messenger().currentText().startsWith(u"فشل إتمام البيع"_s); }));
    messages << messenger().currentText();
    messages << shownMessages();

    messages.removeDuplicates();
    EXPECT_TRUE(tellsTheDamage(messages)) << messages.join(u'\n').toStdString();
    expectArabicOnly(messages);
    EXPECT_EQ(container().read(posCartProvider).items.size(), 1) << "the cart is kept";
}

} // namespace
} // namespace ledrovo::testing

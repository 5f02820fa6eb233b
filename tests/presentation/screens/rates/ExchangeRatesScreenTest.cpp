/*
 * Checks the converter, the quick rate buttons and the dialog for a new rate on the exchange rates
 * screen. Each test first records rates straight through the repository, dated back from the
 * fixture's clock, then opens the screen and compares the words on its labels and buttons. What
 * depends on a database read is polled with waitForText, while a change of the amount is checked
 * at once. The second test goes the other way too: it enters a rate in the dialog and reads it
 * back from the repository.
 */
#include "presentation/screens/rates/ExchangeRatesScreen.h"

#include "data/database/AppDatabase.h"
#include "data/repositories/CurrencyRepository.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitDialog.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace ledrovo
{
namespace
{

class ExchangeRatesScreenTest : public testsupport::ScreenFixture
{
protected:
    // Waits for the write before returning, so the local repository outlives its task and the rate
    // is there for the next step.
    void record(const QString& from, const QString& to, double rate, const QDateTime& day)
    {
        CurrencyRepository currencies(*database());
        testsupport::waitForTask(currencies.recordRate(
            {.tenantId = tenantId(), .fromCurrency = from, .toCurrency = to, .rate = rate, .effectiveDate = day}));
    }

    // Empty while the screen has built neither yet (a slow machine builds the converter's parts late).
    static QString text(QWidget* screen, const QString& name)
    {
        // A label wins over a button of the same name; QAbstractButton takes in tool buttons as
        // well as push buttons.
        if (auto* label = screen->findChild<QLabel*>(name))
            return label->text();
        if (auto* button = screen->findChild<QAbstractButton*>(name))
            return button->text();
        return {};
    }

    // Adds the text actually shown to the failure, and returns the result so that a caller can
    // stop the test with ASSERT_TRUE.
    static bool waitForText(QWidget* screen, const QString& name, const QString& expected)
    {
        const bool found = testsupport::waitUntil([&] { return text(screen, name) == expected; });
        if (!found)
            ADD_FAILURE() << name.toStdString() << " shows " << text(screen, name).toStdString();
        return found;
    }

    // A fatal assertion leaves only the function it stands in, so after a button is not found the
    // calling test goes on with its next line.
    static void click(QWidget* root, const QString& name)
    {
        auto* button = root->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(ExchangeRatesScreenTest, convertsBothWaysWithTheLatestRateOfEachDirection)
{
    // The older rate of 2.0 must lose to the 2.5 of a minute ago. An amount of 1 then gives 2.50.
    record(QStringLiteral("USD"), QStringLiteral("SDG"), 2.0, now().addDays(-2));
    record(QStringLiteral("USD"), QStringLiteral("SDG"), 2.5, now().addSecs(-60));
    record(QStringLiteral("SDG"), QStringLiteral("USD"), 0.4, now().addDays(-1));
    auto* screen = open<ExchangeRatesScreen>();
    ASSERT_TRUE(waitForText(screen, QStringLiteral("converterResultLabel"), QStringLiteral("2.50 SDG")));

    // 250 at 2.5 is 625. The label is read without a wait, so the result has to follow the text
    // within the same call.
    screen->findChild<QLineEdit*>(QStringLiteral("converterAmountLineEdit"))->setText(QStringLiteral("250"));
    EXPECT_EQ(text(screen, QStringLiteral("converterResultLabel")), QStringLiteral("625.00 SDG"));

    // The other direction reads its own latest rate, not the inverse; the amount typed stays.
    click(screen, QStringLiteral("swapCurrenciesButton"));
    EXPECT_EQ(screen->fromCurrency(), QStringLiteral("SDG"));
    // The kept amount of 250 at the SDG to USD rate of 0.4 gives 100.
    EXPECT_TRUE(waitForText(screen, QStringLiteral("converterResultLabel"), QStringLiteral("100.00 USD")));
    EXPECT_EQ(screen->shownRate(), 0.4);

    // An empty amount counts as zero and still names the target currency.
    screen->findChild<QLineEdit*>(QStringLiteral("converterAmountLineEdit"))->clear();
    EXPECT_EQ(text(screen, QStringLiteral("converterResultLabel")), QStringLiteral("0.00 USD"));
}

TEST_F(ExchangeRatesScreenTest, aPairWithoutARateOffersToRecordOneAndTheNewRateShowsAtOnce)
{
    record(QStringLiteral("USD"), QStringLiteral("SDG"), 3.14159, now().addSecs(-60));
    auto* screen = open<ExchangeRatesScreen>();
    // The button rounds 3.14159 to two decimals; a pair without a rate shows two dashes in its
    // place.
    EXPECT_TRUE(waitForText(screen, QStringLiteral("quickRateUSDSDGButton"), QStringLiteral("USD → SDG\n3.14")));
    EXPECT_TRUE(waitForText(screen, QStringLiteral("quickRateAEDSDGButton"), QStringLiteral("AED → SDG\n--")));

    // A quick rate button also sets the converter to its pair, which here has no rate, so the
    // converter shows a notice where the result would stand.
    click(screen, QStringLiteral("quickRateAEDSDGButton"));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return screen->findChild<QLabel*>(QStringLiteral("noRateLabel"))->isVisible(); }));
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("converterResultLabel"))->isVisible());

    click(screen, QStringLiteral("addPairRateButton"));
    KitDialog* dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return (dialog = screen->window()->findChild<KitDialog*>(QStringLiteral("addRateDialog"))) != nullptr;
    }));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("rateValueHintLabel"))->text(),
              QStringLiteral("1 AED = ? SDG"));
    auto* rate = dialog->findChild<QLineEdit*>(QStringLiteral("rateValueLineEdit"));
    // A decimal comma is refused with a message. The dialog stays open, and the same field then
    // takes the corrected value.
    rate->setText(QStringLiteral("1,5"));
    click(dialog, QStringLiteral("addRateDialogAcceptButton"));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("الرجاء إدخال سعر صحيح"));
    rate->setText(QStringLiteral("163.5"));
    click(dialog, QStringLiteral("addRateDialogAcceptButton"));

    // The one accepted rate reaches both places: the quick button, and the converter, where 1 AED
    // gives 163.50 SDG.
    EXPECT_TRUE(waitForText(screen, QStringLiteral("quickRateAEDSDGButton"), QStringLiteral("AED → SDG\n163.50")));
    EXPECT_TRUE(waitForText(screen, QStringLiteral("converterResultLabel"), QStringLiteral("163.50 SDG")));
    EXPECT_EQ(messenger().currentText(), QStringLiteral("تم تسجيل سعر الصرف"));
    CurrencyRepository currencies(*database());
    const QList<ExchangeRate> today = testsupport::waitForTask(currencies.getRatesForDate(tenantId(), now()));
    // The two rates of the day are the USD one recorded a minute before now and the new AED one,
    // which is expected first.
    ASSERT_EQ(today.size(), 2);
    EXPECT_EQ(today[0].rate, 163.5);
    // A rate entered in the dialog is marked as manual, and a note left empty is stored as no
    // value, not as an empty string.
    EXPECT_EQ(today[0].source, QStringLiteral("manual"));
    EXPECT_FALSE(today[0].notes.has_value());
}

TEST_F(ExchangeRatesScreenTest, screenshots)
{
    // Of the two USD rates the later, 601.25, is the one shown.
    record(QStringLiteral("USD"), QStringLiteral("SDG"), 600.0, now().addDays(-1));
    record(QStringLiteral("USD"), QStringLiteral("SDG"), 601.25, now().addSecs(-3600));
    record(QStringLiteral("SAR"), QStringLiteral("SDG"), 160.1, now().addSecs(-1800));
    record(QStringLiteral("EGP"), QStringLiteral("SDG"), 12.3456, now().addSecs(-600));
    auto* screen = open<ExchangeRatesScreen>();
    ASSERT_TRUE(waitForText(screen, QStringLiteral("converterResultLabel"), QStringLiteral("601.25 SDG")));
    // 12.3456 rounds up to 12.35.
    EXPECT_TRUE(waitForText(screen, QStringLiteral("quickRateEGPSDGButton"), QStringLiteral("EGP → SDG\n12.35")));
    // One call has to yield two pictures.
    EXPECT_EQ(saveScreenshots(QStringLiteral("exchange-rates")).size(), 2);
}

} // namespace
} // namespace ledrovo

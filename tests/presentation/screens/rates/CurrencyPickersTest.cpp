/*
 * Checks that the currency drop-downs of four screens offer the same currencies in the same order
 * and start at the currency of the company. The test stores an extra currency and a company
 * profile, opens each screen, and turns its drop-down into a plain Offered value to compare with
 * one expected list. Both rows have to be stored before the first screen opens, because
 * waitForPicker takes a picker as ready once the extra currency is last and the company's own is
 * chosen.
 */
#include "data/database/AppDatabase.h"
#include "data/services/CompanyProfile.h"
#include "presentation/screens/invoiceform/InvoiceFormScreen.h"
#include "presentation/screens/products/ProductFormScreen.h"
#include "presentation/screens/rates/ExchangeRatesScreen.h"
#include "presentation/screens/settings/CompanySettingsScreen.h"
#include "support/ScreenFixture.h"
#include "support/WaitForTask.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace ledrovo
{
namespace
{

// What a currency drop-down offers: each item's code and text, and the code chosen.
struct Offered
{
    // Code first, then the text shown; their order counts in the comparison.
    QList<std::pair<QString, QString>> items;
    QString chosen;

    // Compares the items one by one in order and then the chosen code, so a swapped pair of
    // currencies fails too.
    bool operator==(const Offered&) const = default;
};

// GoogleTest finds this operator through the namespace of Offered and prints both sides of a
// failed comparison with it, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Offered& offered)
{
    for (const auto& [code, text] : offered.items)
        out << code.toStdString() << " \"" << text.toStdString() << "\", ";
    return out << "chosen " << offered.chosen.toStdString();
}

class CurrencyPickersTest : public testsupport::ScreenFixture
{
protected:
    // The code is read from each item's data and not from its text. With nothing selected,
    // currentData is invalid and chosen becomes an empty string.
    static Offered offeredBy(QComboBox* box)
    {
        Offered offered;
        offered.chosen = box->currentData().toString();
        for (int index = 0; index < box->count(); ++index)
            offered.items.append({box->itemData(index).toString(), box->itemText(index)});
        return offered;
    }

    // Waits for the drop-down to offer the currency added to the table, the last one.
    Offered waitForPicker(QWidget* root, const QString& name)
    {
        QComboBox* box = nullptr;
        // The box is looked up again at each poll, because a form may build it late. Both the last
        // item and the current one are tested, so a list that is filled but not yet set to SAR
        // does not count as ready.
        const bool isShown = testsupport::waitUntil([&] {
            box = root->findChild<QComboBox*>(name);
            return box && box->count() > 0 && box->itemData(box->count() - 1).toString() == QStringLiteral("KWD")
                && box->currentData().toString() == QStringLiteral("SAR");
        });
        // Tells a picker that was not found from one with other contents. In the second case the
        // contents are still returned, so the caller's comparison shows the difference as well.
        if (!box)
            ADD_FAILURE() << name.toStdString() << " is not shown";
        else if (!isShown)
            ADD_FAILURE() << name.toStdString() << " offers " << ::testing::PrintToString(offeredBy(box));
        return box ? offeredBy(box) : Offered {};
    }
};

TEST_F(CurrencyPickersTest, everyCurrencyPickerOffersTheTablesCurrenciesAndStartsAtTheBooksOwn)
{
    auto db = database();
    // KWD gets a display order that puts it last, which is what waitForPicker looks for.
    testsupport::waitForTask(db->insert(db->currencies(),
                                        CurrenciesCompanion {.code = QStringLiteral("KWD"),
                                                             .nameEn = QStringLiteral("Kuwaiti Dinar"),
                                                             .nameAr = QStringLiteral("الدينار الكويتي"),
                                                             .symbol = QStringLiteral("د.ك"),
                                                             .displayOrder = 6}));
    // SAR stands third in the list, so a picker that simply stayed on its first item, SDG, would
    // fail.
    CompanyProfile profile;
    profile.companyName = QStringLiteral("Acme");
    profile.currency = QStringLiteral("SAR");
    testsupport::waitForTask(db->insert(db->tenants(), profile.toInsert(tenantId(), now())));

    const Offered expected {{{"SDG", "SDG - جنيه سوداني"},
                             {"USD", "USD - دولار أمريكي"},
                             {"SAR", "SAR - ريال سعودي"},
                             {"AED", "AED - درهم إماراتي"},
                             {"EUR", "EUR - يورو"},
                             {"EGP", "EGP - جنيه مصري"},
                             {"KWD", "KWD - الدينار الكويتي"}},
                            QStringLiteral("SAR")};

    EXPECT_EQ(waitForPicker(open<InvoiceFormScreen>(), QStringLiteral("currencyComboBox")), expected);
    EXPECT_EQ(waitForPicker(open<ProductFormScreen>(), QStringLiteral("currencyComboBox")), expected);
    EXPECT_EQ(waitForPicker(open<CompanySettingsScreen>(), QStringLiteral("currencyComboBox")), expected);

    auto* rates = open<ExchangeRatesScreen>();
    // The target currency turns to the company's own after the screen opens, hence the wait; the
    // source is then USD.
    ASSERT_TRUE(testsupport::waitUntil([rates] { return rates->toCurrency() == QStringLiteral("SAR"); }));
    EXPECT_EQ(rates->fromCurrency(), QStringLiteral("USD"));
    QTest::mouseClick(rates->findChild<QPushButton*>(QStringLiteral("addRateButton")), Qt::LeftButton);
    QWidget* dialog = nullptr;
    // The lambda stores the dialog as it tests for it, so the pointer is set once the wait
    // succeeds. The search starts at the window, because the dialog need not be a child of the
    // screen.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (dialog = window().findChild<QWidget*>(QStringLiteral("addRateDialog"))) != nullptr; }));
    EXPECT_EQ(waitForPicker(dialog, QStringLiteral("rateToComboBox")), expected);
}

} // namespace
} // namespace ledrovo

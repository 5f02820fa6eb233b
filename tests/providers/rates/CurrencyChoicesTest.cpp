/*
 * Checks, against the provider graph and its database, which currencies are offered, which one the
 * book is kept in, and that an open invoice form follows the latter. Changes go in through the
 * currencies table, a saved company profile or signing out, and come back through the providers
 * some time later. For that reason the tests poll with waitUntil() after a change before relying
 * on what a provider gives.
 */
#include "providers/currencies/CurrencyChoices.h"

#include "data/database/AppDatabase.h"
#include "data/services/CompanyProfileService.h"
#include "providers/ProviderGraphFixture.h"
#include "providers/invoiceform/InvoiceFormNotifier.h"

namespace ledrovo::testing
{
namespace
{

const QString tenant = QStringLiteral("tenant-a");

class CurrencyChoicesTest : public ProviderGraphFixture
{
protected:
    // Taken from the container so that the tests write to the same database the providers read.
    std::shared_ptr<AppDatabase> database() { return _container->read(databaseProvider); }

    // Reads the provider anew on each call, which lets waitUntil() poll it.
    QStringList offeredCodes()
    {
        QStringList codes;
        for (const CurrencyChoice& choice : _container->read(currencyChoicesProvider))
            codes.append(choice.code);
        return codes;
    }

    // The business's profile saved as the company settings screen saves it, with no server to offer it to.
    void saveProfile(const QString& currency, bool hasStoredRow)
    {
        // The service lives only in this call; waiting for save() below keeps it alive until its
        // task is done.
        CompanyProfileService profiles(
            *database(),
            []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
            [] { return HttpOptions {}; });
        CompanyProfile profile;
        profile.companyName = QStringLiteral("Acme");
        profile.currency = currency;
        wait(profiles.save(tenant, profile, hasStoredRow));
    }

    // While there is no value this gives an empty text, which equals no expected code, so polling
    // simply goes on.
    QString bookCurrency() { return _container->read(bookCurrencyProvider).valueOr(QString()); }
};

TEST_F(CurrencyChoicesTest, theChoicesAreTheStandingSixThenTheTablesOtherActiveCurrenciesWithTheirArabicNames)
{
    signIn().signIn(tenant);
    const QStringList standing {"SDG", "USD", "SAR", "AED", "EUR", "EGP"};
    EXPECT_EQ(offeredCodes(), standing) << "EUR is offered though the table holds no row for it";
    EXPECT_EQ(_container->read(currencyChoicesProvider).first(),
              (CurrencyChoice {"SDG", QStringLiteral("SDG - جنيه سوداني")}));

    // A currency added to the table is offered at once, after the six; one withdrawn is not.
    wait(database()->insert(database()->currencies(),
                            CurrenciesCompanion {.code = QStringLiteral("KWD"),
                                                 .nameEn = QStringLiteral("Kuwaiti Dinar"),
                                                 .nameAr = QStringLiteral("الدينار الكويتي"),
                                                 .symbol = QStringLiteral("د.ك"),
                                                 .displayOrder = 6}));
    // Has to stop the test on failure, because the label check below takes the last choice to be
    // the added currency.
    ASSERT_TRUE(testsupport::waitUntil([&] { return offeredCodes() == standing + QStringList {"KWD"}; }))
        << offeredCodes().join(u',').toStdString();
    EXPECT_EQ(_container->read(currencyChoicesProvider).last().label, QStringLiteral("KWD - الدينار الكويتي"));
    // Withdrawing a currency clears its active flag and leaves its row in the table.
    wait(database()->update(database()->currencies(),
                            CurrenciesCompanion {.isActive = false},
                            sql::where(QStringLiteral("code = ?"), QStringLiteral("KWD"))));
    ASSERT_TRUE(testsupport::waitUntil([&] { return offeredCodes() == standing; }))
        << offeredCodes().join(u',').toStdString();

    // A record kept in a withdrawn currency keeps it among its choices; one offered is not added twice.
    const QList<CurrencyChoice> offered = _container->read(currencyChoicesProvider);
    // The withdrawn currency is no longer in the offered list, where its Arabic name stood, so its
    // label is the bare code.
    EXPECT_EQ(CurrencyChoices::keeping(offered, QStringLiteral("KWD")).last(),
              (CurrencyChoice {QStringLiteral("KWD"), QStringLiteral("KWD")}));
    // Comparing whole lists shows that neither an offered code nor an empty one adds, drops or
    // moves a choice.
    EXPECT_EQ(CurrencyChoices::keeping(offered, QStringLiteral("SAR")), offered);
    EXPECT_EQ(CurrencyChoices::keeping(offered, QString()), offered);
}

TEST_F(CurrencyChoicesTest, theBooksCurrencyFollowsTheBusinesssProfile)
{
    EXPECT_EQ(valueOf(bookCurrencyProvider), QStringLiteral("SDG")) << "no business";
    signIn().signIn(tenant);
    EXPECT_EQ(valueOf(bookCurrencyProvider), QStringLiteral("SDG")) << "a business that has not saved its profile";

    // The first save says that no row is stored yet; the later one, for the same tenant, says that
    // there is one.
    saveProfile(QStringLiteral("SAR"), false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bookCurrency() == QStringLiteral("SAR"); }))
        << bookCurrency().toStdString();
    saveProfile(QStringLiteral("USD"), true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return bookCurrency() == QStringLiteral("USD"); }))
        << bookCurrency().toStdString();

    // The book stood in USD just before, so SDG here can only come from falling back once the
    // business is gone, not from a value left over.
    signIn().signOut();
    ASSERT_TRUE(testsupport::waitUntil([&] { return bookCurrency() == QStringLiteral("SDG"); }));
}

TEST_F(CurrencyChoicesTest, aNewInvoiceStartsInTheBooksCurrencyAndOffersTheTablesCurrencies)
{
    signIn().signIn(tenant);
    saveProfile(QStringLiteral("SAR"), false);
    // This form never has a currency picked, so it keeps following the business's; it also serves
    // below as the sign that a change has arrived.
    InvoiceFormNotifier fresh(*_container);
    ASSERT_TRUE(testsupport::waitUntil([&] { return fresh.state().currency == QStringLiteral("SAR"); }))
        << fresh.state().currency.toStdString();
    EXPECT_EQ(fresh.currencies(), _container->read(currencyChoicesProvider));

    // A currency the user picked stays picked when the business's currency changes meanwhile.
    InvoiceFormNotifier picked(*_container);
    // The pick is made only after SAR has come in; otherwise the first arrival, not a later
    // change, might be what is tested.
    ASSERT_TRUE(testsupport::waitUntil([&] { return picked.state().currency == QStringLiteral("SAR"); }));
    picked.setCurrency(QStringLiteral("EGP"));
    saveProfile(QStringLiteral("USD"), true);
    // Waiting for the untouched form to reach USD shows that the change has gone through the
    // graph. Without this wait the picked form could still read EGP merely because nothing had
    // reached it yet.
    ASSERT_TRUE(testsupport::waitUntil([&] { return fresh.state().currency == QStringLiteral("USD"); }));
    EXPECT_EQ(picked.state().currency, QStringLiteral("EGP"));
}

} // namespace
} // namespace ledrovo::testing

/*
 * Builds the list of currencies a form can offer and the stream of the tenant's book currency. The
 * fixed list from standing() comes first, of() adds the stored currencies it lacks, and keeping()
 * can add one more code. Codes are compared exactly, so "usd" and "USD" count as two.
 */
#include "providers/currencies/CurrencyChoices.h"

#include "platform/money/BookCurrency.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"
#include "providers/WatchedStream.h"

#include <algorithm>

namespace ledrovo::CurrencyChoices
{

namespace
{

bool offers(const QList<CurrencyChoice>& choices, const QString& code)
{
    return std::any_of(
        choices.cbegin(), choices.cend(), [&](const CurrencyChoice& choice) { return choice.code == code; });
}

} // namespace

QList<CurrencyChoice> standing()
{
    return {{QStringLiteral("SDG"), QStringLiteral("SDG - جنيه سوداني")},
            {QStringLiteral("USD"), QStringLiteral("USD - دولار أمريكي")},
            {QStringLiteral("SAR"), QStringLiteral("SAR - ريال سعودي")},
            {QStringLiteral("AED"), QStringLiteral("AED - درهم إماراتي")},
            {QStringLiteral("EUR"), QStringLiteral("EUR - يورو")},
            {QStringLiteral("EGP"), QStringLiteral("EGP - جنيه مصري")}};
}

QList<CurrencyChoice> of(const QList<Currency>& currencies)
{
    QList<CurrencyChoice> choices = standing();
    for (const Currency& currency : currencies) {
        // A stored currency whose code is in the fixed list keeps the fixed label, and its own
        // nameAr is not used. Testing against the growing list also drops a code stored twice.
        if (!offers(choices, currency.code))
            choices.append({currency.code, currency.code + QStringLiteral(" - ") + currency.nameAr});
    }
    return choices;
}

QList<CurrencyChoice> keeping(QList<CurrencyChoice> choices, const QString& code)
{
    // No name is known for such a code, so it serves as its own label. An empty code adds nothing.
    if (!code.isEmpty() && !offers(choices, code))
        choices.append({code, code});
    return choices;
}

QList<CurrencyChoice> build(Ref& ref)
{
    // While the provider has no value the stored list counts as empty, which leaves the fixed
    // choices.
    return of(ref.watch(currenciesProvider).valueOr({}));
}

Stream<QString> bookCurrency(Ref& ref)
{
    const std::optional<QString> tenantId = ref.watch(currentTenantIdProvider);
    std::shared_ptr<CurrencyRepository> currencies = ref.watch(currencyRepositoryProvider);
    // Without a tenant the stream still gives a usable code, the default one.
    if (!tenantId)
        return Stream<QString>::just(QString(BookCurrency::defaultCode));
    return watchedStream<QString>(
        currencies,
        [tenant = *tenantId](const CurrencyRepository& source, QObject* context, auto onData, auto onError) {
            source.watchBookCurrency(tenant, context, onData, onError);
        });
}

} // namespace ledrovo::CurrencyChoices

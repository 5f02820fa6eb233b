#pragma once

// The currencies a picker offers and the currency the book is kept in, from one place each: the choices are six
// standing currencies (the seeded five and EUR, which is offered though the table holds no row for it), then every
// other active row of the currencies table in its display order, labelled with its Arabic name; the book's currency
// is the one of the business's profile (BookCurrency::defaultCode while it names none). Every currency drop-down of
// the program (invoice, product, exchange rate, company profile) fills itself from currencyChoicesProvider.
//
//     container.listen(currencyChoicesProvider, box, [box](const QList<CurrencyChoice>& offered) { ... }, true);
//     container.listen(bookCurrencyProvider, this, [this](const AsyncValue<QString>& book) { ... }, true);

#include "data/database/tables/Currencies.h"
#include "platform/state/Providers.h"

#include <QList>
#include <QString>

namespace ledrovo
{

// One entry of a currency drop-down: the stored code and the text shown.
struct CurrencyChoice
{
    QString code;
    QString label;

    bool operator==(const CurrencyChoice&) const = default;
};

namespace CurrencyChoices
{

// SDG, USD, SAR, AED, EUR and EGP, in this order, each labelled "USD - دولار أمريكي".
QList<CurrencyChoice> standing();
// The standing choices, then each of `currencies` they do not hold, in the order given, as "KWD - الدينار الكويتي".
QList<CurrencyChoice> of(const QList<Currency>& currencies);
// The choices with `code` added last, labelled with itself, when the table does not offer it: a record stored in a
// currency since withdrawn keeps its currency. An empty code adds nothing.
QList<CurrencyChoice> keeping(QList<CurrencyChoice> choices, const QString& code);

QList<CurrencyChoice> build(Ref& ref);
Stream<QString> bookCurrency(Ref& ref);

} // namespace CurrencyChoices

// The standing choices alone while the table is read and while there is no tenant.
inline const Provider<QList<CurrencyChoice>> currencyChoicesProvider(&CurrencyChoices::build);
// Again after every write to the business's profile; the default code while there is no tenant.
inline const StreamProvider<QString> bookCurrencyProvider(&CurrencyChoices::bookCurrency);

} // namespace ledrovo

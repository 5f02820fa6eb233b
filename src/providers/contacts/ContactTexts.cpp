/*
 * Words the totals of a contact's statement and the plain text that is shared for a contact.
 * statementTotals() goes through the rows once to gather sums per currency, then orders the
 * currencies and writes a line for each. The rows must arrive in statement order, because the last
 * one seen supplies the closing balance. shareText() stands apart and uses only the contact's own
 * fields.
 */
#include "providers/contacts/ContactTexts.h"

#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>

namespace ledrovo::ContactTexts
{

namespace
{

// The translation context is "ContactDetails", not the namespace's name; translations are looked
// up under it, so renaming it would lose them.
QString contactTextsText(const char* text)
{
    return QCoreApplication::translate("ContactDetails", text);
}

} // namespace

StatementTotals statementTotals(const QList<ContactStatementEntry>& rows)
{
    QStringList currencies;
    QHash<QString, std::array<double, 3>> sums; // debits, credits, last balance
    QHash<QString, int> decimals;
    for (const ContactStatementEntry& entry : rows) {
        decimals.insert(entry.currency, entry.decimals);
        // Must run before sums[] below, which inserts a zeroed entry for a new currency and would
        // make this test fail to see it as new.
        if (!sums.contains(entry.currency))
            currencies << entry.currency;
        std::array<double, 3>& sum = sums[entry.currency];
        // Adds at the largest number of decimals; the currency's own places are applied only when
        // the line is written.
        sum[0] = Money::plus(sum[0], entry.debit, Money::largestDecimals);
        sum[1] = Money::plus(sum[1], entry.credit, Money::largestDecimals);
        // Replaced and not added, since a balance is already a running figure: rows with balances
        // 100 and then 40 end at 40.
        sum[2] = entry.balance;
    }
    // Moves the default currency to the front and keeps the others in order of first appearance:
    // USD, default, EUR becomes default, USD, EUR.
    std::stable_partition(
        currencies.begin(), currencies.end(), [](const QString& code) { return code == BookCurrency::defaultCode; });
    QStringList lines;
    for (const QString& currency : currencies) {
        const std::array<double, 3>& sum = sums.value(currency);
        const int places = decimals.value(currency);
        // The figures read left to right, so a minus stays in front of its number, each at its currency's decimals.
        const QString figures = Formatters::fixed(sum[0], places) + QStringLiteral("  |  ")
            + Formatters::fixed(sum[1], places) + QStringLiteral("  |  ") + Formatters::fixed(sum[2], places);
        // 0x2066 opens a left-to-right isolate and 0x2069 closes it, so the figures do not disturb
        // the order of the Arabic around them. The two must stay paired.
        lines << contactTextsText("الإجمالي") + QStringLiteral(" (") + Formatters::currencyLabel(currency)
                + QStringLiteral("):  ") + QChar(0x2066) + figures + QChar(0x2069);
    }
    // With a single currency the last row's balance is also that currency's closing balance. With
    // several it belongs to just one of them, so the tone stays neutral.
    const double last = rows.isEmpty() ? 0.0 : rows.last().balance;
    const Tone tone = currencies.size() > 1 ? Tone::Normal
        : last > 0                          ? Tone::Success
        : last < 0                          ? Tone::Danger
                                            : Tone::Normal;
    return {lines.join(QLatin1Char('\n')), tone};
}

QString shareText(const Contact& contact)
{
    const auto labelled
        = [](const QString& label, const std::optional<QString>& value) { return value ? label + *value : QString(); };
    const QStringList lines {contact.name,
                             labelled(contactTextsText("كود: "), contact.code),
                             labelled(contactTextsText("هاتف: "), contact.phone),
                             labelled(contactTextsText("جوال: "), contact.mobile),
                             labelled(contactTextsText("بريد: "), contact.email),
                             labelled(contactTextsText("عنوان: "), contact.address)};
    // Trimming drops the empty lines at the end but not those in between: a contact with just a
    // name and a phone gives the name, an empty line for the code, then the phone.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).trimmed();
}

} // namespace ledrovo::ContactTexts

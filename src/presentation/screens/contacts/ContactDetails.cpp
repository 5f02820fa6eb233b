#include "presentation/screens/contacts/ContactDetails.h"

#include "gui/theme/AppTheme.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "providers/debts/DebtEntry.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>

#include <algorithm>
#include <array>

namespace ledrovo::ContactDetails
{

namespace
{

QString contactDetailsText(const char* text)
{
    return QCoreApplication::translate("ContactDetails", text);
}

QVariant contactDetailsToneColour(std::optional<Tone> tone, int role)
{
    if (role != Qt::ForegroundRole || !tone)
        return {};
    return AppTheme::current().tone(*tone).foreground;
}

// A statement amount: a plain number in pounds, another currency with its label ("10.00 USD").
QString statementAmount(double amount, const QString& currency)
{
    const QString number = Formatters::fixed(amount, 2);
    return currency == QLatin1String("SDG") ? number : number + QLatin1Char(' ') + currency;
}

// A money column (drawn left to right, so a minus stays in front) of a text that carries its currency.
template <typename T>
ColumnDescriptor<T> moneyText(const QString& header, std::function<QString(const T&)> textOf)
{
    ColumnDescriptor<T> column = ColumnDescriptor<T>::text(header, std::move(textOf));
    column.kind = ColumnKind::Money;
    column.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
    return column;
}

} // namespace

std::optional<Tone> signTone(double amount)
{
    if (amount > 0)
        return Tone::Success;
    if (amount < 0)
        return Tone::Danger;
    return std::nullopt;
}

QList<ColumnDescriptor<ContactStatementEntry>> statementColumns()
{
    using Column = ColumnDescriptor<ContactStatementEntry>;
    return {
        Column::date(contactDetailsText("التاريخ"), [](const ContactStatementEntry& entry) { return entry.date; })
            .withWidthShare(2),
        // The reference (a piece of the record's id) says nothing to a trader: it stays a tool tip.
        Column::text(contactDetailsText("البيان"), [](const ContactStatementEntry& entry) { return entry.description; })
            .withWidthShare(4)
            .withRole([](const ContactStatementEntry& entry, int role) -> QVariant {
                if (role == Qt::ToolTipRole)
                    return BidiText::isolate(entry.description) + QStringLiteral("  #") + entry.reference;
                return {};
            }),
        Column::text(contactDetailsText("مدين"),
                     [](const ContactStatementEntry& entry) {
                         return entry.debit > 0 ? statementAmount(entry.debit, entry.currency) : QString();
                     })
            .withWidthShare(2)
            .withRole(
                [](const ContactStatementEntry&, int role) { return contactDetailsToneColour(Tone::Success, role); }),
        Column::text(contactDetailsText("دائن"),
                     [](const ContactStatementEntry& entry) {
                         return entry.credit > 0 ? statementAmount(entry.credit, entry.currency) : QString();
                     })
            .withWidthShare(2)
            .withRole(
                [](const ContactStatementEntry&, int role) { return contactDetailsToneColour(Tone::Danger, role); }),
        moneyText<ContactStatementEntry>(
            contactDetailsText("الرصيد"),
            [](const ContactStatementEntry& entry) { return statementAmount(entry.balance, entry.currency); })
            .withWidthShare(2)
            .withRole([](const ContactStatementEntry& entry, int role) -> QVariant {
                if (role == Qt::FontRole) {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                return contactDetailsToneColour(signTone(entry.balance), role);
            }),
    };
}

QList<ColumnDescriptor<DebtWithContact>> debtColumns()
{
    using Column = ColumnDescriptor<DebtWithContact>;
    return {
        Column::date(contactDetailsText("التاريخ"), [](const DebtWithContact& row) { return row.debt.debtDate; }),
        Column::text(contactDetailsText("النوع"),
                     [](const DebtWithContact& row) {
                         return row.debt.debtType == QLatin1String("receivable") ? contactDetailsText("لك")
                                                                                 : contactDetailsText("عليك");
                     }),
        Column::text(contactDetailsText("المبلغ الأصلي"),
                     [](const DebtWithContact& row) {
                         return DebtEntry::amountWithCurrency(row.debt.originalAmount, row.debt.currency);
                     }),
        Column::text(contactDetailsText("المتبقي"),
                     [](const DebtWithContact& row) {
                         return DebtEntry::amountWithCurrency(row.debt.remainingAmount, row.debt.currency);
                     }),
        Column::text(contactDetailsText("الحالة"),
                     [](const DebtWithContact& row) { return DebtEntry::statusLabel(row.debt.status); })
            .withRole([](const DebtWithContact& row, int role) {
                return contactDetailsToneColour(DebtEntry::statusTone(row.debt.status), role);
            }),
    };
}

StatementTotals statementTotals(const QList<ContactStatementEntry>& rows)
{
    QStringList currencies;
    QHash<QString, std::array<double, 3>> sums; // debits, credits, last balance
    for (const ContactStatementEntry& entry : rows) {
        if (!sums.contains(entry.currency))
            currencies << entry.currency;
        std::array<double, 3>& sum = sums[entry.currency];
        sum[0] += entry.debit;
        sum[1] += entry.credit;
        sum[2] = entry.balance;
    }
    std::stable_partition(
        currencies.begin(), currencies.end(), [](const QString& code) { return code == QLatin1String("SDG"); });
    QStringList lines;
    for (const QString& currency : currencies) {
        const std::array<double, 3>& sum = sums.value(currency);
        // The figures read left to right, so a minus stays in front of its number.
        const QString figures = Formatters::fixed(sum[0], 2) + QStringLiteral("  |  ") + Formatters::fixed(sum[1], 2)
            + QStringLiteral("  |  ") + Formatters::fixed(sum[2], 2);
        lines << contactDetailsText("الإجمالي") + QStringLiteral(" (") + Formatters::currencyLabel(currency)
                + QStringLiteral("):  ") + QChar(0x2066) + figures + QChar(0x2069);
    }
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
                             labelled(contactDetailsText("كود: "), contact.code),
                             labelled(contactDetailsText("هاتف: "), contact.phone),
                             labelled(contactDetailsText("جوال: "), contact.mobile),
                             labelled(contactDetailsText("بريد: "), contact.email),
                             labelled(contactDetailsText("عنوان: "), contact.address)};
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).trimmed();
}
} // namespace ledrovo::ContactDetails

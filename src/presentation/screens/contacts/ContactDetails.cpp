/*
 * Describes the columns of the statement table and the debts table. Each column pairs a header
 * with a lambda that reads its value from a row, and some add a role function that answers with a
 * colour, a font or a tool tip. The lambdas capture nothing, so a cell depends only on its row,
 * the current theme and the translation in use. Headers are translated when a column list is
 * built, whereas type labels are looked up each time a row is read.
 */
#include "presentation/screens/contacts/ContactDetails.h"

#include "gui/theme/AppTheme.h"
#include "platform/money/BookCurrency.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "providers/debts/DebtEntry.h"

#include <QCoreApplication>
#include <QFont>

namespace ledrovo::ContactDetails
{

namespace
{

// These are free functions with no tr() of their own, so the translation context is named by hand.
// It has to match the context under which the texts are stored.
QString contactDetailsText(const char* text)
{
    return QCoreApplication::translate("ContactDetails", text);
}

// Answers the text colour role and nothing else. For other roles, or without a tone, it returns an
// invalid QVariant, which leaves the view's own default in place. The theme is asked on each call,
// so no colour is stored in the columns.
QVariant contactDetailsToneColour(std::optional<Tone> tone, int role)
{
    if (role != Qt::ForegroundRole || !tone)
        return {};
    return AppTheme::current().tone(*tone).foreground;
}

// A statement amount at its currency's decimals: a plain number in pounds, another currency with its label
// ("10.00 USD", "1.125 KWD").
QString statementAmount(double amount, const QString& currency, int decimals)
{
    const QString number = Formatters::fixed(amount, decimals);
    return currency == BookCurrency::defaultCode ? number : number + QLatin1Char(' ') + currency;
}

// A money column (drawn left to right, so a minus stays in front) of a text that carries its currency.
template <typename T>
ColumnDescriptor<T> moneyText(const QString& header, std::function<QString(const T&)> textOf)
{
    // Starts as a text column because the value is a finished string with its currency, not a bare
    // number; kind and alignment are then changed so that it is laid out as money.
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
                // The description is isolated so that its direction does not move the "#" and the
                // reference. "Invoice" with the reference "a1b2" gives "Invoice  #a1b2".
                if (role == Qt::ToolTipRole)
                    return BidiText::isolate(entry.description) + QStringLiteral("  #") + entry.reference;
                return {};
            }),
        Column::text(contactDetailsText("مدين"),
                     [](const ContactStatementEntry& entry) {
                         // An entry with a debit of 150 and a credit of 0 shows an amount here and
                         // an empty cell under credit. A negative amount would be blank as well.
                         return entry.debit > 0 ? statementAmount(entry.debit, entry.currency, entry.decimals)
                                                : QString();
                     })
            .withWidthShare(2)
            .withRole(
                [](const ContactStatementEntry&, int role) { return contactDetailsToneColour(Tone::Success, role); }),
        Column::text(contactDetailsText("دائن"),
                     [](const ContactStatementEntry& entry) {
                         return entry.credit > 0 ? statementAmount(entry.credit, entry.currency, entry.decimals)
                                                 : QString();
                     })
            .withWidthShare(2)
            .withRole(
                [](const ContactStatementEntry&, int role) { return contactDetailsToneColour(Tone::Danger, role); }),
        moneyText<ContactStatementEntry>(contactDetailsText("الرصيد"),
                                         [](const ContactStatementEntry& entry) {
                                             return statementAmount(entry.balance, entry.currency, entry.decimals);
                                         })
            .withWidthShare(2)
            .withRole([](const ContactStatementEntry& entry, int role) -> QVariant {
                // The font is answered here because contactDetailsToneColour() returns nothing for
                // this role. A default QFont is the application's font, so the bold starts from
                // that and not from a font set on the table.
                if (role == Qt::FontRole) {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                // A balance of -25.5 gives the danger colour. A balance of 0 has no tone, so the
                // cell keeps the table's normal text colour.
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
                         // Only the exact text "receivable" counts as owed to the user; any other
                         // type gets the second label.
                         return row.debt.debtType == QLatin1String("receivable") ? contactDetailsText("لك")
                                                                                 : contactDetailsText("عليك");
                     }),
        Column::text(contactDetailsText("المبلغ الأصلي"),
                     [](const DebtWithContact& row) {
                         // Each debt is written in its own currency with the decimals carried by
                         // its row, so rows in different currencies can share the column.
                         return DebtEntry::amountWithCurrency(row.debt.originalAmount, row.debt.currency, row.decimals);
                     }),
        Column::text(contactDetailsText("المتبقي"),
                     [](const DebtWithContact& row) {
                         return DebtEntry::amountWithCurrency(
                             row.debt.remainingAmount, row.debt.currency, row.decimals);
                     }),
        Column::text(contactDetailsText("الحالة"),
                     [](const DebtWithContact& row) { return DebtEntry::statusLabel(row.debt.status); })
            .withRole([](const DebtWithContact& row, int role) {
                // Label and colour both come from the same status, and only the text colour of the
                // cell is affected.
                return contactDetailsToneColour(DebtEntry::statusTone(row.debt.status), role);
            }),
    };
}
} // namespace ledrovo::ContactDetails

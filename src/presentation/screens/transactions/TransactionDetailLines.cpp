/*
 * Describes the table of an entry's lines as a list of columns, each holding a function that turns
 * a DetailLine into cell text. The account columns go through accountText(), so they follow the
 * row's account state, while the amount columns read the line alone.
 */
#include "presentation/screens/transactions/TransactionDetailLines.h"

#include "platform/text/Formatters.h"

#include <QCoreApplication>

#include <functional>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<DetailLine>;

// These are free functions without a tr() of their own, so the lookup names the screen's
// translation context explicitly.
QString text(const char* source)
{
    return QCoreApplication::translate("TransactionDetailScreen", source);
}

// What an account column shows while the account loads, when it is missing and when reading it failed.
QString accountText(const DetailLine& row, const std::function<QString(const Account&)>& field)
{
    switch (row.accountState) {
    case DetailLine::AccountState::Loading:
        return QStringLiteral("…");
    case DetailLine::AccountState::Missing:
        return {};
    case DetailLine::AccountState::Failed:
        return QStringLiteral("--");
    case DetailLine::AccountState::Found:
        // The account is dereferenced only in the Found state, so whoever sets Found must also
        // fill in the account.
        return field(*row.account);
    }
    return {};
}

QString positiveAmount(double amount)
{
    return amount > 0 ? Formatters::fixed(amount, 2) : QString();
}

} // namespace

QList<ColumnDescriptor<DetailLine>> detailLineColumns()
{
    // isDebit is captured by value because the column's function runs long after this call has
    // returned.
    auto amountColumn = [](const QString& header, bool isDebit) {
        Column column = Column::text(header, [isDebit](const DetailLine& row) {
            return positiveAmount(isDebit ? row.line.debit : row.line.credit);
        });
        column.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
        return column;
    };
    return {
        Column::text(text("رقم الحساب"),
                     [](const DetailLine& row) { return accountText(row, [](const Account& a) { return a.code; }); }),
        Column::text(text("اسم الحساب"),
                     [](const DetailLine& row) {
                         // The Arabic name is optional; without it the English one is shown.
                         return accountText(row, [](const Account& a) { return a.nameAr.value_or(a.nameEn); });
                     })
            .withWidthShare(2),
        Column::text(text("البيان"), [](const DetailLine& row) { return row.line.description.value_or(QString()); })
            .withWidthShare(2),
        amountColumn(text("مدين"), true),
        amountColumn(text("دائن"), false),
    };
}

} // namespace ledrovo

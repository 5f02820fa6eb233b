/*
 * Turns stored entries into what the list shows: a look for the status, a number to display, and
 * the filtered and sorted rows. The functions keep no state and leave their input unchanged, so
 * the same entries can be filtered again for each new search text or tab.
 */
#include "presentation/screens/transactions/TransactionPresentation.h"

#include <QCoreApplication>

#include <algorithm>

namespace ledrovo::TransactionPresentation
{

namespace
{

// Free functions have no tr(), so the translation context is named here.
QString transactionPresentationText(const char* source)
{
    return QCoreApplication::translate("TransactionsScreen", source);
}

bool contains(const std::optional<QString>& field, const QString& search)
{
    return field && field->contains(search, Qt::CaseSensitive);
}

} // namespace

StatusLook statusLook(const QString& status)
{
    if (status == QLatin1String("draft"))
        return {transactionPresentationText("مسودة"), Tone::Warning, IconName::Edit};
    if (status == QLatin1String("posted"))
        return {transactionPresentationText("مرحّل"), Tone::Success, IconName::Check};
    if (status == QLatin1String("void"))
        return {transactionPresentationText("ملغي"), Tone::Danger, IconName::Close};
    return {status, Tone::Normal, IconName::Info, false};
}

QString displayNumber(const Transaction& entry)
{
    // An empty stored number counts as missing, so the id stands in for it.
    if (entry.transactionNumber && !entry.transactionNumber->isEmpty())
        return *entry.transactionNumber;
    return transactionPresentationText("قيد #") + entry.id.left(8);
}

QList<Transaction> visibleRows(const QList<Transaction>& entries, const QString& search, TransactionsTab tab)
{
    QList<Transaction> rows;
    for (const Transaction& entry : entries) {
        if (!search.isEmpty() && !contains(entry.transactionNumber, search) && !contains(entry.description, search))
            continue;
        // A void entry passes neither tab test, so it is listed under All alone.
        if (tab == TransactionsTab::Drafts && entry.status != QLatin1String("draft"))
            continue;
        if (tab == TransactionsTab::Posted && entry.status != QLatin1String("posted"))
            continue;
        rows.append(entry);
    }
    // The sort is stable: entries of the same date keep the order in which they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const Transaction& left, const Transaction& right) {
        return left.transactionDate > right.transactionDate;
    });
    return rows;
}

} // namespace ledrovo::TransactionPresentation

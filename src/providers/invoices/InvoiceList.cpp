/*
 * Decides which invoices a list shows and how their statuses, totals, names and dates read. A
 * filter is applied in one of two ways: to rows already in memory, through matches, or as a query
 * built by queryOf. The totals arrive as maps by currency and leave as text with one line per
 * currency, so amounts of different currencies are never added together. Chips, tones and the
 * status filter go by the repository's shown status rather than the stored one, which keeps a
 * row's chip in step with the filter that found it.
 */
#include "providers/invoices/InvoiceList.h"

#include "data/repositories/InvoiceRepository.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/Money.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace ledrovo::InvoiceList
{

namespace
{

QString invoiceListText(const char* text)
{
    return QCoreApplication::translate("InvoiceList", text);
}

} // namespace

bool isSales(const Invoice& invoice)
{
    return InvoiceRepository::isSalesType(invoice.invoiceType);
}

// The tests are joined by "and", the cheap ones first. With usesSearch false the search text is
// ignored, for rows whose search was already done elsewhere or is not wanted.
bool matches(const InvoiceWithDetails& row, const Filter& filter, bool usesSearch)
{
    const Invoice& invoice = row.invoice;
    if (filter.kind == Kind::sales && !isSales(invoice))
        return false;
    if (filter.kind == Kind::purchases && invoice.invoiceType != InvoiceRepository::purchaseType)
        return false;
    if (filter.status != QLatin1String("all") && InvoiceRepository::shownStatus(invoice) != filter.status)
        return false;
    if (!usesSearch || filter.searchText.isEmpty())
        return true;
    // Case counts in both comparisons, and a row without a contact can match by its number alone.
    return invoice.invoiceNumber.contains(filter.searchText, Qt::CaseSensitive)
        || (row.contact && row.contact->name.contains(filter.searchText, Qt::CaseSensitive));
}

QList<InvoiceWithDetails> filter(const QList<InvoiceWithDetails>& rows, const Filter& filter, bool usesSearch)
{
    QList<InvoiceWithDetails> kept;
    for (const InvoiceWithDetails& row : rows) {
        if (matches(row, filter, usesSearch))
            kept.append(row);
    }
    return kept;
}

QCoro::Task<QList<InvoiceWithDetails>> filterOnWorker(QList<InvoiceWithDetails> rows, Filter filter, bool usesSearch)
{
    // The rows and the filter are moved into the lambda, so the worker owns what it reads and
    // shares no reference with the caller or with this coroutine's frame.
    QFuture<QList<InvoiceWithDetails>> running
        = QtConcurrent::run([rows = std::move(rows), filter = std::move(filter), usesSearch] {
              // The qualification is needed: the parameter named filter hides the function of that
              // name here.
              return InvoiceList::filter(rows, filter, usesSearch);
          });
    co_return co_await running;
}

// Built once on the first call, so the returned reference stays valid. A status added here also
// needs its text in statusFilterText, or its raw code is shown.
const QStringList& statusFilters()
{
    static const QStringList statuses {QStringLiteral("all"),
                                       QStringLiteral("draft"),
                                       QStringLiteral("unpaid"),
                                       QStringLiteral("pending"),
                                       QStringLiteral("partial"),
                                       QStringLiteral("paid"),
                                       QStringLiteral("cancelled")};
    return statuses;
}

QString statusFilterText(const QString& status)
{
    if (status == QLatin1String("all"))
        return invoiceListText("الكل");
    if (status == QLatin1String("draft"))
        return invoiceListText("مسودة");
    if (status == QLatin1String("unpaid"))
        return invoiceListText("غير مدفوعة");
    if (status == QLatin1String("pending"))
        return invoiceListText("معلقة");
    if (status == QLatin1String("partial"))
        return invoiceListText("مدفوعة جزئياً");
    if (status == QLatin1String("paid"))
        return invoiceListText("مدفوعة");
    if (status == QLatin1String("cancelled"))
        return invoiceListText("ملغاة");
    // An unknown status is shown as it is stored rather than hidden.
    return status;
}

QString statusChipText(const QString& status)
{
    // A chip has a shorter word for a partly paid invoice than the filter; the other statuses
    // share the filter's text. "all" is a filter choice and no invoice status, so it comes back
    // untranslated.
    if (status == QLatin1String("partial"))
        return invoiceListText("جزئي");
    return status == QLatin1String("all") ? status : statusFilterText(status);
}

QString statusChipText(const Invoice& invoice)
{
    return statusChipText(InvoiceRepository::shownStatus(invoice));
}

Tone statusTone(const Invoice& invoice)
{
    return statusTone(InvoiceRepository::shownStatus(invoice));
}

Tone statusTone(const QString& status)
{
    if (status == QLatin1String("partial") || status == QLatin1String("unpaid"))
        return Tone::Warning;
    if (status == QLatin1String("paid"))
        return Tone::Success;
    if (status == QLatin1String("cancelled"))
        return Tone::Danger;
    // Draft, pending and unknown statuses end up here.
    return Tone::Normal;
}

namespace
{

const QString pounds = QString(BookCurrency::defaultCode);

// Pounds first, then the other currencies by code, each at its decimals; amounts that round to nothing are left out.
QStringList
linesOf(const QMap<QString, double>& byCurrency, const QMap<QString, int>& decimals, const QString& prefix = {})
{
    QStringList lines;
    QStringList codes = byCurrency.keys();
    // The map's keys arrive sorted, and a stable partition keeps that order within both groups:
    // EUR, pounds, USD becomes pounds, EUR, USD. A plain partition could shuffle the rest.
    std::stable_partition(codes.begin(), codes.end(), [](const QString& code) { return code == pounds; });
    for (const QString& code : codes) {
        const double amount = byCurrency.value(code);
        const int places = decimals.value(code, Money::defaultDecimals);
        // Tested at the currency's own places: 0.004 counts as nothing at two decimals but gets a
        // line at three.
        if (!Money::isZero(amount, places))
            lines << prefix + wholeAmount(amount, code, places);
    }
    return lines;
}

// With no line left the text is zero pounds, so a total is never blank.
QString orNothing(const QStringList& lines)
{
    return lines.isEmpty() ? wholePounds(0.0) : lines.join(QLatin1Char('\n'));
}

} // namespace

// The outstanding text lists what is owed to us first, then what we owe, without netting them:
// 1200 pounds due to us and 500 pounds due from us stay two lines, told apart by their prefixes.
ShownTotals shownTotals(const InvoiceListTotals& totals)
{
    const QStringList owedToUs
        = linesOf(totals.outstandingByCurrency(InvoiceKindFilter::Sales), totals.decimals, invoiceListText("لك: "));
    const QStringList owedByUs = linesOf(
        totals.outstandingByCurrency(InvoiceKindFilter::Purchases), totals.decimals, invoiceListText("عليك: "));
    return ShownTotals {
        .sales = orNothing(linesOf(totals.totalByCurrency(InvoiceKindFilter::Sales), totals.decimals)),
        .purchases = orNothing(linesOf(totals.totalByCurrency(InvoiceKindFilter::Purchases), totals.decimals)),
        .outstanding = orNothing(owedToUs + owedByUs),
    };
}

// The query counterpart of matches. When the filter names neither sales nor purchases, or its
// status is "all", that field keeps the query's default. The search text is always passed on.
InvoiceListQuery queryOf(const QString& tenantId, const Filter& filter)
{
    InvoiceListQuery query {.tenantId = tenantId, .search = filter.searchText};
    if (filter.kind == Kind::sales)
        query.kind = InvoiceKindFilter::Sales;
    else if (filter.kind == Kind::purchases)
        query.kind = InvoiceKindFilter::Purchases;
    if (filter.status != QLatin1String("all"))
        query.status = filter.status;
    return query;
}

QString contactName(const InvoiceWithDetails& row)
{
    if (!row.contact)
        return invoiceListText("بدون عميل");
    const std::optional<QString>& nameAr = row.contact->nameAr;
    // An Arabic name that is present but empty counts as missing, so the row falls back to the
    // plain name.
    return nameAr && !nameAr->isEmpty() ? *nameAr : row.contact->name;
}

QString amountWithCurrency(double amount, const QString& currency, int decimals)
{
    // Pounds keep their decimals here, unlike in wholeAmount.
    return Formatters::money(amount, currency, decimals);
}

QString wholePounds(double amount)
{
    // Rounds halves away from zero before formatting: 1250.5 becomes 1251 and -1250.5 becomes
    // -1251.
    return Formatters::fixed(std::round(amount), 0) + invoiceListText(" ج.س");
}

QString wholeAmount(double amount, const QString& currency, int decimals)
{
    // An empty currency is taken as pounds, and this branch ignores the decimals: 1250.75 shows as
    // 1251, while another currency keeps its places.
    if (currency.isEmpty() || currency == pounds)
        return wholePounds(amount);
    return Formatters::money(amount, currency, decimals);
}

QString shownDate(const QDateTime& moment)
{
    return Formatters::dateTime(moment, QStringLiteral("yyyy/MM/dd"));
}

} // namespace ledrovo::InvoiceList

#pragma once

// The rules of the invoices list: which invoices a kind, a status and a search text keep, and the words and
// tones of a status. The filtering of a large book runs on a worker thread.
//
//     const QList<InvoiceWithDetails> shown = co_await InvoiceList::filterOnWorker(delivered, filter);

#include "data/repositories/InvoiceListReader.h"
#include "data/repositories/InvoiceStats.h"
#include "data/repositories/InvoiceWithDetails.h"
#include "gui/ui/Tone.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace ledrovo
{

namespace InvoiceList
{

// The kind positions shared by the mobile tabs and the desktop chips.
enum class Kind
{
    all = 0,
    sales = 1,
    purchases = 2,
};

// What the user narrowed the list to; the search text acts on desktop only.
struct Filter
{
    Kind kind = Kind::all;
    QString status = QStringLiteral("all");
    QString searchText {};

    bool operator==(const Filter&) const = default;
};

// "sales" and the older "sale" are sales invoices; every other type shows as a purchase.
bool isSales(const Invoice& invoice);
// Purchases keep only the type "purchase". The search is a plain, case-sensitive piece of the number or of
// the contact's name.
bool matches(const InvoiceWithDetails& row, const Filter& filter, bool usesSearch);
// The rows keep their order (newest invoice date first).
QList<InvoiceWithDetails> filter(const QList<InvoiceWithDetails>& rows, const Filter& filter, bool usesSearch);
QCoro::Task<QList<InvoiceWithDetails>> filterOnWorker(QList<InvoiceWithDetails> rows, Filter filter, bool usesSearch);

// "all", then the shown statuses (InvoiceRepository::shownStatus) in the order the filter menus offer them.
const QStringList& statusFilters();
// The filter's words ("مدفوعة جزئياً"); an unknown status is shown as it is stored.
QString statusFilterText(const QString& status);
// The chip's shorter words ("جزئي").
QString statusChipText(const QString& status);
Tone statusTone(const QString& status);
// The chip and tone of what the invoice is (InvoiceRepository::shownStatus): "غير مدفوعة" for a posted invoice
// with nothing paid, though it is stored as a draft.
QString statusChipText(const Invoice& invoice);
Tone statusTone(const Invoice& invoice);

// The three figures of the invoice totals, each one line per currency (pounds first, then by code), never added
// across currencies: sales, purchases, and what is unpaid, owed to the business ("لك: ") apart from what it owes
// ("عليك: "). Pounds are rounded to a whole number, other currencies keep their own decimals; "0 ج.س" when empty.
struct ShownTotals
{
    QString sales {};
    QString purchases {};
    QString outstanding {};

    bool operator==(const ShownTotals&) const = default;
};
ShownTotals shownTotals(const InvoiceListTotals& totals);
// The paged read of what the user narrowed the list to.
InvoiceListQuery queryOf(const QString& tenantId, const Filter& filter);
QString contactName(const InvoiceWithDetails& row); // the Arabic name when there is one; "بدون عميل" without a contact
// The amount at its currency's decimals with the currency's label: "103.50 ج.س", "103.500 KWD".
QString amountWithCurrency(double amount, const QString& currency, int decimals);
// An amount rounded to a whole number, then " ج.س".
QString wholePounds(double amount);
// Pounds as wholePounds writes them, another currency with its decimals and its label: "10.50 USD", "10.500 KWD".
QString wholeAmount(double amount, const QString& currency, int decimals);
QString shownDate(const QDateTime& moment); // yyyy/MM/dd

} // namespace InvoiceList

} // namespace ledrovo

/*
 * Supplies the contacts list with its tab rules, search test, row wording and counts, as free
 * functions that keep no state. A tab index is read the same way throughout: 1 is customers, 2 is
 * vendors, and another number, even a negative one, means the whole list. That mapping is written
 * out separately in typeOfTab(), tabName(), queryOf() and countOfTab(), so a new tab has to be
 * added to each of them. Balances are worded per currency and never summed across currencies.
 */
#include "providers/contacts/ContactFilter.h"

#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"

#include <QCoreApplication>

namespace ledrovo::ContactFilter
{

namespace
{

QString contactFilterText(const char* text)
{
    return QCoreApplication::translate("ContactFilter", text);
}

// The caller must pass the search text already lower-cased, since only the field is lowered here.
// An absent field matches nothing.
bool holds(const std::optional<QString>& field, const QString& lowered, bool lowerField)
{
    return field && (lowerField ? field->toLower() : *field).contains(lowered);
}

} // namespace

std::optional<QString> typeOfTab(int tabIndex)
{
    if (tabIndex == 1)
        return QStringLiteral("customer");
    if (tabIndex == 2)
        return QStringLiteral("vendor");
    return std::nullopt;
}

QString tabName(int tabIndex)
{
    if (tabIndex == 1)
        return contactFilterText("عملاء");
    if (tabIndex == 2)
        return contactFilterText("موردين");
    return contactFilterText("الكل");
}

bool matches(const Contact& contact, const QString& search)
{
    if (search.isEmpty())
        return true;
    const QString lowered = search.toLower();
    // Each field is tested on its own, so a search that runs from the name into the phone number
    // finds nothing.
    return contact.name.toLower().contains(lowered) || holds(contact.nameAr, lowered, true)
        || holds(contact.code, lowered, true) || holds(contact.phone, lowered, false)
        || holds(contact.mobile, lowered, false) || holds(contact.email, lowered, true);
}

QString typeLabel(const QString& contactType)
{
    if (contactType == QLatin1String("customer"))
        return contactFilterText("عميل");
    if (contactType == QLatin1String("vendor"))
        return contactFilterText("مورد");
    if (contactType == QLatin1String("both"))
        return contactFilterText("عميل ومورد");
    return contactType;
}

Tone typeTone(const QString& contactType)
{
    if (contactType == QLatin1String("customer"))
        return Tone::Success;
    if (contactType == QLatin1String("vendor"))
        return Tone::Warning;
    // "both" ends here along with unknown types, although typeLabel() has a word of its own for
    // it.
    return Tone::Normal;
}

std::optional<QString> phoneOf(const Contact& contact)
{
    // A phone stored as empty text counts as missing, so phone "" with mobile "0912" gives the
    // mobile.
    if (contact.phone && !contact.phone->isEmpty())
        return BidiText::leftToRight(*contact.phone);
    if (contact.mobile && !contact.mobile->isEmpty())
        return BidiText::leftToRight(*contact.mobile);
    return std::nullopt;
}

QString balanceLine(const ContactWithBalance& contact)
{
    QStringList lines;
    for (const CurrencyBalance& balance : contact.byCurrency) {
        // The word in front carries the sign, so a negative net is negated before it is formatted.
        // Nets of 200, 0 and -10 give two parts, one of each wording.
        const double net = balance.net();
        if (net > 0)
            lines << contactFilterText("له: ") + Formatters::money(net, balance.currency, balance.decimals);
        else if (net < 0)
            lines << contactFilterText("عليه: ") + Formatters::money(-net, balance.currency, balance.decimals);
    }
    return lines.join(QStringLiteral(" · "));
}

namespace
{

// Reads one side of each balance without netting it against the other: a currency with 50
// receivable and 20 payable shows 50 in one text and 20 in the other. The dash appears only when
// no currency has an amount above zero.
QString sideText(const ContactWithBalance& contact, bool isReceivable)
{
    QStringList amounts;
    for (const CurrencyBalance& balance : contact.byCurrency) {
        const double amount = isReceivable ? balance.receivable : balance.payable;
        if (amount > 0)
            amounts << Formatters::money(amount, balance.currency, balance.decimals);
    }
    return amounts.isEmpty() ? QStringLiteral("-") : amounts.join(QStringLiteral(" · "));
}

} // namespace

QString receivableText(const ContactWithBalance& contact)
{
    return sideText(contact, true);
}

QString payableText(const ContactWithBalance& contact)
{
    return sideText(contact, false);
}

ContactListQuery queryOf(const QString& tenantId, int tabIndex, const QString& search)
{
    // contactType stays unset for the tab of every contact, so the query then names no type.
    ContactListQuery query {.tenantId = tenantId, .isActive = true, .search = search};
    if (tabIndex == 1)
        query.contactType = ContactType::Customer;
    else if (tabIndex == 2)
        query.contactType = ContactType::Vendor;
    return query;
}

qint64 countOfTab(const ContactCounts& counts, int tabIndex)
{
    if (tabIndex == 1)
        return counts.active.customers;
    if (tabIndex == 2)
        return counts.active.vendors;
    return counts.active.total;
}

// The reader and the tenant id are taken by value, so the coroutine holds its own copies while it
// is suspended. The second read is started only after the first has finished.
QCoro::Task<ContactCounts> readCounts(std::shared_ptr<ContactListReader> reader, QString tenantId)
{
    ContactCounts counts;
    QCoro::Task<ContactStats> all = reader->counts(ContactListQuery {.tenantId = tenantId});
    counts.all = co_await all;
    // Differs from the first query by isActive alone; countOfTab() takes its figures from this
    // result.
    QCoro::Task<ContactStats> active = reader->counts(ContactListQuery {.tenantId = tenantId, .isActive = true});
    counts.active = co_await active;
    co_return counts;
}

} // namespace ledrovo::ContactFilter

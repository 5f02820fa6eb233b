#pragma once

// How the contacts list narrows and words its rows, apart from any widget: the type of each tab, the search
// match, the type's word and tone, and the balance line.
//
//     feed->setQuery(ContactFilter::queryOf(tenantId, tabIndex, searchText));

#include "data/repositories/ContactListReader.h"
#include "data/repositories/ContactWithBalance.h"
#include "gui/ui/Tone.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ledrovo::ContactFilter
{

// Tab 0 lists every contact, tab 1 customers, tab 2 vendors ("both" is in either); none asks for every contact.
std::optional<QString> typeOfTab(int tabIndex);
// "الكل", "عملاء" or "موردين".
QString tabName(int tabIndex);

// The search text, lower-cased, in the name, Arabic name, code or e-mail lower-cased, or in the phone or mobile
// as stored. The text is used as typed (not trimmed); an empty one matches every contact.
bool matches(const Contact& contact, const QString& search);

// "عميل", "مورد", "عميل ومورد", or the stored word itself.
QString typeLabel(const QString& contactType);
Tone typeTone(const QString& contactType);

// The phone, else the mobile, as it reads: left to right, in an isolate; std::nullopt when there is neither.
std::optional<QString> phoneOf(const Contact& contact);
// Per currency, "له: 200.00 ج.س" when the contact owes on balance, "عليه: 10.00 USD" when it is owed, joined
// by " · "; a currency that comes out even is left out; empty when every currency is even.
QString balanceLine(const ContactWithBalance& contact);
// The receivable or the payable of every currency with something open: "1234.50 ج.س · 10.00 USD"; "-" for none.
QString receivableText(const ContactWithBalance& contact);
QString payableText(const ContactWithBalance& contact);

// The counts the contacts screen shows: the cards count every contact, the status bar the active contacts of a tab.
struct ContactCounts
{
    ContactStats all {};
    ContactStats active {};

    bool operator==(const ContactCounts&) const = default;
};

// The page read of a tab's active contacts that match the search.
ContactListQuery queryOf(const QString& tenantId, int tabIndex, const QString& search);
// The active contacts of the tab, whatever the search.
qint64 countOfTab(const ContactCounts& counts, int tabIndex);
// Two grouped reads on the database worker.
QCoro::Task<ContactCounts> readCounts(std::shared_ptr<ContactListReader> reader, QString tenantId);

} // namespace ledrovo::ContactFilter

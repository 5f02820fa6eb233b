#pragma once

// How the contacts list narrows and words its rows, apart from any widget: the type of each tab, the search
// match, the type's word and tone, and the balance line.
//
//     const QList<ContactWithBalance> shown = ContactFilter::matching(rows, searchText);

#include "data/repositories/ContactWithBalance.h"
#include "platform/ui/Tone.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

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
QList<ContactWithBalance> matching(const QList<ContactWithBalance>& contacts, const QString& search);
// The same on a worker thread, so a long list does not hold the window while the user types.
QCoro::Task<QList<ContactWithBalance>> matchingOnWorker(QList<ContactWithBalance> contacts, QString search);

// "عميل", "مورد", "عميل ومورد", or the stored word itself.
QString typeLabel(const QString& contactType);
Tone typeTone(const QString& contactType);

// The phone, else the mobile, else "-".
QString phoneOf(const Contact& contact);
// "له: 200.00 ج.س" when the contact is owed on balance, "عليه: 200.00 ج.س" when it owes, empty when even.
QString balanceLine(const ContactWithBalance& contact);
// 1234.5 → "1234.50 ج.س"; "-" for 0 or less.
QString positiveAmount(double amount);

} // namespace ledrovo::ContactFilter

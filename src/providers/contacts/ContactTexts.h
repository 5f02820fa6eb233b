#pragma once

// The words of a contact's page that are no widget: the statement's totals and the details copied to the
// clipboard.

#include "data/database/tables/Contacts.h"
#include "data/repositories/ContactStatementEntry.h"
#include "gui/ui/Tone.h"

#include <QList>
#include <QString>

namespace ledrovo::ContactTexts
{

// The statement's totals: one line per currency, pounds first (amounts of different currencies are never added),
// with the debits, the credits and the last balance; in the success tone when one currency ends above zero, the
// danger tone below it.
struct StatementTotals
{
    QString text;
    Tone tone = Tone::Normal;
};
StatementTotals statementTotals(const QList<ContactStatementEntry>& rows);

// The name, then "كود: ", "هاتف: ", "جوال: ", "بريد: " and "عنوان: " lines, a missing value leaving its line
// empty; the whole trimmed.
QString shareText(const Contact& contact);

} // namespace ledrovo::ContactTexts

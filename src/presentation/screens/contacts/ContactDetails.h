#pragma once

// The pieces of a contact's page that read rows, apart from the page: the statement's columns with its
// running balance, the contact's debts, the information rows, and the text copied to the clipboard.

#include "data/repositories/ContactStatementEntry.h"
#include "data/repositories/ContactWithBalance.h"
#include "data/repositories/DebtWithContact.h"
#include "kit/ColumnDescriptor.h"

#include <QList>
#include <QString>

class QWidget;

namespace ledrovo::ContactDetails
{

// Date, description with its reference, debit (blank unless above 0, in the success tone), credit (blank
// unless above 0, in the danger tone) and the running balance in bold, coloured by its sign.
QList<ColumnDescriptor<ContactStatementEntry>> statementColumns();
// Date, type, original and remaining amount, status.
QList<ColumnDescriptor<DebtWithContact>> debtColumns();

// The name, then "كود: ", "هاتف: ", "جوال: ", "بريد: " and "عنوان: " lines, a missing value leaving its line
// empty; the whole trimmed.
QString shareText(const Contact& contact);

// The panel of a contact's balances and details; the narrow layout's one (`compact`) leads with one balance.
QWidget* infoPanel(const ContactWithBalance& contact, bool compact);

} // namespace ledrovo::ContactDetails

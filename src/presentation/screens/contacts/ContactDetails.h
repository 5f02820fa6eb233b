#pragma once

// The pieces of a contact's page that read rows, apart from the page: the statement's columns with its
// running balance, the contact's debts and the tone of a balance.

#include "data/repositories/ContactStatementEntry.h"
#include "data/repositories/ContactWithBalance.h"
#include "data/repositories/DebtWithContact.h"
#include "gui/ui/Tone.h"
#include "kit/ColumnDescriptor.h"

#include <QList>
#include <QString>

#include <optional>

namespace ledrovo::ContactDetails
{

// Date, description with its reference, debit (blank unless above 0, in the success tone), credit (blank
// unless above 0, in the danger tone) and the running balance in bold, coloured by its sign.
QList<ColumnDescriptor<ContactStatementEntry>> statementColumns();
// Date, type, original and remaining amount, status.
QList<ColumnDescriptor<DebtWithContact>> debtColumns();

// The tone of a balance: success above zero (owed to us), danger below it, none when it comes out even.
std::optional<Tone> signTone(double amount);

} // namespace ledrovo::ContactDetails

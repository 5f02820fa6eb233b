#pragma once

// How journal entries read on the accounting screens: the status word with its tone and icon, the number shown
// for an entry, and the rows the desktop list keeps for a search text and a tab.

#include "data/database/tables/Transactions.h"
#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QList>
#include <QString>

namespace ledrovo
{

struct StatusLook
{
    QString text;
    Tone tone;
    IconName icon;
    // False for a stored value the program has no word for: it is shown grey rather than in a tone.
    bool isKnown = true;
};

enum class TransactionsTab
{
    All,
    Drafts,
    Posted,
    Count,
};

namespace TransactionPresentation
{

// "draft", "posted" and "void" have their words; any other stored value is shown as it stands.
StatusLook statusLook(const QString& status);
// The entry's number, else "قيد #" and the first 8 characters of its id.
QString displayNumber(const Transaction& entry);
// Keeps the entries whose number or description contains `search` (case-sensitive; empty keeps all) and whose
// status belongs to the tab, newest first.
QList<Transaction> visibleRows(const QList<Transaction>& entries, const QString& search, TransactionsTab tab);

} // namespace TransactionPresentation

} // namespace ledrovo

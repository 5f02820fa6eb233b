#pragma once

// Every book makes the accounts it posts invoices to under fixed codes the first time it needs them. Two
// installations of one business that did so before either synced hold the same account under two ids, and the
// server keeps the one that reached it first. The other installation's account then gives way: the server's row
// takes its place, and everything here that named the local id (entry lines, sub-accounts, the accounts of
// contacts, products, stock items and invoice lines, and the queued changes that carry it) names the server's id.
// Its own queued create goes, as the server already has the account. All of it is one database transaction.
//
//     if (AccountAdoption::canGiveWay(*local))
//         AccountAdoption::replaceLocalAccount(executor, local->id, serverRow);

#include "data/database/tables/Accounts.h"
#include "data/database/tables/Journals.h"

class QString;

namespace ledrovo
{

namespace sql
{
class Executor;
}

namespace AccountAdoption
{

// True for an account the server has never confirmed (made here, not yet taken by the server).
bool canGiveWay(const Account& local);
// Replaces the local account by the server's row, which has another id and the same tenant and code. Runs inside
// the caller's transaction (a savepoint of it).
void replaceLocalAccount(sql::Executor& executor, const QString& localId, const AccountsCompanion& serverRow);

// The same for a journal made under one code on two installations (the sales journal of invoices): the
// entries name the server's journal. A journal the server never confirmed has no server version.
bool canGiveWay(const Journal& local);
void replaceLocalJournal(sql::Executor& executor, const QString& localId, const JournalsCompanion& serverRow);

} // namespace AccountAdoption

} // namespace ledrovo

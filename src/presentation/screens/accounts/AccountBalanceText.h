#pragma once

// How an account's balance reads in the chart of accounts: two decimals without grouping, bold, red when
// negative; "..." while it loads and "--" when it cannot be read.

#include "core/widgets/ColumnDescriptor.h"
#include "data/database/tables/Accounts.h"
#include "platform/state/AsyncValue.h"

class QFont;

namespace ledrovo
{

namespace AccountBalanceText
{

QString text(const AsyncValue<double>& balance);
// The application's font in a fixed-width face (codes and balances).
QFont monospaceFont();
// The danger colour for a negative balance, else no colour (the text colour).
QVariant foreground(const AsyncValue<double>& balance);

ColumnDescriptor<Account> column(const QString& header, std::function<AsyncValue<double>(const Account&)> balanceOf);
// A balance cell of a tree or list: its text, bold fixed-width face, trailing alignment and colour.
QVariant cellData(const AsyncValue<double>& balance, int role);

} // namespace AccountBalanceText

} // namespace ledrovo

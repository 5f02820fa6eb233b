#pragma once

// How an account's balance reads in the chart of accounts: two decimals without grouping, bold, red when
// negative; "..." while it loads and "--" when it cannot be read.

#include "data/database/tables/Accounts.h"
#include "kit/ColumnDescriptor.h"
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

// A balance cell of a tree or list: its text, bold fixed-width face, trailing alignment and colour.
QVariant cellData(const AsyncValue<double>& balance, int role);

// The balance column of a table whose rows carry their balance: sorted and totalled by the amount, drawn as cellData.
template <typename Row>
ColumnDescriptor<Row> column(const QString& header, std::function<AsyncValue<double>(const Row&)> balanceOf)
{
    ColumnDescriptor<Row> balanceColumn = ColumnDescriptor<Row>::money(header, {});
    balanceColumn.value = [balanceOf](const Row& row) {
        const AsyncValue<double> balance = balanceOf(row);
        const double* amount = balance.valueOrNull();
        return amount ? QVariant(*amount) : QVariant(text(balance));
    };
    balanceColumn.format = [](const QVariant& raw) {
        return raw.typeId() == QMetaType::Double ? Formatters::fixed(raw.toDouble(), 2) : raw.toString();
    };
    return balanceColumn.withRole([balanceOf](const Row& row, int role) -> QVariant {
        return role == Qt::ForegroundRole || role == Qt::FontRole ? cellData(balanceOf(row), role) : QVariant();
    });
}

} // namespace AccountBalanceText

} // namespace ledrovo

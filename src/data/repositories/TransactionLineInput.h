#pragma once

#include <QString>

#include <optional>

namespace ledrovo
{

// One line of a new journal entry: one account and one side (the other side 0).
struct TransactionLineInput
{
    QString accountId {};
    double debit = 0.0;
    double credit = 0.0;
    std::optional<QString> description {};

    bool operator==(const TransactionLineInput&) const = default;
};

} // namespace ledrovo

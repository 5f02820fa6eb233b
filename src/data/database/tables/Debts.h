#pragma once

// Debts receivable and payable between the business and its contacts.

#include "data/database/tables/SyncColumns.h"
#include "platform/money/BookCurrency.h"
#include "platform/sql/TableDeclaration.h"

#include <optional>

namespace ledrovo
{

// The stored debt_type words: "receivable" (the contact owes the business), "payable" (the business
// owes the contact).
enum class DebtType
{
    Receivable,
    Payable,
};

inline QString debtTypeText(DebtType type)
{
    return type == DebtType::Receivable ? QStringLiteral("receivable") : QStringLiteral("payable");
}

inline std::optional<DebtType> debtTypeFromText(const QString& text)
{
    for (DebtType type : {DebtType::Receivable, DebtType::Payable}) {
        if (debtTypeText(type) == text)
            return type;
    }
    return std::nullopt;
}

// The stored status words. Rows from the server may also carry "cancelled" or other words.
enum class DebtStatus
{
    Open,
    Partial,
    Paid,
};

inline QString debtStatusText(DebtStatus status)
{
    switch (status) {
    case DebtStatus::Open:
        return QStringLiteral("open");
    case DebtStatus::Partial:
        return QStringLiteral("partial");
    case DebtStatus::Paid:
        return QStringLiteral("paid");
    }
    return {};
}

// Only "open" and "partial" debts are still owed: balances and totals sum the remaining amounts of
// live debts that this condition keeps, and of no other.
inline QString stillOwedDebtCondition()
{
    return QStringLiteral("debts.status IN ('open', 'partial') AND debts.deleted_at IS NULL");
}

// clang-format off
#define LEDROVO_DEBTS_COLUMNS(COLUMN)                                                           \
    COLUMN(QString,                  id,              "id",               maxLength(36))        \
    COLUMN(QString,                  tenantId,        "tenant_id",        maxLength(36))        \
    COLUMN(QString,                  contactId,       "contact_id",       maxLength(36).references(QStringLiteral("contacts"))) \
    COLUMN(QString,                  debtType,        "debt_type",        maxLength(20))        \
    COLUMN(double,                   originalAmount,  "original_amount",  plain())              \
    COLUMN(double,                   remainingAmount, "remaining_amount", plain())              \
    COLUMN(QString,                  currency,        "currency",         maxLength(3).withDefault(QString(BookCurrency::defaultCode))) \
    COLUMN(std::optional<QString>,   description,     "description",      plain())              \
    COLUMN(std::optional<QDateTime>, dueDate,         "due_date",         plain())              \
    COLUMN(QDateTime,                debtDate,        "debt_date",        plain())              \
    COLUMN(QString,                  status,          "status",           maxLength(20).withDefault(QStringLiteral("open"))) \
    COLUMN(std::optional<QString>,   transactionId,   "transaction_id",   maxLength(36))        \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Debt, DebtsCompanion, DebtsTable, "debts", LEDROVO_DEBTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Debt::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo

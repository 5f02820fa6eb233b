#pragma once

// The five account classes (asset, liability, equity, revenue, expense), shared by all tenants.

#include "platform/sql/TableDeclaration.h"

#include <array>
#include <optional>

namespace ledrovo
{

// The five account classes as account_types.code stores them.
enum class AccountTypeCode
{
    Asset,
    Liability,
    Equity,
    Revenue,
    Expense,
};

inline constexpr std::array<AccountTypeCode, 5> allAccountTypeCodes {AccountTypeCode::Asset,
                                                                     AccountTypeCode::Liability,
                                                                     AccountTypeCode::Equity,
                                                                     AccountTypeCode::Revenue,
                                                                     AccountTypeCode::Expense};

// "asset", "liability", "equity", "revenue", "expense".
inline QString accountTypeCodeText(AccountTypeCode code)
{
    switch (code) {
    case AccountTypeCode::Asset:
        return QStringLiteral("asset");
    case AccountTypeCode::Liability:
        return QStringLiteral("liability");
    case AccountTypeCode::Equity:
        return QStringLiteral("equity");
    case AccountTypeCode::Revenue:
        return QStringLiteral("revenue");
    case AccountTypeCode::Expense:
        return QStringLiteral("expense");
    }
    return {};
}

inline std::optional<AccountTypeCode> accountTypeCodeFromText(const QString& text)
{
    for (const AccountTypeCode code : allAccountTypeCodes) {
        if (text == accountTypeCodeText(code))
            return code;
    }
    return std::nullopt;
}

// The side on which an account's balance normally lies, as account_types.normal_balance stores it. Which side
// counts as positive is decided in one place: LedgerSums::balanceOnNormalSide.
enum class BalanceSide
{
    Debit,
    Credit,
};

// "debit", "credit".
inline QString balanceSideText(BalanceSide side)
{
    return side == BalanceSide::Debit ? QStringLiteral("debit") : QStringLiteral("credit");
}

// None for a missing type or a text the program does not write.
inline std::optional<BalanceSide> balanceSideFromText(const std::optional<QString>& text)
{
    if (text == balanceSideText(BalanceSide::Debit))
        return BalanceSide::Debit;
    if (text == balanceSideText(BalanceSide::Credit))
        return BalanceSide::Credit;
    return std::nullopt;
}

// clang-format off
#define LEDROVO_ACCOUNT_TYPES_COLUMNS(COLUMN)                                                   \
    COLUMN(qint64,  id,            "id",             autoIncrement())                           \
    COLUMN(QString, code,          "code",           maxLength(20))                             \
    COLUMN(QString, nameEn,        "name_en",        maxLength(50))                             \
    COLUMN(QString, nameAr,        "name_ar",        maxLength(50))                             \
    COLUMN(QString, normalBalance, "normal_balance", maxLength(10))                             \
    COLUMN(qint64,  displayOrder,  "display_order",  withDefault(0))
// clang-format on

LEDROVO_SQL_TABLE(
    AccountType, AccountTypesCompanion, AccountTypesTable, "account_types", LEDROVO_ACCOUNT_TYPES_COLUMNS, NO_ROWID)

inline sql::TableKeys AccountType::keys()
{
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo

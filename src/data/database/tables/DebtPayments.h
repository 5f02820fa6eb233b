/*
 * Declares the payment table, where a row belongs to one debt through the required debt_id. There
 * is no tenant column here, so the tenant of a payment is found through its debt. The method
 * defaults to "cash"; amount and payment_date have no default. The transaction_id is optional, so
 * a payment can be stored without one.
 */
#pragma once

// Payments made against a debt.

#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_DEBT_PAYMENTS_COLUMNS(COLUMN)                                                   \
    COLUMN(QString,                  id,            "id",             maxLength(36))            \
    COLUMN(QString,                  debtId,        "debt_id",        maxLength(36).references(QStringLiteral("debts"))) \
    COLUMN(double,                   amount,        "amount",         plain())                  \
    COLUMN(QString,                  paymentMethod, "payment_method", maxLength(20).withDefault(QStringLiteral("cash"))) \
    COLUMN(std::optional<QString>,   notes,         "notes",          plain())                  \
    COLUMN(QDateTime,                paymentDate,   "payment_date",   plain())                  \
    COLUMN(std::optional<QString>,   transactionId, "transaction_id", maxLength(36))            \
    COLUMN(QDateTime,                createdAt,     "created_at",     plain())                  \
    COLUMN(std::optional<QDateTime>, deletedAt,     "deleted_at",     plain())                  \
    COLUMN(qint64,                   version,       "version",        withDefault(1))           \
    COLUMN(bool,                     isSynced,      "is_synced",      withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(
    DebtPayment, DebtPaymentsCompanion, DebtPaymentsTable, "debt_payments", LEDROVO_DEBT_PAYMENTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys DebtPayment::keys()
{
    // No unique set covers debt_id, which lets one debt take several payments, even two of equal
    // amount on the same date.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo

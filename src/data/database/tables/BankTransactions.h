/*
 * Declares the bank transfer table from a single column list that LEDROVO_SQL_TABLE receives, with
 * the keys given by BankTransaction::keys. Both invoice_id and debt_id are optional, so the
 * columns alone accept a row tied to an invoice, to a debt, to both or to neither. A row that
 * leaves the defaults in place starts as "pending", with method "ocr", version 1 and not synced.
 * The amount, created_at and updated_at declare no default, so the writer has to provide them.
 */
#pragma once

// Customers' bank transfers recorded against invoices and debts; a reference number is unique within its tenant.

#include "platform/money/BookCurrency.h"
#include "platform/sql/TableDeclaration.h"

namespace ledrovo
{

// clang-format off
#define LEDROVO_BANK_TRANSACTIONS_COLUMNS(COLUMN)                                               \
    COLUMN(QString,                  id,                 "id",                  maxLength(36))  \
    COLUMN(QString,                  tenantId,           "tenant_id",           maxLength(36))  \
    COLUMN(std::optional<QString>,   invoiceId,          "invoice_id",          maxLength(36).references(QStringLiteral("invoices"))) \
    COLUMN(std::optional<QString>,   debtId,             "debt_id",             maxLength(36).references(QStringLiteral("debts"))) \
    COLUMN(QString,                  referenceNumber,    "reference_number",    maxLength(50).identifying()) \
    COLUMN(double,                   amount,             "amount",              plain())        \
    COLUMN(QString,                  currency,           "currency",            maxLength(3).withDefault(QString(BookCurrency::defaultCode))) \
    COLUMN(std::optional<QString>,   senderName,         "sender_name",         maxLength(100)) \
    COLUMN(std::optional<QString>,   senderPhone,        "sender_phone",        maxLength(20))  \
    COLUMN(std::optional<QString>,   receiverName,       "receiver_name",       maxLength(100)) \
    COLUMN(std::optional<QString>,   receiverPhone,      "receiver_phone",      maxLength(20))  \
    COLUMN(std::optional<QDateTime>, transactionDate,    "transaction_date",    plain())        \
    COLUMN(std::optional<QString>,   extractedText,      "extracted_text",      plain())        \
    COLUMN(std::optional<QString>,   imageHash,          "image_hash",          maxLength(64))  \
    COLUMN(QString,                  verificationMethod, "verification_method", maxLength(20).withDefault(QStringLiteral("ocr"))) \
    COLUMN(QString,                  status,             "status",              maxLength(20).withDefault(QStringLiteral("pending"))) \
    COLUMN(std::optional<QString>,   notes,              "notes",               plain())        \
    COLUMN(QDateTime,                createdAt,          "created_at",          plain())        \
    COLUMN(QDateTime,                updatedAt,          "updated_at",          plain())        \
    COLUMN(std::optional<QDateTime>, deletedAt,          "deleted_at",          plain())        \
    COLUMN(std::optional<QDateTime>, verifiedAt,         "verified_at",         plain())        \
    COLUMN(qint64,                   version,            "version",             withDefault(1)) \
    COLUMN(bool,                     isSynced,           "is_synced",           withDefault(false))
// clang-format on

LEDROVO_SQL_TABLE(BankTransaction,
                  BankTransactionsCompanion,
                  BankTransactionsTable,
                  "bank_transactions",
                  LEDROVO_BANK_TRANSACTIONS_COLUMNS,
                  WITH_ROWID)

inline sql::TableKeys BankTransaction::keys()
{
    // The id alone is the primary key; tenant and reference number together form the one unique
    // set. Two tenants can each record reference "A100", but a second "A100" under the same tenant
    // conflicts. Neither deleted_at nor status belongs to the set, so a row that carries a
    // deletion time still occupies its reference number, and code that records the same transfer
    // again must expect the conflict.
    return {{QStringLiteral("id")}, {{QStringLiteral("tenant_id"), QStringLiteral("reference_number")}}};
}

} // namespace ledrovo

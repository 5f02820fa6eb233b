/*
 * Declares the contacts table and the conversion between ContactType and the words its
 * contact_type column stores. The column itself is a plain QString, so code that reads a row
 * passes the text through contactTypeFromText and has to handle an empty result. Writing goes the
 * other way through contactTypeText, which is also what the reader compares against, so the two
 * directions cannot drift apart in spelling.
 */
#pragma once

// The tenant's customers and suppliers.

#include "data/database/tables/SyncColumns.h"
#include "platform/sql/TableDeclaration.h"

#include <optional>

namespace ledrovo
{

// The stored contact_type words. A "both" contact counts as a customer and as a vendor.
enum class ContactType
{
    Customer,
    Vendor,
    Both,
};

// The returned words are stored data: changing one would leave existing rows with a text that
// contactTypeFromText no longer recognises.
inline QString contactTypeText(ContactType type)
{
    // There is no default label, which lets compilers that check enum switches warn when a new
    // enumerator has no word.
    switch (type) {
    case ContactType::Customer:
        return QStringLiteral("customer");
    case ContactType::Vendor:
        return QStringLiteral("vendor");
    case ContactType::Both:
        return QStringLiteral("both");
    }
    // Reached only when the value matches none of the enumerators, for example after a cast from
    // an integer; the result is a null QString.
    return {};
}

// None for any other word (rows from the server may carry one).
inline std::optional<ContactType> contactTypeFromText(const QString& text)
{
    // The enumerators are listed by hand, so a new one must be added here too, or its word would
    // be written but read back as none. For "vendor" the first pass compares with "customer" and
    // fails, the second matches and returns Vendor.
    for (ContactType type : {ContactType::Customer, ContactType::Vendor, ContactType::Both}) {
        // The comparison is exact and case-sensitive: "Vendor" or "vendor " does not match.
        if (contactTypeText(type) == text)
            return type;
    }
    return std::nullopt;
}

// clang-format off
#define LEDROVO_CONTACTS_COLUMNS(COLUMN)                                                        \
    COLUMN(QString,                  id,                  "id",                    maxLength(36))  \
    COLUMN(QString,                  tenantId,            "tenant_id",             maxLength(36))  \
    COLUMN(QString,                  name,                "name",                  maxLength(255)) \
    COLUMN(std::optional<QString>,   nameAr,              "name_ar",               maxLength(255)) \
    COLUMN(QString,                  contactType,         "contact_type",          maxLength(20))  \
    COLUMN(std::optional<QString>,   code,                "code",                  maxLength(20))  \
    COLUMN(std::optional<QString>,   phone,               "phone",                 maxLength(20))  \
    COLUMN(std::optional<QString>,   mobile,              "mobile",                maxLength(20))  \
    COLUMN(std::optional<QString>,   email,               "email",                 maxLength(255)) \
    COLUMN(std::optional<QString>,   address,             "address",               plain())        \
    COLUMN(std::optional<QString>,   city,                "city",                  maxLength(100)) \
    COLUMN(std::optional<QString>,   country,             "country",               maxLength(100)) \
    COLUMN(std::optional<QString>,   taxNumber,           "tax_number",            maxLength(50))  \
    COLUMN(std::optional<QString>,   receivableAccountId, "receivable_account_id", maxLength(36))  \
    COLUMN(std::optional<QString>,   payableAccountId,    "payable_account_id",    maxLength(36))  \
    COLUMN(double,                   creditLimit,         "credit_limit",          withDefault(0.0)) \
    COLUMN(qint64,                   paymentTermDays,     "payment_term_days",     withDefault(0)) \
    COLUMN(std::optional<QString>,   notes,               "notes",                 plain())        \
    COLUMN(bool,                     isActive,            "is_active",             withDefault(true)) \
    LEDROVO_SYNC_COLUMNS(COLUMN)
// clang-format on

LEDROVO_SQL_TABLE(Contact, ContactsCompanion, ContactsTable, "contacts", LEDROVO_CONTACTS_COLUMNS, WITH_ROWID)

inline sql::TableKeys Contact::keys()
{
    // Only id is a key. The empty second list means no unique set, so two contacts of one tenant
    // may share a name, phone or code, and a lookup by any of these must allow for several rows.
    return {{QStringLiteral("id")}, {}};
}

} // namespace ledrovo

#pragma once

// Declaring a table: every column is written once, in one column list, and the row record, the
// companion and the table object are generated from it.
//
//     #define LEDROVO_JOURNALS_COLUMNS(COLUMN)
//         COLUMN(QString, id, "id", maxLength(36))
//         COLUMN(QString, journalType, "journal_type", maxLength(20).withDefault(u"general"_s))
//         COLUMN(std::optional<QString>, nameAr, "name_ar", maxLength(100))
//         COLUMN(bool, isActive, "is_active", withDefault(true))
//         COLUMN(QDateTime, createdAt, "created_at", plain())
//     (each line of the #define but the last ends with a backslash)
//
//     LEDROVO_SQL_TABLE(Journal, JournalsCompanion, JournalsTable, "journals", LEDROVO_JOURNALS_COLUMNS, WITH_ROWID)
//     inline sql::TableKeys Journal::keys() { return {{u"id"_s}, {}}; }
//
// Each COLUMN is (C++ field type, field name, SQL name, options); the options are the builders of
// Column.h (plain, maxLength, withDefault, references, autoIncrement). The type says the kind and the
// nullability: QString, qint64, double, bool, QDateTime, or std::optional of one of them for a
// nullable column. Boolean columns get their CHECK (... IN (0, 1)) by themselves.
//
// This yields:
//   - `Journal`, the row record: a plain value with one field per column, equality (date-times by
//     instant and time spec), qHash, toString() ("Journal(id: ..., ...)") and toJson();
//   - `JournalsCompanion`, the insert/update record: one sql::Value<T> slot per column (absent
//     unless given), then `rowid` when declared WITH_ROWID (NO_ROWID for tables whose integer
//     key is the row id). Write it with designated initializers, in column order:
//         JournalsCompanion{.id = id, .tenantId = tenant, .code = u"GJ"_s, .nameEn = name, ...}
//     Slots left out stay absent; `.nameAr = std::nullopt` is a present null.
//   - `JournalsTable`, the table object (sql::Table<Journal>): names, columns, keys, DDL,
//     validateIntegrity, map and createAlias.
// Rows are values: a copy is independent, so nothing shared can change under its holder.

#include "platform/sql/Table.h"

#include <optional>

#define LEDROVO_SQL_ROW_FIELD(Type, field, sqlName, options) Type field {};
#define LEDROVO_SQL_SLOT_FIELD(Type, field, sqlName, options) ::ledrovo::sql::Value<Type> field {};
#define LEDROVO_SQL_VISIT_FIELD(Type, field, sqlName, options) visitor(self.field);
#define LEDROVO_SQL_VISIT_PAIR(Type, field, sqlName, options) visitor(first.field, second.field);
#define LEDROVO_SQL_COLUMN_ENTRY(Type, field, sqlName, options)                                                        \
    ::ledrovo::sql::Column::of<Type>(#field, sqlName, ::ledrovo::sql::options),

#define LEDROVO_SQL_ROWID_SLOT_WITH_ROWID ::ledrovo::sql::Value<qint64> rowid {};
#define LEDROVO_SQL_ROWID_SLOT_NO_ROWID
#define LEDROVO_SQL_HAS_ROWID_WITH_ROWID true
#define LEDROVO_SQL_HAS_ROWID_NO_ROWID false

#define LEDROVO_SQL_TABLE(RowName, CompanionName, TableName, sqlTableName, COLUMNS, ROWID)                             \
    struct CompanionName;                                                                                              \
    struct RowName                                                                                                     \
    {                                                                                                                  \
        using Companion = CompanionName;                                                                               \
        COLUMNS(LEDROVO_SQL_ROW_FIELD)                                                                                 \
                                                                                                                       \
        static QString className() { return QStringLiteral(#RowName); }                                                \
        static QString tableName() { return QStringLiteral(sqlTableName); }                                            \
        static const QList<::ledrovo::sql::Column>& columns()                                                          \
        {                                                                                                              \
            static const QList<::ledrovo::sql::Column> list {COLUMNS(LEDROVO_SQL_COLUMN_ENTRY)};                       \
            return list;                                                                                               \
        }                                                                                                              \
        static ::ledrovo::sql::TableKeys keys();                                                                       \
        template <typename Self, typename Visitor>                                                                     \
        static void forEachField(Self& self, Visitor&& visitor)                                                        \
        {                                                                                                              \
            COLUMNS(LEDROVO_SQL_VISIT_FIELD)                                                                           \
        }                                                                                                              \
        template <typename Visitor>                                                                                    \
        static void forEachFieldPair(const RowName& first, const RowName& second, Visitor&& visitor) {                 \
            COLUMNS(LEDROVO_SQL_VISIT_PAIR)} QString toString() const                                                  \
        {                                                                                                              \
            return ::ledrovo::sql::rowText(*this);                                                                     \
        }                                                                                                              \
        nlohmann::ordered_json toJson() const { return ::ledrovo::sql::rowJson(*this); }                               \
        ::ledrovo::sql::ColumnValues toColumns(bool nullsLeftOut = false) const                                        \
        {                                                                                                              \
            return ::ledrovo::sql::rowColumns(*this, nullsLeftOut);                                                    \
        }                                                                                                              \
        friend bool operator==(const RowName& first, const RowName& second)                                            \
        {                                                                                                              \
            return ::ledrovo::sql::rowsEqual(first, second);                                                           \
        }                                                                                                              \
        friend size_t qHash(const RowName& row, size_t seed = 0) { return ::ledrovo::sql::rowHash(row, seed); }        \
    };                                                                                                                 \
    struct CompanionName                                                                                               \
    {                                                                                                                  \
        using Row = RowName;                                                                                           \
        static constexpr bool hasRowIdSlot = LEDROVO_SQL_HAS_ROWID_##ROWID;                                            \
        COLUMNS(LEDROVO_SQL_SLOT_FIELD)                                                                                \
        LEDROVO_SQL_ROWID_SLOT_##ROWID                                                                                 \
                                                                                                                       \
            static QString                                                                                             \
            className()                                                                                                \
        {                                                                                                              \
            return QStringLiteral(#CompanionName);                                                                     \
        }                                                                                                              \
        template <typename Self, typename Visitor>                                                                     \
        static void forEachSlot(Self& self, Visitor&& visitor)                                                         \
        {                                                                                                              \
            COLUMNS(LEDROVO_SQL_VISIT_FIELD)                                                                           \
        }                                                                                                              \
        template <typename Visitor>                                                                                    \
        static void forEachSlotPair(const CompanionName& first, const CompanionName& second, Visitor&& visitor) {      \
            COLUMNS(LEDROVO_SQL_VISIT_PAIR)} QString toString() const                                                  \
        {                                                                                                              \
            return ::ledrovo::sql::companionText(*this);                                                               \
        }                                                                                                              \
        ::ledrovo::sql::ColumnValues toColumns() const { return ::ledrovo::sql::companionColumns(*this); }             \
        friend bool operator==(const CompanionName& first, const CompanionName& second)                                \
        {                                                                                                              \
            return ::ledrovo::sql::companionsEqual(first, second);                                                     \
        }                                                                                                              \
        friend size_t qHash(const CompanionName& companion, size_t seed = 0)                                           \
        {                                                                                                              \
            return ::ledrovo::sql::companionHash(companion, seed);                                                     \
        }                                                                                                              \
    };                                                                                                                 \
    using TableName = ::ledrovo::sql::Table<RowName>;

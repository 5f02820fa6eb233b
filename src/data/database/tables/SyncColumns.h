#pragma once

// The sync bookkeeping columns that close the declarations of syncable tables, in their order.

// clang-format off
// Accounts, journals and transactions also keep the server's version.
#define LEDROVO_SYNC_COLUMNS_WITH_SERVER_VERSION(COLUMN)                                        \
    COLUMN(QDateTime,                createdAt,     "created_at",     plain())                  \
    COLUMN(QDateTime,                updatedAt,     "updated_at",     plain())                  \
    COLUMN(std::optional<QDateTime>, deletedAt,     "deleted_at",     plain())                  \
    COLUMN(qint64,                   version,       "version",        withDefault(1))           \
    COLUMN(qint64,                   serverVersion, "server_version", withDefault(0))           \
    COLUMN(bool,                     isSynced,      "is_synced",      withDefault(false))

#define LEDROVO_SYNC_COLUMNS(COLUMN)                                                            \
    COLUMN(QDateTime,                createdAt,     "created_at",     plain())                  \
    COLUMN(QDateTime,                updatedAt,     "updated_at",     plain())                  \
    COLUMN(std::optional<QDateTime>, deletedAt,     "deleted_at",     plain())                  \
    COLUMN(qint64,                   version,       "version",        withDefault(1))           \
    COLUMN(bool,                     isSynced,      "is_synced",      withDefault(false))
// clang-format on

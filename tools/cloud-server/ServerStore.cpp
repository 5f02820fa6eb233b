/*
 * Keeps tenants, users and log-in tokens in one SQLite connection that is opened by the
 * constructor and shared by the methods. An account is a tenant plus its owner, written in one
 * transaction; its password is stored as a salted PBKDF2 key. Tokens go out as random text and are
 * stored only as hashes, so a lookup hashes the presented token first. Reads return empty
 * optionals when no row matches, while SQL run through _execute() reports failure by throwing
 * SqliteError.
 */
#include "ServerStore.h"

#include "SqliteStatement.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QUuid>

#include <array>
#include <sqlite3.h>

namespace cloudserver
{

namespace
{

// As long as one SHA-256 output, and 64 digits once stored as hex. With another length here, keys
// already stored would no longer match, because sameBytes() refuses unequal sizes.
constexpr int passwordKeyBytes = 32;

// Run at each start: IF NOT EXISTS keeps the tables and rows of an existing file, but also means
// that a column added here does not reach a table that already exists. NOCASE on the e-mail
// applies to the unique constraint and to comparisons in queries, so "Ann@x" and "ann@x" are the
// same user; SQLite folds ASCII letters only.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS tenants (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    name_ar TEXT,
    currency_code TEXT NOT NULL,
    email TEXT,
    phone TEXT,
    address TEXT,
    tax_number TEXT,
    commercial_registration TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
    id TEXT PRIMARY KEY,
    tenant_id TEXT NOT NULL REFERENCES tenants(id),
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash BLOB NOT NULL,
    password_salt BLOB NOT NULL,
    full_name TEXT NOT NULL,
    phone TEXT,
    role TEXT NOT NULL,
    is_active INTEGER NOT NULL DEFAULT 1,
    is_verified INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tokens (
    token_hash TEXT PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('access', 'refresh')),
    user_id TEXT NOT NULL REFERENCES users(id),
    tenant_id TEXT NOT NULL,
    expires_at INTEGER NOT NULL
);
)sql";

// Wall-clock seconds in UTC, the unit of created_at and expires_at alike.
qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The source has whole seconds, so the milliseconds are always zero: 0 gives
// "1970-01-01T00:00:00.000Z".
QString isoText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The buffer may start uninitialized because generate() overwrites each byte. system() draws on
// the operating system's generator, which suits salts and tokens; a seeded generator would make
// them predictable.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

// 32 random bytes give 43 characters: Base64 makes 44, and the one trailing "=" is dropped. The
// URL alphabet avoids "+" and "/".
QString newToken()
{
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Needs no salt, since a token is 256 random bits and not a guessable word. The hash has to be the
// same each time, because tokens are found by comparing it in SQL.
QString tokenHash(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The result depends on the number of rounds, and that number is not stored with the user. A
// database has to be opened with the count its hashes were made with, or correct passwords stop
// matching.
QByteArray passwordHash(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, passwordKeyBytes);
}

// Compares without stopping at the first difference, so the time taken says nothing about the hash.
bool sameBytes(const QByteArray& left, const QByteArray& right)
{
    if (left.size() != right.size())
        return false;
    // Collects the differing bits of all positions: 0x41 against 0x43 leaves 0x02 set, and no
    // later byte can clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left[i] ^ right[i]);
    return difference == 0;
}

// An absent value becomes an explicit null, so the key stays in the answer.
QJsonValue optionalJson(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The order is the one readUser() reads by index, so a change here needs the same change there.
// The password columns are left out, which keeps them out of UserRecord.
const char* const userColumns
    = "id, tenant_id, email, full_name, phone, role, is_active, is_verified, created_at FROM users";

// Needs a statement whose step() has just returned a row.
UserRecord readUser(const SqliteStatement& statement)
{
    UserRecord user;
    user.id = statement.text(0);
    user.tenantId = statement.text(1);
    user.email = statement.text(2);
    user.fullName = statement.text(3);
    user.phone = statement.optionalText(4);
    user.role = statement.text(5);
    user.isActive = statement.integer(6) != 0;
    user.isVerified = statement.integer(7) != 0;
    user.createdAtSeconds = statement.integer(8);
    return user;
}

} // namespace

QJsonObject TenantRecord::toJson() const
{
    return QJsonObject {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("name_ar"), optionalJson(nameAr)},
        {QStringLiteral("currency_code"), currencyCode},
        {QStringLiteral("email"), optionalJson(email)},
        {QStringLiteral("phone"), optionalJson(phone)},
        {QStringLiteral("address"), optionalJson(address)},
        {QStringLiteral("tax_number"), optionalJson(taxNumber)},
        {QStringLiteral("commercial_registration"), optionalJson(commercialRegistration)},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoText(createdAtSeconds)},
    };
}

QJsonObject UserRecord::toJson() const
{
    return QJsonObject {
        {QStringLiteral("id"), id},
        {QStringLiteral("tenant_id"), tenantId},
        {QStringLiteral("email"), email},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("phone"), optionalJson(phone)},
        {QStringLiteral("role"), role},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("is_verified"), isVerified},
        {QStringLiteral("created_at"), isoText(createdAtSeconds)},
    };
}

// expires_in is the lifetime of the access token in seconds, not a point in time; the refresh
// token's lifetime is not sent.
QJsonObject TokenPair::toJson() const
{
    return QJsonObject {
        {QStringLiteral("access_token"), accessToken},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), expiresInSeconds},
    };
}

ServerStore::ServerStore(const QString& path,
                         qint64 accessTokenSeconds,
                         qint64 refreshTokenSeconds,
                         int passwordIterations)
    : _accessTokenSeconds(accessTokenSeconds)
    , _refreshTokenSeconds(refreshTokenSeconds)
    , _passwordIterations(passwordIterations)
{
    // SQLite usually hands out a connection even when opening fails, and it holds the error text.
    // The text is therefore copied before the connection is closed, and the closing is done here
    // because a constructor that throws does not run the destructor.
    if (sqlite3_open(path.toUtf8().constData(), &_connection) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(_connection);
        sqlite3_close(_connection);
        throw SqliteError("cannot open " + path.toStdString() + ": " + message);
    }
    // In WAL mode NORMAL still survives a crash of the server; only the last commits before a power
    // failure may be lost, and no commit waits for the disk.
    _execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    _execute(schema);
}

// SQLite refuses to close a connection that still has open statements, so no statement may outlive
// the store.
ServerStore::~ServerStore()
{
    sqlite3_close(_connection);
}

// Runs one or more statements separated by semicolons and cannot bind values, so it is meant for
// fixed SQL; anything with a caller's value goes through SqliteStatement.
void ServerStore::_execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(_connection, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, because the message belongs to SQLite and is freed before the throw.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

// Matches without regard to ASCII case, through the collation of the column.
std::optional<UserRecord> ServerStore::userByEmail(const QString& email)
{
    SqliteStatement statement(_connection, (std::string("SELECT ") + userColumns + " WHERE email = ?1").c_str());
    statement.bind(1, email);
    if (!statement.step())
        return std::nullopt;
    return readUser(statement);
}

// Deactivated users are returned too, as in userByEmail(); a caller that cares has to look at
// isActive.
std::optional<UserRecord> ServerStore::userById(const QString& id)
{
    SqliteStatement statement(_connection, (std::string("SELECT ") + userColumns + " WHERE id = ?1").c_str());
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    return readUser(statement);
}

// The indexes below follow the order of the SELECT list. An inactive tenant is returned like any
// other.
std::optional<TenantRecord> ServerStore::tenantById(const QString& id)
{
    SqliteStatement statement(_connection,
                              "SELECT id, name, name_ar, currency_code, email, phone, address, tax_number, "
                              "commercial_registration, is_active, created_at FROM tenants WHERE id = ?1");
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    TenantRecord tenant;
    tenant.id = statement.text(0);
    tenant.name = statement.text(1);
    tenant.nameAr = statement.optionalText(2);
    tenant.currencyCode = statement.text(3);
    tenant.email = statement.optionalText(4);
    tenant.phone = statement.optionalText(5);
    tenant.address = statement.optionalText(6);
    tenant.taxNumber = statement.optionalText(7);
    tenant.commercialRegistration = statement.optionalText(8);
    tenant.isActive = statement.integer(9) != 0;
    tenant.createdAtSeconds = statement.integer(10);
    return tenant;
}

// Only an early answer: the unique constraint on the column still decides when createAccount()
// inserts the user.
bool ServerStore::emailTaken(const QString& email)
{
    return userByEmail(email).has_value();
}

// Each account gets its own salt, so two users with the same password have different hashes.
QByteArray ServerStore::newSalt()
{
    return randomBytes(16);
}

// Works on its arguments alone and does not touch the database. Together with newSalt(),
// passwordRecord() and sameKey() it lets a caller do the slow derivation apart from the queries.
// The count has to equal the store's own for passwordMatches() to accept the key.
QByteArray ServerStore::derivePasswordKey(const QString& password, const QByteArray& salt, int iterations)
{
    return passwordHash(password, salt, iterations);
}

bool ServerStore::sameKey(const QByteArray& left, const QByteArray& right)
{
    return sameBytes(left, right);
}

// Hash and salt are stored as hex text, hence the decoding; an unknown user gives nullopt.
std::optional<ServerStore::PasswordRecord> ServerStore::passwordRecord(const QString& userId)
{
    SqliteStatement statement(_connection, "SELECT password_hash, password_salt FROM users WHERE id = ?1");
    statement.bind(1, userId);
    if (!statement.step())
        return std::nullopt;
    return PasswordRecord {QByteArray::fromHex(statement.text(0).toLatin1()),
                           QByteArray::fromHex(statement.text(1).toLatin1())};
}

// Derives the key before the other overload begins its transaction, so the slow rounds do not hold
// the write lock.
UserRecord ServerStore::createAccount(const NewAccount& account)
{
    const QByteArray salt = newSalt();
    return createAccount(account, PasswordRecord {passwordHash(account.password, salt, _passwordIterations), salt});
}

// The hash must have been derived with the salt that comes with it, since both are stored
// unchecked and later log-ins derive from that salt.
UserRecord ServerStore::createAccount(const NewAccount& account, const PasswordRecord& password)
{
    const qint64 now = nowSeconds();
    const QString tenantId = newId();
    const QString userId = newId();
    const QByteArray& salt = password.salt;
    const QByteArray& hash = password.hash;

    // Takes the write lock at once instead of at the first insert, so a competing writer shows up
    // before any work is done.
    _execute("BEGIN IMMEDIATE");
    try {
        SqliteStatement tenant(_connection,
                               "INSERT INTO tenants (id, name, name_ar, currency_code, created_at) "
                               "VALUES (?1, ?2, ?3, ?4, ?5)");
        tenant.bind(1, tenantId)
            .bind(2, account.tenantName)
            .bind(3, account.tenantNameAr)
            .bind(4, account.currencyCode)
            .bind(5, now)
            .run();
        // Comes after the tenant because the foreign key is checked as the row is inserted.
        // Columns not named here take their defaults: the user starts active and not verified.
        SqliteStatement user(_connection,
                             "INSERT INTO users (id, tenant_id, email, password_hash, password_salt, full_name, phone, "
                             "role, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'owner', ?8)");
        user.bind(1, userId)
            .bind(2, tenantId)
            .bind(3, account.email)
            .bind(4, QString::fromLatin1(hash.toHex()))
            .bind(5, QString::fromLatin1(salt.toHex()))
            .bind(6, account.fullName)
            .bind(7, account.phone)
            .bind(8, now)
            .run();
        _execute("COMMIT");
    } catch (...) {
        // Undoes both inserts, so an e-mail already in use, which fails on the second one, leaves
        // no tenant without a user.
        _execute("ROLLBACK");
        throw;
    }
    // Read back from the table so that the defaults filled in by SQLite are part of the result.
    return *userById(userId);
}

// Derives a key from the given password with the stored salt and compares the two keys; an unknown
// user simply does not match.
bool ServerStore::passwordMatches(const QString& userId, const QString& password)
{
    SqliteStatement statement(_connection, "SELECT password_hash, password_salt FROM users WHERE id = ?1");
    statement.bind(1, userId);
    if (!statement.step())
        return false;
    const QByteArray stored = QByteArray::fromHex(statement.text(0).toLatin1());
    const QByteArray salt = QByteArray::fromHex(statement.text(1).toLatin1());
    return sameBytes(stored, passwordHash(password, salt, _passwordIterations));
}

// Both rows go in with one INSERT, so a pair is stored whole or not at all. The readable tokens
// exist only in the returned pair. With access tokens of 3600 seconds, a pair issued at 1000 has
// an access token that ends at 4600.
TokenPair ServerStore::issueTokens(const QString& userId, const QString& tenantId)
{
    const qint64 now = nowSeconds();
    TokenPair pair {newToken(), newToken(), _accessTokenSeconds};
    SqliteStatement insert(_connection,
                           "INSERT INTO tokens (token_hash, kind, user_id, tenant_id, expires_at) "
                           "VALUES (?1, ?2, ?3, ?4, ?5), (?6, ?7, ?3, ?4, ?8)");
    insert.bind(1, tokenHash(pair.accessToken))
        .bind(2, QStringLiteral("access"))
        .bind(3, userId)
        .bind(4, tenantId)
        .bind(5, now + _accessTokenSeconds)
        .bind(6, tokenHash(pair.refreshToken))
        .bind(7, QStringLiteral("refresh"))
        .bind(8, now + _refreshTokenSeconds)
        .run();
    return pair;
}

// The kind is part of the match, so a refresh token is not accepted as an access token or the
// other way round. The end is exclusive: a token with expires_at 4600 still works at 4599 but not
// at 4600.
std::optional<TokenOwner> ServerStore::_tokenOwner(const QString& token, const char* kind)
{
    SqliteStatement statement(_connection,
                              "SELECT user_id, tenant_id FROM tokens WHERE token_hash = ?1 AND kind = ?2 "
                              "AND expires_at > ?3");
    statement.bind(1, tokenHash(token)).bind(2, QString::fromLatin1(kind)).bind(3, nowSeconds());
    if (!statement.step())
        return std::nullopt;
    return TokenOwner {statement.text(0), statement.text(1)};
}

std::optional<TokenOwner> ServerStore::accessTokenOwner(const QString& token)
{
    return _tokenOwner(token, "access");
}

// A refresh token works once: its row is deleted as it is accepted, and a second call with it
// finds nothing. An expired one is not accepted and stays in the table until purgeExpiredTokens().
std::optional<TokenOwner> ServerStore::consumeRefreshToken(const QString& token)
{
    std::optional<TokenOwner> owner = _tokenOwner(token, "refresh");
    if (owner) {
        SqliteStatement remove(_connection, "DELETE FROM tokens WHERE token_hash = ?1");
        remove.bind(1, tokenHash(token)).run();
    }
    return owner;
}

// Zero lies before any current time, so the access tokens fail from the next lookup on, while
// refresh tokens can still be exchanged for new pairs.
void ServerStore::expireAccessTokens()
{
    _execute("UPDATE tokens SET expires_at = 0 WHERE kind = 'access'");
}

// Uses the exact opposite of the test in _tokenOwner(), so a token that still works is never
// removed.
int ServerStore::purgeExpiredTokens()
{
    SqliteStatement purge(_connection, "DELETE FROM tokens WHERE expires_at <= ?1");
    purge.bind(1, nowSeconds()).run();
    // Counts the rows of the latest change on this connection, so it has to be read before another
    // statement writes.
    return sqlite3_changes(_connection);
}

// Deletes from the referring tables first: tokens point to users and users to tenants, and with
// foreign keys on the reverse order would fail.
void ServerStore::deleteAccount(const QString& userId, const QString& tenantId)
{
    _execute("BEGIN IMMEDIATE");
    try {
        SqliteStatement tokens(_connection, "DELETE FROM tokens WHERE user_id = ?1");
        tokens.bind(1, userId).run();
        SqliteStatement user(_connection, "DELETE FROM users WHERE id = ?1");
        user.bind(1, userId).run();
        // The tenant goes only with its last user. If two users share it, deleting the first
        // leaves the tenant in place, and the next statement, which looks for the tenant, then
        // keeps its entities too.
        SqliteStatement tenant(_connection,
                               "DELETE FROM tenants WHERE id = ?1 AND NOT EXISTS "
                               "(SELECT 1 FROM users WHERE tenant_id = ?1)");
        tenant.bind(1, tenantId).run();
        SqliteStatement rows(_connection,
                             "DELETE FROM entities WHERE tenant_id = ?1 AND NOT EXISTS "
                             "(SELECT 1 FROM tenants WHERE id = ?1)");
        rows.bind(1, tenantId).run();
        _execute("COMMIT");
    } catch (...) {
        // A failure in any step brings back the rows already deleted, and the caller gets the
        // original error.
        _execute("ROLLBACK");
        throw;
    }
}

// Changes only the columns whose keys are present and ignores unknown keys. The tenant has to
// exist, because the result is read back and dereferenced.
TenantRecord ServerStore::updateTenant(const QString& tenantId, const QJsonObject& changes)
{
    // The column names come from this fixed list only; the values are bound.
    static const std::array<const char*, 8> columns {
        "name", "name_ar", "currency_code", "email", "phone", "address", "tax_number", "commercial_registration"};
    for (const char* column : columns) {
        const QString key = QString::fromLatin1(column);
        if (!changes.contains(key))
            continue;
        const QJsonValue value = changes.value(key);
        const std::string sql = std::string("UPDATE tenants SET ") + column + " = ?1 WHERE id = ?2";
        SqliteStatement update(_connection, sql.c_str());
        // Anything that is not a string, such as null or a number, is passed on as no value, which
        // clears an optional column; name and currency_code are NOT NULL and reject it. An empty
        // string is stored as it is.
        update.bind(1, value.isString() ? std::optional<QString>(value.toString()) : std::nullopt)
            .bind(2, tenantId)
            .run();
    }
    return *tenantById(tenantId);
}

} // namespace cloudserver

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

struct sqlite3;

namespace cloudserver
{

struct TenantRecord
{
    QString id;
    QString name;
    std::optional<QString> nameAr;
    QString currencyCode;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> taxNumber;
    std::optional<QString> commercialRegistration;
    bool isActive = true;
    qint64 createdAtSeconds = 0;

    QJsonObject toJson() const;
};

struct UserRecord
{
    QString id;
    QString tenantId;
    QString email;
    QString fullName;
    std::optional<QString> phone;
    QString role;
    bool isActive = true;
    bool isVerified = false;
    qint64 createdAtSeconds = 0;

    QJsonObject toJson() const;
};

struct NewAccount
{
    QString email;
    QString password;
    QString fullName;
    QString tenantName;
    std::optional<QString> tenantNameAr;
    std::optional<QString> phone;
    QString currencyCode;
};

struct TokenPair
{
    QString accessToken;
    QString refreshToken;
    qint64 expiresInSeconds = 0;

    QJsonObject toJson() const;
};

// Whose token a request carries.
struct TokenOwner
{
    QString userId;
    QString tenantId;
};

// The server's own SQLite file: tenants, users (salted PBKDF2 password hashes) and tokens (kept only as
// SHA-256 hashes, so a copy of the file hands out no session).
class ServerStore
{
public:
    // The stored hashes remember nothing of the iteration count: keep it the same for one database.
    ServerStore(const QString& path, qint64 accessTokenSeconds, qint64 refreshTokenSeconds, int passwordIterations);
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    std::optional<UserRecord> userByEmail(const QString& email);
    std::optional<UserRecord> userById(const QString& id);
    std::optional<TenantRecord> tenantById(const QString& id);
    bool emailTaken(const QString& email);
    UserRecord createAccount(const NewAccount& account);
    bool passwordMatches(const QString& userId, const QString& password);

    // The slow part of a log-in or a registration, split off so that it can run on a worker
    // thread: the key is derived there, the rest runs on the store's thread.
    struct PasswordRecord
    {
        QByteArray hash;
        QByteArray salt;
    };
    static QByteArray newSalt();
    static QByteArray derivePasswordKey(const QString& password, const QByteArray& salt, int iterations);
    int passwordIterations() const { return _passwordIterations; }
    std::optional<PasswordRecord> passwordRecord(const QString& userId);
    UserRecord createAccount(const NewAccount& account, const PasswordRecord& password);
    static bool sameKey(const QByteArray& left, const QByteArray& right);

    TokenPair issueTokens(const QString& userId, const QString& tenantId);
    std::optional<TokenOwner> accessTokenOwner(const QString& token);
    // A refresh token is good for one refresh: it is removed as it is used.
    std::optional<TokenOwner> consumeRefreshToken(const QString& token);
    void expireAccessTokens();
    // Removes token rows that can no longer be used; returns how many.
    int purgeExpiredTokens();
    sqlite3* connection() const { return _connection; }

    void deleteAccount(const QString& userId, const QString& tenantId);
    TenantRecord updateTenant(const QString& tenantId, const QJsonObject& changes);

private:
    void _execute(const char* sql);
    std::optional<TokenOwner> _tokenOwner(const QString& token, const char* kind);

    sqlite3* _connection = nullptr;
    qint64 _accessTokenSeconds;
    qint64 _refreshTokenSeconds;
    int _passwordIterations;
};

} // namespace cloudserver

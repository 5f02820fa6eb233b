#pragma once

#include "support/TestSupport.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace testsupport
{

// The cloud-server stand-in in a child process, on a free port of 127.0.0.1, over a database of its own, with
// its test control routes on (unless `testControl` is false, as in a normal run). Stopped when the object goes.
class CloudServerProcess
{
public:
    struct Answer
    {
        int status = 0;
        QJsonValue body;
    };

    explicit CloudServerProcess(const QStringList& extraArguments = {}, bool testControl = true);
    ~CloudServerProcess();

    QUrl baseUrl() const;
    quint16 port() const { return _port; }
    qint64 processId() const { return _process.processId(); }
    // The server's resident memory, from /proc.
    double residentMegabytes() const;
    QString databasePath() const { return _folder.filePath(QStringLiteral("server.db")); }
    void stop();
    // Starts it again on the same port over the same database.
    void restart();

    // The next `times` requests to the route (0: every one until cleared) get `status` and `body` after `delayMs`;
    // without a status the route answers as usual, only later.
    void setFault(const QString& method,
                  const QString& path,
                  std::optional<int> status,
                  const QJsonValue& body = {},
                  int delayMs = 0,
                  int times = 1);
    void clearFaults();
    void expireAccessTokens();
    // Forgets every row of the business and its version counter, its account kept: a server that lost its data.
    void emptyBusiness(const QString& tenantId);
    int requestCount(const QString& method, const QString& path);
    // Header names in lower case.
    QJsonObject lastHeaders(const QString& method, const QString& path);
    void resetRequestLog();
    // How many password keys the server has derived (registrations and log-ins).
    int passwordKeysDerived();

    // A plain call to the server, outside the program's own clients.
    Answer call(const QString& method,
                const QString& path,
                const QJsonValue& body = {},
                const QByteArray& token = {},
                const QByteArray& tenantId = {});
    // Registers an account and answers its tokens ("access_token", "refresh_token").
    QJsonObject registerAccount(const QString& email, const QString& password = QStringLiteral("secret123"));

private:
    void _start(quint16 port);

    QStringList _extraArguments;
    bool _testControl = true;
    TemporaryFolder _folder;
    QProcess _process;
    quint16 _port = 0;
    QNetworkAccessManager _network;
};

} // namespace testsupport

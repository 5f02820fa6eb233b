// The REST server stand-in: serves the cloud-account endpoints on one address over its own SQLite file.
#include "CloudServer.h"
#include "GuardedTcpServer.h"
#include "ServerStore.h"
#include "SqliteStatement.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char** argv)
{
    // Has to exist before the parser processes its arguments and before a socket is opened, since
    // both rely on the application object.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ledrovo-cloud-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("REST server stand-in for Ledrovo's cloud account"));
    parser.addHelpOption();
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Address to listen on"),
                                        QStringLiteral("address"),
                                        QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free port)"),
                                        QStringLiteral("port"),
                                        QStringLiteral("8080"));
    // Has no default value, unlike the host and the port, so the isSet() check below can tell that
    // it was left out.
    const QCommandLineOption databaseOption(
        QStringLiteral("database"), QStringLiteral("SQLite file of the server"), QStringLiteral("path"));
    const QCommandLineOption accessOption(QStringLiteral("access-token-seconds"),
                                          QStringLiteral("Lifetime of access tokens"),
                                          QStringLiteral("seconds"),
                                          QStringLiteral("3600"));
    const QCommandLineOption iterationsOption(QStringLiteral("password-iterations"),
                                              QStringLiteral("PBKDF2 rounds of the password hashes (tests use fewer)"),
                                              QStringLiteral("count"),
                                              QStringLiteral("100000"));
    const QCommandLineOption controlOption(
        QStringLiteral("test-control"),
        QStringLiteral("Accept the /_control/ routes that tests use to inject failures"));
    const QCommandLineOption bodyOption(QStringLiteral("max-body-bytes"),
                                        QStringLiteral("Largest request body accepted"),
                                        QStringLiteral("bytes"),
                                        QStringLiteral("1048576"));
    const QCommandLineOption stalledOption(QStringLiteral("stalled-request-ms"),
                                           QStringLiteral("Time after which a half-sent request is dropped"),
                                           QStringLiteral("milliseconds"),
                                           QStringLiteral("10000"));
    const QCommandLineOption ownDefaultsOption(
        QStringLiteral("own-defaults"),
        QStringLiteral("Answer new invoices and products with the server's own defaults for the paid amount, the "
                       "status and the stock quantity, as a server that does not take them on a create"));
    const QCommandLineOption pageOption(QStringLiteral("pull-page-rows"),
                                        QStringLiteral("The most changes one pull answers with; 0 sends all at once"),
                                        QStringLiteral("rows"),
                                        QStringLiteral("1000"));
    parser.addOptions({ownDefaultsOption,
                       pageOption,
                       hostOption,
                       portOption,
                       databaseOption,
                       accessOption,
                       iterationsOption,
                       controlOption,
                       bodyOption,
                       stalledOption});
    // On --help, an unknown option or a missing option value, process() prints its text and ends
    // the program, so the code below runs only with options that were declared above.
    parser.process(application);

    // Exit code 2 stands for a bad command line, and 1 for a failure to listen or a database
    // error.
    if (!parser.isSet(databaseOption)) {
        std::fprintf(stderr, "--database is required\n");
        return 2;
    }
    const QHostAddress host(parser.value(hostOption));
    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    // A text that is no number reads as 0, which is a valid port here, so the flag is needed to
    // tell the two apart. The upper bound keeps the cast to quint16 below from wrapping: 65536
    // would become 0 and mean any free port. QHostAddress parses numeric addresses only, so a name
    // such as "localhost" gives a null host and is refused.
    if (host.isNull() || !portValid || port > 65535) {
        std::fprintf(stderr, "invalid --host or --port\n");
        return 2;
    }

    try {
        // 30 days, which is 2,592,000 seconds.
        constexpr qint64 refreshTokenSeconds = 30LL * 24 * 3600;
        // Declared before the server that uses it, so it is destroyed after it. The rounds are
        // held at 1 or more because toInt() gives 0 for unreadable text and PBKDF2 derives no key
        // from zero rounds.
        cloudserver::ServerStore store(parser.value(databaseOption),
                                       parser.value(accessOption).toLongLong(),
                                       refreshTokenSeconds,
                                       qMax(1, parser.value(iterationsOption).toInt()));
        cloudserver::CloudServer server(store, parser.isSet(controlOption));
        server.setOwnDefaults(parser.isSet(ownDefaultsOption));
        // A negative or unreadable count becomes 0, which turns paging off.
        server.setPullPageRows(qMax(0, parser.value(pageOption).toInt()));
        // The header limit keeps its default, as no option sets it; the other two limits are
        // raised to at least 1.
        cloudserver::ConnectionLimits limits;
        limits.maxBodyBytes = qMax(1LL, parser.value(bodyOption).toLongLong());
        limits.stalledRequestMs = qMax(1, parser.value(stalledOption).toInt());
        // Created without a parent, so the failure branch has to delete it by hand.
        auto* tcpServer = new cloudserver::GuardedTcpServer(limits);
        if (!tcpServer->listen(host, static_cast<quint16>(port))) {
            std::fprintf(stderr, "cannot listen on %s:%u\n", qPrintable(host.toString()), port);
            delete tcpServer;
            return 1;
        }
        // Asks the socket for its port instead of reusing the option, because with --port 0 the
        // system picks the number during listen().
        const quint16 listening = tcpServer->serverPort();
        server.bind(tcpServer);
        // Tests that ask for port 0 read the chosen port from this line.
        std::printf("Listening on %s:%u\n", qPrintable(host.toString()), static_cast<unsigned>(listening));
        // Standard output is usually block-buffered when it goes to a pipe, and exec() does not
        // return while the server runs, so without the flush a waiting reader would not see the
        // line.
        std::fflush(stdout);
        // Runs the event loop inside the try block, which keeps the store and the server alive
        // until the loop ends.
        return QCoreApplication::exec();
    } catch (const cloudserver::SqliteError& error) {
        // Reached, for example, when the database file cannot be opened or its schema cannot be
        // created.
        std::fprintf(stderr, "database error: %s\n", error.what());
        return 1;
    }
}

// A program that signs in to the stand-in server and runs one sync over a book file, for tests that kill it in
// the middle of the run. Arguments: the server's address, the book file and the e-mail to sign in with. It prints
// "signed-in" once signed in and "finished" with the outcome when the run ends.

#include "SyncInstallation.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: SyncRunProcess <server address> <book file> <e-mail>\n");
        return 2;
    }
    QTextStream out(stdout);
    try {
        ledrovo::testing::SyncInstallation installation(QUrl(arguments.at(1)), {}, arguments.at(2));
        installation.logIn(arguments.at(3));
        out << "signed-in" << Qt::endl;
        const ledrovo::SyncResult result = installation.sync();
        out << "finished " << (result.success ? "ok " : "failed ") << result.message << Qt::endl;
        return result.success ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

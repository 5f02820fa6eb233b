#pragma once

// The system's sqlite3 shell over a book: another SQLite tool reading and writing the file the program keeps.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ledrovo::testing
{

struct ShellRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs the shell over the book with the statements on its input; it stops at the first statement that fails.
inline ShellRun runShell(const QString& path, const QString& statements)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
    if (!shell.waitForStarted())
        return {};
    shell.write(statements.toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished();
    return {shell.exitCode(),
            QString::fromUtf8(shell.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(shell.readAllStandardError()).trimmed()};
}

} // namespace ledrovo::testing

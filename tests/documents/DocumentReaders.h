#pragma once

// Reads generated documents back with the command-line tools a user would use: pdftotext, pdfinfo and pdffonts
// for PDF files, unzip for the parts of an XLSX workbook.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace documentreaders
{

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes the bytes to the path. With LEDROVO_KEEP_DOCUMENTS set to a folder, a copy named after the running test
// is kept there, to look at the pages (pdftoppm -png) or the workbook by hand.
inline QString writtenFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QString keepFolder = qEnvironmentVariable("LEDROVO_KEEP_DOCUMENTS");
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info(); test && !keepFolder.isEmpty()) {
        QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name())
            + QLatin1Char('.') + QFileInfo(path).suffix();
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        QFile::remove(keepFolder + QLatin1Char('/') + name);
        QFile::copy(path, keepFolder + QLatin1Char('/') + name);
    }
    return path;
}

// The text of the PDF in reading order, lines joined by "\n".
inline QString pdfText(const QString& path)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

// The text of one page (counted from 1).
inline QString pdfPageText(const QString& path, int page)
{
    const QString number = QString::number(page);
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"),
                QStringLiteral("UTF-8"),
                QStringLiteral("-f"),
                number,
                QStringLiteral("-l"),
                number,
                path,
                QStringLiteral("-")});
}

inline int pdfPageCount(const QString& path)
{
    const QStringList lines = run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString pdfFonts(const QString& path)
{
    return run(QStringLiteral("pdffonts"), {path});
}

// One part of a zipped workbook, e.g. "xl/worksheets/sheet1.xml".
inline QString zipPart(const QString& path, const QString& part)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
}

} // namespace documentreaders

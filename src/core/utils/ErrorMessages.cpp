/*
 * Finds the Arabic sentence for an exception by testing its dynamic type, and keeps the technical
 * text for the log. forUser() sends database, file and API failures to their own helpers, with
 * HTTP failures first turned into an ApiException. Any exception type it does not test for is
 * shown in its own words only if they contain Arabic, and otherwise as one general sentence.
 * report() logs and then returns what forUser() gives; bounded() works on its own and shortens a
 * text for display.
 */
#include "core/utils/ErrorMessages.h"

#include "data/api/ApiException.h"
#include "platform/http/HttpException.h"
#include "platform/services/AppLogger.h"
#include "platform/services/FileException.h"
#include "platform/sql/SqlError.h"

#include <algorithm>
#include <sqlite3.h>

namespace ledrovo
{

namespace ErrorMessages
{

namespace
{

using ledrovo::ApiException;
using ledrovo::FileException;
using ledrovo::HttpException;
using namespace ledrovo::sql;

const QString unexpected = QStringLiteral("تعذّر إكمال العملية");

// A path is read left to right inside the Arabic sentence: isolated, its slashes stay where they belong.
QString isolated(const QString& path)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it; without the closing mark the rest
    // of the sentence would be drawn into it.
    return QChar(0x2066) + path + QChar(0x2069);
}

QString forDatabase(const SqlException& error)
{
    // Tested before the code because this type carries the path, so the sentence can name the
    // file; the SQLITE_CANTOPEN case below has no path to give.
    if (const auto* opening = dynamic_cast<const DatabaseOpenException*>(&error))
        return QStringLiteral("تعذّر فتح ملف قاعدة البيانات: %1").arg(isolated(opening->path()));
    // The low byte of an extended SQLite code is its primary code. A broken unique constraint has
    // the extended code 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT, so all variants of a
    // failure share one case.
    switch (error.extendedCode() & 0xff) {
    case SQLITE_CANTOPEN:
        return QStringLiteral("تعذّر فتح ملف قاعدة البيانات");
    case SQLITE_FULL:
        return QStringLiteral("لا توجد مساحة كافية على القرص لحفظ البيانات");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("لا توجد صلاحية للكتابة في ملف قاعدة البيانات");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("قاعدة البيانات مشغولة حالياً، يرجى المحاولة مرة أخرى");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("ملف قاعدة البيانات تالف");
    case SQLITE_IOERR:
        return QStringLiteral("تعذّرت القراءة من ملف قاعدة البيانات أو الكتابة فيه");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("تعذّر حفظ البيانات: قيمة مكررة أو غير مقبولة");
    default:
        return QStringLiteral("حدث خطأ في قاعدة البيانات");
    }
}

QString forFile(const FileException& error)
{
    switch (error.operation()) {
    case FileException::Operation::CreateFolder:
        return QStringLiteral("تعذّر إنشاء المجلد: %1").arg(isolated(error.path()));
    case FileException::Operation::CopyFile:
        return QStringLiteral("تعذّر نسخ الملف إلى: %1").arg(isolated(error.path()));
    case FileException::Operation::WriteFile:
        return QStringLiteral("تعذّر حفظ الملف: %1").arg(isolated(error.path()));
    }
    // The switch has no default, so that a compiler with switch warnings can point out an
    // operation added without a sentence.
    return unexpected;
}

// The client words most API failures in Arabic already; a server may still send its own English detail.
QString forApi(const ApiException& error)
{
    // The message goes before the code: a TIMEOUT that already has an Arabic message keeps it, and
    // the codes are consulted only for other texts.
    if (isArabic(error.message()))
        return error.message();
    if (error.code() == QLatin1String("TIMEOUT"))
        return QStringLiteral("انتهت مهلة الاتصال. يرجى المحاولة مرة أخرى.");
    if (error.code() == QLatin1String("CONNECTION_ERROR") || error.code() == QLatin1String("UNKNOWN"))
        return QStringLiteral("فشل الاتصال بالخادم. تحقق من اتصالك بالإنترنت.");
    // A server's detail in another language is dropped here and is not part of the sentence.
    return QStringLiteral("حدث خطأ في الخادم");
}

} // namespace

// One character in the ranges is enough, so a mixed text such as an English prefix with an Arabic
// name counts as Arabic. An empty text does not.
bool isArabic(const QString& text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        const bool isArabicLetter = (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F)
            || (code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF);
        if (isArabicLetter)
            return true;
    }
    return false;
}

QString forUser(const std::exception& error)
{
    // A pointer dynamic_cast gives null on a mismatch, so each test falls through to the next.
    if (const auto* database = dynamic_cast<const SqlException*>(&error))
        return forDatabase(*database);
    // Its message holds the refused record, Arabic names and all: never shown, whatever its language. A text
    // longer than its column is told apart by the reason the table's integrity check gives for it.
    if (dynamic_cast<const InvalidDataException*>(&error)) {
        if (QString::fromUtf8(error.what()).contains(QLatin1String(" characters long.")))
            return QStringLiteral("النص المدخل أطول من المسموح به");
        return QStringLiteral("بيانات غير صالحة");
    }
    if (const auto* file = dynamic_cast<const FileException*>(&error))
        return forFile(*file);
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return forApi(*api);
    if (const auto* http = dynamic_cast<const HttpException*>(&error))
        return forApi(ApiException::fromHttpFailure(*http));
    const QString text = QString::fromUtf8(error.what());
    return isArabic(text) ? text : unexpected;
}

QString report(const QString& context, const std::exception& error)
{
    // The path is added to the log context because only this exception type has one to give.
    if (const auto* opening = dynamic_cast<const DatabaseOpenException*>(&error))
        AppLogger::e(context + QStringLiteral(": cannot open ") + opening->path(), error);
    else
        AppLogger::e(context, error);
    return forUser(error);
}

QString bounded(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // One place is kept for the ellipsis: with a limit of 300, a text of 301 units keeps 299 and
    // ends at 300. If the 299th unit is the first half of a surrogate pair it goes too, leaving
    // 298 and the ellipsis.
    qsizetype kept = std::max<qsizetype>(limit - 1, 0);
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}

} // namespace ErrorMessages

} // namespace ledrovo

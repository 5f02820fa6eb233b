/*
 * Checks the sentences a user is shown when an operation fails. One table throws exceptions of
 * many types and compares what ErrorMessages::forUser makes of them with the exact Arabic
 * sentence, and a second table checks how ErrorMessages::bounded shortens text. Two single tests
 * go further: one reads the log after ErrorMessages::report, the other lets a real AppDatabase
 * fail to open, so that the exception comes out of the database layer and not from the test. Rows
 * build their own input, so their order does not matter.
 */
#include "data/errors/ErrorMessages.h"

#include "data/api/ApiException.h"
#include "data/database/AppDatabase.h"
#include "data/database/dao/TransactionExceptions.h"
#include "data/errors/DataError.h"
#include "data/errors/PostingRefusals.h"
#include "platform/http/HttpException.h"
#include "platform/services/FileException.h"
#include "platform/sql/SqlError.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "support/WaitForTask.h"

#include <QFile>

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace ledrovo
{
namespace
{

// A path as the sentences isolate it, left to right (U+2066 ... U+2069), in UTF-8.
#define LEFT_TO_RIGHT(path) "\xE2\x81\xA6" path "\xE2\x81\xA9"

// One row: what to throw and the sentence expected for it. The exception is held as a callable
// that throws, so rows can use different exception types while the table stays unaware of them,
// and the throw happens inside the test's try block.
struct MessageCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of ASCII
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // Must throw something derived from std::exception: a plain return fails the test, and another
    // type would slip past its catch clause.
    std::function<void()> raise;
    // UTF-8 text, compared whole. The isolates U+2066 and U+2069 around a path count as
    // characters, so a sentence that lost one fails its row even though both look alike on screen.
    const char* shown;
};

class UserMessage : public ::testing::TestWithParam<MessageCase>
{
};

// Because the whole sentence is compared, an English detail, a code or a record appended to it
// fails the row just as a wrong sentence does.
TEST_P(UserMessage, isArabicAndCarriesNoTechnicalText)
{
    try {
        GetParam().raise();
        // FAIL records the failure and returns from the test body, so the catch clause below does
        // not mistake it for the expected error.
        FAIL() << "nothing was thrown";
    } catch (const std::exception& error) {
        // forUser is given only a reference to the base class and has to find the concrete type at
        // run time. Catching by value would slice off the type, the code and the path on which the
        // sentence depends.
        EXPECT_EQ(ErrorMessages::forUser(error), QString::fromUtf8(GetParam().shown));
    }
}

// The expected sentences are written out here and not taken from the production code, so a change
// of wording there must be repeated in the row. Where a sentence carries a path, a date or an
// amount, the row also fixes the form it takes.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UserMessage,
    ::testing::Values(
        MessageCase {"databaseNotOpened",
                     [] {
                         // No Problem is passed, and the result is the general sentence that the
                         // file could not be opened. The rows that pass Problem::Damaged throw the
                         // same type and get another sentence.
                         throw sql::DatabaseOpenException(
                             QStringLiteral("unable to open database file"), 14, QStringLiteral("/home/u/ledrovo.db"));
                     },
                     "تعذّر فتح ملف قاعدة البيانات: \u2066/home/u/ledrovo.db\u2069"},
        MessageCase {"diskFull",
                     [] { throw sql::SqlException(QStringLiteral("database or disk is full"), 13); },
                     "لا توجد مساحة كافية على القرص لحفظ البيانات"},
        MessageCase {"readOnlyByExtendedCode",
                     [] { throw sql::SqlException(QStringLiteral("attempt to write a readonly database"), 1032); },
                     "لا توجد صلاحية للكتابة في ملف قاعدة البيانات"},
        MessageCase {"uniqueConstraint",
                     [] { throw sql::SqlException(QStringLiteral("UNIQUE constraint failed: accounts.code"), 2067); },
                     "تعذّر حفظ البيانات: قيمة مكررة أو غير مقبولة"},
        MessageCase {"integrityCheckInEnglish",
                     [] { throw sql::InvalidDataException(QStringLiteral("Sorry, the row cannot be used")); },
                     "بيانات غير صالحة"},
        // The refusal carries the record: an Arabic name in it must not let the whole dump reach the screen.
        MessageCase {"integrityCheckWithArabicRecord",
                     [] {
                         // No Reason is given here, so the sentence is the general one for invalid
                         // data. The next row throws the same type with Reason::TextTooLong and
                         // gets a sentence of its own.
                         throw sql::InvalidDataException(
                             QStringLiteral("Sorry, ContactsCompanion(name: Value(مورد)) cannot be used"));
                     },
                     "بيانات غير صالحة"},
        MessageCase {"textLongerThanItsColumn",
                     [] {
                         // arg() writes 300 Arabic letters in place of %1, which is 45 more than
                         // the 255 the message allows. Neither the letters nor the limit may
                         // appear in the sentence.
                         throw sql::InvalidDataException(
                             QStringLiteral("Sorry, ContactsCompanion(name: Value(%1)) cannot be used for that "
                                            "because: \n• name: Must at most be 255 characters long.\n")
                                 .arg(QString(300, QChar(0x0627))),
                             sql::InvalidDataException::Reason::TextTooLong);
                     },
                     "النص المدخل أطول من المسموح به"},
        MessageCase {"folderNotCreated",
                     [] {
                         // The operation chooses the wording: CreateFolder gives a sentence about
                         // a folder, CopyFile in the next row one about copying. The path is the
                         // only value that either sentence carries.
                         throw FileException(
                             FileException::Operation::CreateFolder, QStringLiteral("/docs/logos"), QString());
                     },
                     "تعذّر إنشاء المجلد: \u2066/docs/logos\u2069"},
        MessageCase {"fileNotCopied",
                     [] {
                         // The system's own reason, "Permission denied", stays out of the
                         // sentence; only the destination path is shown.
                         throw FileException(FileException::Operation::CopyFile,
                                             QStringLiteral("/docs/logos/logo_1.png"),
                                             QStringLiteral("Permission denied"));
                     },
                     "تعذّر نسخ الملف إلى: \u2066/docs/logos/logo_1.png\u2069"},
        // The client's code decides, never the text that came with it.
        MessageCase {"answerCutShortByItsCode",
                     [] {
                         // The sentence also promises that nothing of the answer was saved, so
                         // code that throws ANSWER_CUT_SHORT must not have stored a part of it.
                         throw ApiException(QStringLiteral("The server's answer was cut short after 10 bytes"),
                                            QStringLiteral("ANSWER_CUT_SHORT"));
                     },
                     "انقطع ردّ الخادم قبل اكتماله، ولم يُحفظ منه شيء. يرجى المحاولة مرة أخرى."},
        MessageCase {
            "arabicTextUnderAnUnknownCode",
            [] { throw ApiException(QStringLiteral("البريد الإلكتروني مسجل مسبقاً"), QStringLiteral("CONFLICT")); },
            "حدث خطأ في الخادم"},
        MessageCase {"missingRateByItsFacts",
                     [] {
                         // The values are reformatted on the way: the day appears as 2026/03/12
                         // without its time of 9:30, and SAR turns into its Arabic symbol while
                         // USD stays a code.
                         throw MissingRateException(
                             QStringLiteral("USD"), QStringLiteral("SAR"), QDateTime(QDate(2026, 3, 12), QTime(9, 30)));
                     },
                     "لا يوجد سعر صرف ليوم 2026/03/12 (USD إلى ر.س): سجّل سعر ذلك اليوم في أسعار الصرف ثم أعد "
                     "المحاولة؛ لم يُحفظ شيء."},
        MessageCase {"unfitAccountsOneSentenceEach",
                     [] {
                         // Two accounts give two sentences, followed by the advice once at the
                         // end. The last string of an entry is the type the account really has:
                         // 4000 is reported with the type given there, while 1200, which has none,
                         // is reported as of unknown type. The third string is the type that
                         // posting expects.
                         throw FixedAccountException({
                             {QStringLiteral("1200"), QStringLiteral("المدينون"), QStringLiteral("الأصول"), QString()},
                             {QStringLiteral("4000"),
                              QStringLiteral("إيرادات المبيعات"),
                              QStringLiteral("الإيرادات"),
                              QStringLiteral("الخصوم")},
                         });
                     },
                     "الحساب 1200 من نوع «غير معروف»، والبيع والشراء يرحّلان إلى «المدينون» 1200 من نوع «الأصول». "
                     "الحساب 4000 من نوع «الخصوم»، والبيع والشراء يرحّلان إلى «إيرادات المبيعات» 4000 من نوع "
                     "«الإيرادات». غيّر رقم ذلك الحساب في دليل الحسابات ثم أعد المحاولة؛ لم يُرحَّل شيء."},
        MessageCase {
            "serverDetailInEnglish",
            [] { throw ApiException(QStringLiteral("Internal Server Error"), QStringLiteral("SERVER_ERROR")); },
            "حدث خطأ في الخادم"},
        MessageCase {
            "networkFailureInEnglish",
            [] { throw ApiException(QStringLiteral("Host requires authentication"), QStringLiteral("UNKNOWN")); },
            "فشل الاتصال بالخادم. تحقق من اتصالك بالإنترنت."},
        MessageCase {"httpTimeout",
                     [] {
                         // The failure kind leads to the timeout sentence. A default HttpRequest
                         // is enough, because the sentence says nothing of the request.
                         throw HttpException(
                             HttpFailureKind::ConnectionTimeout, QStringLiteral("Connection timed out"), HttpRequest());
                     },
                     "انتهت مهلة الاتصال. يرجى المحاولة مرة أخرى."},
        MessageCase {
            "plainEnglish", [] { throw std::runtime_error("std::bad_alloc in the worker"); }, "تعذّر إكمال العملية"},
        // A failure is told by its type and kind, never by its words: Arabic text of an untyped failure is not shown
        // either.
        MessageCase {"plainArabicNotShown", [] { throw std::runtime_error("القيد غير متوازن"); }, "تعذّر إكمال العملية"},
        MessageCase {
            "serverWordsUnderItsOwnCode",
            [] { throw ApiException(QStringLiteral("Email already registered"), QStringLiteral("EMAIL_TAKEN"), 400); },
            "حدث خطأ في الخادم"},
        MessageCase {"refusalByItsKindAndValues",
                     [] { throw UnbalancedTransactionException(100, 90.5); },
                     "القيد غير متوازن: مجموع المدين 100.0 ومجموع الدائن 90.5"},
        MessageCase {
            "refusalKeepsItsStandardBase",
            [] { throw InvalidInput(DataErrorKind::InvoiceLineInvalid, "Invoice line 2: bad", {QStringLiteral("2")}); },
            "بيانات السطر 2 من الفاتورة غير صالحة"},
        MessageCase {
            "damagedBookWithItsBackup",
            [] {
                // The last argument is the path of the newest backup, which is isolated separately
                // from the path of the book. LEFT_TO_RIGHT keeps its byte escapes in literals of
                // their own: joined to the path in one literal, an escape would swallow a
                // following digit or letter from a to f.
                throw sql::DatabaseOpenException(QStringLiteral("file is not a database"),
                                                 26,
                                                 QStringLiteral("/d/ledrovo.db"),
                                                 sql::DatabaseOpenException::Problem::Damaged,
                                                 QStringLiteral("/d/backups/b.db"));
            },
            "ملف الدفتر " LEFT_TO_RIGHT("/d/ledrovo.db") " تالف ولا يمكن قراءته، ولم يُغيَّر فيه شيء."
                                                         " آخر نسخة احتياطية له: " LEFT_TO_RIGHT("/d/backups/b.db")},
        MessageCase {"damagedBookWithoutBackup",
                     [] {
                         // The backup path is left to its default. The first half of the sentence
                         // stays the same, and the second half says outright that there is no
                         // backup.
                         throw sql::DatabaseOpenException(QStringLiteral("file is not a database"),
                                                          26,
                                                          QStringLiteral("/d/ledrovo.db"),
                                                          sql::DatabaseOpenException::Problem::Damaged);
                     },
                     "ملف الدفتر " LEFT_TO_RIGHT("/d/ledrovo.db") " تالف ولا يمكن قراءته، ولم يُغيَّر فيه شيء."
                                                                  " لا توجد له نسخة احتياطية."},
        MessageCase {
            "bookOfANewerVersion",
            [] {
                // Type, technical text and path are the same as in the next row, so none of them
                // can tell the two apart. NewerVersion leads to the advice to update the program,
                // ReadOnlyFile to the missing permission.
                throw sql::ReadOnlyDatabaseException(QStringLiteral("attempt to write a readonly database"),
                                                     8,
                                                     QStringLiteral("/d/ledrovo.db"),
                                                     sql::ReadOnlyReason::NewerVersion);
            },
            "الدفتر " LEFT_TO_RIGHT("/d/ledrovo.db") " من إصدار أحدث من البرنامج:"
                                                     " يُعرض للقراءة فقط ولا يُحفظ فيه أي تغيير. حدّث البرنامج لتعديله."},
        MessageCase {"readOnlyBook",
                     [] {
                         // An extended SQLite code keeps the primary code in its low byte: 1032 -
                         // 4 * 256 = 8, the plain code passed in the row above.
                         throw sql::ReadOnlyDatabaseException(QStringLiteral("attempt to write a readonly database"),
                                                              1032,
                                                              QStringLiteral("/d/ledrovo.db"),
                                                              sql::ReadOnlyReason::ReadOnlyFile);
                     },
                     "الدفتر " LEFT_TO_RIGHT("/d/ledrovo.db") " مفتوح للقراءة فقط:"
                                                              " لا توجد صلاحية للكتابة في الملف، فلا يُحفظ أي تغيير."}),
    [](const auto& row) { return std::string(row.param.name); });

// One call has two results: the context and the technical text go to the log, and the caller gets
// back the sentence to show.
TEST(ErrorMessagesTest, reportLogsTheTechnicalTextAndAnswersTheSentence)
{
    // Must exist before report runs, or the lines logged by that call would not be captured.
    testsupport::LogCapture log;
    const QString shown = ErrorMessages::report(QStringLiteral("Saving the profile failed"),
                                                sql::SqlException(QStringLiteral("disk I/O error"), 10));

    // Joining the lines lets the checks pass whether the context and the technical text are logged
    // on one line or on two. The joined log is also printed when a check fails.
    const QString logged = log.loggedLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("Saving the profile failed"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("disk I/O error"))) << logged.toStdString();
    EXPECT_EQ(shown, QStringLiteral("تعذّرت القراءة من ملف قاعدة البيانات أو الكتابة فيه"));
}

// Follows a failure along its whole path: the file cannot be opened, the task carries the
// exception, waiting for it throws here, and forUser puts the requested path into the sentence.
TEST(ErrorMessagesTest, aDatabaseFileThatCannotBeCreatedIsNamed)
{
    // A folder that cannot exist: its parent is a plain file.
    testsupport::TemporaryFolder folder;
    // Only the existence of this file matters, so it is created empty and closed. A folder below a
    // plain file cannot be created by any user, whereas a folder without write permission would
    // not stop a privileged one.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder.filePath(QStringLiteral("blocker/Documents/ledrovo.db"));
    // Stands outside the try block, so an exception from the constructor would fail the test. The
    // file is expected to be opened by the first request and not before.
    AppDatabase database([path] { return path; });

    QString shown;
    try {
        // The setting itself is of no interest. Waiting for the task is what brings the failure
        // into this function as an exception.
        testsupport::waitForTask(database.getSetting());
        FAIL() << "the file opened";
    } catch (const std::exception& error) {
        shown = ErrorMessages::forUser(error);
    }
    // The path is isolated left to right inside the Arabic sentence.
    EXPECT_EQ(shown, QStringLiteral("تعذّر فتح ملف قاعدة البيانات: ") + QChar(0x2066) + path + QChar(0x2069));
}

struct BoundedCase
{
    const char* name;
    QString text;
    // Counted in UTF-16 units, as QString::size() does, and the ellipsis takes one of them: with a
    // limit of 5, "abcdefgh" keeps four letters and U+2026.
    qsizetype limit;
    QString shown;
};

class BoundedText : public ::testing::TestWithParam<BoundedCase>
{
};

// A text that fits comes back unchanged, without an ellipsis. The size check also guards the table
// itself, since a row whose expected text exceeds its own limit cannot pass.
TEST_P(BoundedText, cutsToTheLimitWithAnEllipsisAndNeverSplitsALetter)
{
    const BoundedCase& c = GetParam();
    const QString shown = ErrorMessages::bounded(c.text, c.limit);
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(shown.size(), c.limit);
}

// U+1F600 takes two UTF-16 units: a cut between them would leave half a letter.
const QString face = QString::fromUcs4(U"\U0001F600");

// In "pairAtTheCut" the text has 3 + 2 + 3 = 8 units and the limit is 5, which leaves 4 units
// before the ellipsis. The fourth unit is the first half of the face, so the cut moves back to 3
// and the result has 4 units, one below the limit. "exactlyTheLimit" shows that a text of 5 units
// under a limit of 5 is not cut.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    BoundedText,
    ::testing::Values(BoundedCase {"short", QStringLiteral("خطأ"), 10, QStringLiteral("خطأ")},
                      BoundedCase {"exactlyTheLimit", QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
                      BoundedCase {"long", QStringLiteral("abcdefgh"), 5, QStringLiteral("abcd") + QChar(0x2026)},
                      BoundedCase {"arabicCut", QStringLiteral("مرحبا بكم"), 4, QStringLiteral("مرح") + QChar(0x2026)},
                      BoundedCase {"pairAtTheCut",
                                   QStringLiteral("abc") + face + QStringLiteral("xyz"),
                                   5,
                                   QStringLiteral("abc") + QChar(0x2026)},
                      BoundedCase {"huge",
                                   QString(1'000'000, QLatin1Char('x')),
                                   ErrorMessages::shownLimit,
                                   QString(ErrorMessages::shownLimit - 1, QLatin1Char('x')) + QChar(0x2026)}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ledrovo

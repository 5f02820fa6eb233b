/*
 * Turns a caught failure into one Arabic sentence by testing its dynamic type and then its kind,
 * code or operation; what() is never read for it. forUser tries the types in a fixed order and
 * hands the match to a helper in the unnamed namespace, while a failure that matches none gets one
 * general sentence. The helpers wrap paths for reading direction and use bounded to cut carried
 * names and values before placing them. report writes the failure to the log first and then
 * answers with forUser, so the log and the screen speak of the same failure. Nothing is kept
 * between calls.
 */
#include "data/errors/ErrorMessages.h"

#include "data/api/ApiException.h"
#include "data/errors/DataError.h"
#include "data/errors/PostingRefusals.h"
#include "platform/http/HttpException.h"
#include "platform/services/AppLogger.h"
#include "platform/services/FileException.h"
#include "platform/sql/SqlError.h"
#include "platform/text/Formatters.h"
#include "platform/text/InputLimits.h"

#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <utility>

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

// The shared last resort: for failures of a type not handled here, for thrown objects that are no
// std::exception, and after a switch whose value matched no case.
const QString unexpected = QStringLiteral("تعذّر إكمال العملية");

// A path is read left to right inside the Arabic sentence: isolated, its slashes stay where they belong.
QString isolated(const QString& path)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it; without the closing mark the
    // Arabic text that follows would be laid out inside the isolate too. Both marks are invisible
    // but part of the string, so the result is for display and no longer works as a file name.
    return QChar(0x2066) + path + QChar(0x2069);
}

QString forDamagedBook(const DatabaseOpenException& error)
{
    // The first path is filled in before the second sentence is joined on. Each arg call therefore
    // sees only its own literal, and a path that happens to contain "%1" is not filled with the
    // backup's path.
    const QString damaged
        = QStringLiteral("ملف الدفتر %1 تالف ولا يمكن قراءته، ولم يُغيَّر فيه شيء.").arg(isolated(error.path()));
    // An empty path means there is no backup, which the user is told outright instead of reading a
    // sentence that ends in nothing.
    if (error.latestBackup().isEmpty())
        return damaged + QStringLiteral(" لا توجد له نسخة احتياطية.");
    return damaged + QStringLiteral(" آخر نسخة احتياطية له: %1").arg(isolated(error.latestBackup()));
}

QString forOpening(const DatabaseOpenException& error)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a problem is added. CannotOpen breaks out to share the general opening sentence below.
    switch (error.problem()) {
    case DatabaseOpenException::Problem::Damaged:
        return forDamagedBook(error);
    case DatabaseOpenException::Problem::CannotPrepare:
        return QStringLiteral("تعذّر فتح الدفتر %1: الملف للقراءة فقط ويحتاج إلى تجهيز لا يمكن حفظه فيه")
            .arg(isolated(error.path()));
    case DatabaseOpenException::Problem::CannotOpen:
        break;
    }
    return QStringLiteral("تعذّر فتح ملف قاعدة البيانات: %1").arg(isolated(error.path()));
}

QString forReadOnly(const ReadOnlyDatabaseException& error)
{
    // Built like forOpening: only the newer-version case has advice of its own, and the read-only
    // file falls through to the sentence after the switch.
    switch (error.reason()) {
    case ReadOnlyReason::NewerVersion:
        return QStringLiteral("الدفتر %1 من إصدار أحدث من البرنامج: يُعرض للقراءة فقط ولا يُحفظ فيه أي تغيير. "
                              "حدّث البرنامج لتعديله.")
            .arg(isolated(error.path()));
    case ReadOnlyReason::ReadOnlyFile:
        break;
    }
    return QStringLiteral("الدفتر %1 مفتوح للقراءة فقط: لا توجد صلاحية للكتابة في الملف، فلا يُحفظ أي تغيير.")
        .arg(isolated(error.path()));
}

QString forDatabase(const SqlException& error)
{
    // The two specific types are tested before the code because they carry the book's path and
    // state. Judged by the SQLite code alone, a damaged book would lose its path and the word
    // about its backup.
    if (const auto* opening = dynamic_cast<const DatabaseOpenException*>(&error))
        return forOpening(*opening);
    if (const auto* readOnly = dynamic_cast<const ReadOnlyDatabaseException*>(&error))
        return forReadOnly(*readOnly);
    // SQLite keeps the primary code in the low 8 bits of an extended one, so the mask lets one
    // case cover a whole family: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
    // Without it, extended codes would fall to the default.
    switch (error.extendedCode() & 0xff) {
    case SQLITE_CANTOPEN:
        return QStringLiteral("تعذّر فتح ملف قاعدة البيانات");
    case SQLITE_FULL:
        return QStringLiteral("لا توجد مساحة كافية على القرص لحفظ البيانات");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("لا توجد صلاحية للكتابة في ملف قاعدة البيانات");
    // Busy is a conflict with another connection, locked one within the same connection or a
    // shared cache. Both can pass by themselves, hence the advice to try again.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("قاعدة البيانات مشغولة حالياً، يرجى المحاولة مرة أخرى");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("ملف قاعدة البيانات تالف");
    case SQLITE_IOERR:
        return QStringLiteral("تعذّرت القراءة من ملف قاعدة البيانات أو الكتابة فيه");
    // The mask has dropped which constraint failed (unique, not null, check, foreign key), so the
    // sentence has to name both a duplicate and an unacceptable value.
    case SQLITE_CONSTRAINT:
        return QStringLiteral("تعذّر حفظ البيانات: قيمة مكررة أو غير مقبولة");
    default:
        return QStringLiteral("حدث خطأ في قاعدة البيانات");
    }
}

QString forFile(const FileException& error)
{
    // Only the operation picks the sentence; the path is placed after it, isolated. An operation
    // outside these three reaches the general sentence below, which names no path.
    switch (error.operation()) {
    case FileException::Operation::CreateFolder:
        return QStringLiteral("تعذّر إنشاء المجلد: %1").arg(isolated(error.path()));
    case FileException::Operation::CopyFile:
        return QStringLiteral("تعذّر نسخ الملف إلى: %1").arg(isolated(error.path()));
    case FileException::Operation::WriteFile:
        return QStringLiteral("تعذّر حفظ الملف: %1").arg(isolated(error.path()));
    }
    return unexpected;
}

// The client's codes have their sentences; a code of the server's own is a failure of the server, whatever text
// came with it.
QString forApi(const ApiException& error)
{
    // The comparisons are exact and case-sensitive, so their order does not matter, but "timeout"
    // in small letters would count as a code of the server's own and get the last sentence.
    const QString& code = error.code();
    if (code == QLatin1String("TIMEOUT"))
        return QStringLiteral("انتهت مهلة الاتصال. يرجى المحاولة مرة أخرى.");
    // UNKNOWN shares the connection sentence, so a failure carrying that code sends the user to
    // check the internet connection.
    if (code == QLatin1String("CONNECTION_ERROR") || code == QLatin1String("UNKNOWN"))
        return QStringLiteral("فشل الاتصال بالخادم. تحقق من اتصالك بالإنترنت.");
    if (code == QLatin1String("UNAUTHORIZED"))
        return QStringLiteral("انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى.");
    if (code == QLatin1String("FORBIDDEN"))
        return QStringLiteral("ليس لديك صلاحية لهذا الإجراء.");
    if (code == QLatin1String("NOT_FOUND"))
        return QStringLiteral("العنصر المطلوب غير موجود.");
    if (code == QLatin1String("VALIDATION_ERROR"))
        return QStringLiteral("بيانات غير صالحة.");
    if (code == QLatin1String("INVALID_RESPONSE"))
        return QStringLiteral("استجابة غير صالحة من الخادم");
    if (code == QLatin1String("ANSWER_TOO_LARGE"))
        return QStringLiteral("ردّ الخادم أكبر من الحد المسموح به، ولم يُحفظ منه شيء.");
    if (code == QLatin1String("ANSWER_CUT_SHORT"))
        return QStringLiteral("انقطع ردّ الخادم قبل اكتماله، ولم يُحفظ منه شيء. يرجى المحاولة مرة أخرى.");
    return QStringLiteral("حدث خطأ في الخادم");
}

QString valueAt(const QStringList& values, qsizetype index)
{
    // A value that was not supplied becomes an empty string, so a refusal thrown with too few
    // values still gives a sentence instead of reading past the list. Only the upper end is
    // checked: the index must not be negative.
    return index < values.size() ? bounded(values.at(index), 60) : QString();
}

// "الحساب 1200 من نوع «المصروفات»، والبيع والشراء يرحّلان إلى «المدينون» 1200 من نوع «الأصول»."
QString fixedAccountSentence(const FixedAccountProblem& problem)
{
    const QString name = bounded(problem.name, 60);
    const QString neededType = bounded(problem.neededType, 60);
    // A stored type can be empty; it is then worded as unknown so that the quotation marks in the
    // sentence do not stand empty.
    const QString storedType
        = problem.storedType.isEmpty() ? QStringLiteral("غير معروف") : bounded(problem.storedType, 60);
    // %1 occurs twice and the code fills both places. All four texts go into one arg call, which
    // replaces in a single pass, so a name containing "%2" stays as typed.
    return QStringLiteral("الحساب %1 من نوع «%2»، والبيع والشراء يرحّلان إلى «%3» %1 من نوع «%4».")
        .arg(problem.code, storedType, name, neededType);
}

QString forUnfitAccounts(const DataErrorInfo& error)
{
    QStringList sentences;
    // The kind alone does not give access to the problems, so the concrete exception is looked up.
    // If the refusal is of another type, only the closing advice remains; with two unfit accounts
    // the user reads three sentences, joined by spaces.
    if (const auto* unfit = dynamic_cast<const FixedAccountException*>(&error)) {
        for (const FixedAccountProblem& problem : unfit->problems())
            sentences.append(fixedAccountSentence(problem));
    }
    sentences.append(QStringLiteral("غيّر رقم ذلك الحساب في دليل الحسابات ثم أعد المحاولة؛ لم يُرحَّل شيء."));
    return sentences.join(QLatin1Char(' '));
}

QString forMissingRate(const DataErrorInfo& error)
{
    QString day;
    QString from;
    QString to;
    // The day and the currencies live in the exception's own members, not in values(). A refusal
    // of this kind carried by another type still gets the sentence, with those places empty.
    if (const auto* missing = dynamic_cast<const MissingRateException*>(&error)) {
        day = Formatters::day(missing->day());
        from = bounded(Formatters::currencyLabel(missing->fromCurrency()), 60);
        to = bounded(Formatters::currencyLabel(missing->toCurrency()), 60);
    }
    return QStringLiteral("لا يوجد سعر صرف ليوم %1 (%2 إلى %3): سجّل سعر ذلك اليوم في أسعار الصرف "
                          "ثم أعد المحاولة؛ لم يُحفظ شيء.")
        .arg(day, from, to);
}

QString forPaymentAboveRemaining(const DataErrorInfo& error)
{
    QString remaining;
    // The remaining amount is formatted with the currency and decimals the exception carries, so
    // the figure does not depend on any setting looked up here.
    if (const auto* above = dynamic_cast<const PaymentAboveRemainingException*>(&error))
        remaining = bounded(Formatters::money(above->remaining(), above->currency(), above->decimals()), 60);
    return QStringLiteral("المبلغ أكبر من المتبقي على الفاتورة: %1").arg(remaining);
}

// The field and the fault a refusal carries as values at `index` and after; none when they are not there.
std::optional<std::pair<AmountField, AmountFault>> amountRefusalAt(const QStringList& values, qsizetype index)
{
    // Two values are needed from the index on: for index 1, where an invoice line's number comes
    // first, the list must hold at least 3.
    if (values.size() < index + 2)
        return std::nullopt;
    bool fieldRead = false;
    bool faultRead = false;
    const int field = values.at(index).toInt(&fieldRead);
    const int fault = values.at(index + 1).toInt(&faultRead);
    // The numbers are checked before the cast, so forAmount receives only enumerators that exist.
    // The upper bounds are the last enumerators, CreditLimit (5) and OverAHundred (4): one added
    // after them needs its bound moved here, or it is treated as unreadable. A field of "6" gives
    // no refusal.
    if (!fieldRead || !faultRead || field < 0 || field > static_cast<int>(AmountField::CreditLimit) || fault < 0
        || fault > static_cast<int>(AmountFault::OverAHundred))
        return std::nullopt;
    return std::pair {static_cast<AmountField>(field), static_cast<AmountFault>(fault)};
}

// "السطر 2 من الفاتورة: الخصم بين 0 و 100 %".
QString forInvoiceLine(const QStringList& values)
{
    const QString line = QStringLiteral("السطر %1 من الفاتورة").arg(valueAt(values, 0));
    if (const auto refused = amountRefusalAt(values, 1))
        return line + QStringLiteral(": ") + forAmount(refused->first, refused->second);
    // With the line number alone, as in {"2"}, the user still learns which line is wrong, but not
    // why.
    return QStringLiteral("بيانات %1 غير صالحة").arg(line);
}

QString forDataError(const DataErrorInfo& error)
{
    const QStringList& values = error.values();
    // Every kind has a case that returns, and there is no default, so compiler warnings can show a
    // new kind that has no sentence yet. Most sentences are fixed; the kinds that place values go
    // through valueAt or a helper, which cope with missing ones.
    switch (error.kind()) {
    case DataErrorKind::NoTenant:
        return QStringLiteral("لم يتم تحديد المستأجر");
    case DataErrorKind::AccountNotFound:
        return QStringLiteral("الحساب غير موجود");
    case DataErrorKind::AccountTypeNotFound:
        return QStringLiteral("نوع الحساب غير موجود");
    case DataErrorKind::EntryNotFound:
        return QStringLiteral("القيد غير موجود");
    case DataErrorKind::ContactNotFound:
        return QStringLiteral("جهة الاتصال غير موجودة");
    case DataErrorKind::DebtNotFound:
        return QStringLiteral("الدين غير موجود");
    case DataErrorKind::InvoiceNotFound:
        return QStringLiteral("الفاتورة غير موجودة");
    case DataErrorKind::ProductNotFound:
        return QStringLiteral("المنتج غير موجود");
    case DataErrorKind::InventoryItemNotFound:
        return QStringLiteral("صنف المخزون غير موجود");
    case DataErrorKind::WarehouseNotFound:
        return QStringLiteral("المستودع غير موجود");
    case DataErrorKind::ProductNotInCart:
        return QStringLiteral("المنتج غير موجود في السلة");
    case DataErrorKind::AmountNotPositive:
        return QStringLiteral("المبلغ يجب أن يكون رقماً أكبر من صفر");
    case DataErrorKind::AmountTooLarge:
        return QStringLiteral("المبلغ أكبر من الحد المسموح به");
    case DataErrorKind::NumberNotFinite:
        return QStringLiteral("قيمة رقمية غير صالحة");
    case DataErrorKind::NumberOutOfRange:
        return QStringLiteral("القيمة الرقمية خارج الحدود المسموح بها");
    case DataErrorKind::NumberNegative:
        return QStringLiteral("القيمة يجب ألا تكون سالبة");
    // The refused text travels in the values but is not shown.
    case DataErrorKind::UnknownValue:
        return QStringLiteral("قيمة غير معروفة");
    case DataErrorKind::InsufficientStock:
        return QStringLiteral("الكمية المتوفرة في المخزون غير كافية");
    case DataErrorKind::EntryTooFewLines:
        return QStringLiteral("يجب أن يحتوي القيد على سطرين على الأقل");
    case DataErrorKind::EntryLineBothSides:
        return QStringLiteral("لا يمكن أن يحتوي السطر على مبلغ مدين ومبلغ دائن معاً");
    case DataErrorKind::EntryLineNoSide:
        return QStringLiteral("يجب أن يحتوي كل سطر على مبلغ مدين أو دائن");
    case DataErrorKind::EntryUnbalanced:
        // The totals arrive already formatted, debit first and credit second; swapping them in the
        // thrower would swap them on the screen.
        return QStringLiteral("القيد غير متوازن: مجموع المدين %1 ومجموع الدائن %2")
            .arg(valueAt(values, 0), valueAt(values, 1));
    case DataErrorKind::EntryNotDraft:
        return QStringLiteral("لا يمكن ترحيل إلا القيود المسودة");
    case DataErrorKind::PaymentAboveRemaining:
        return forPaymentAboveRemaining(error);
    case DataErrorKind::NoRateForDay:
        return forMissingRate(error);
    case DataErrorKind::FixedAccountsUnfit:
        return forUnfitAccounts(error);
    case DataErrorKind::InvoiceLineInvalid:
        return forInvoiceLine(values);
    case DataErrorKind::AmountRefused:
        // Values that cannot be read as a field and a fault fall back to the same wording as a
        // number that is not finite, without naming a field.
        if (const auto refused = amountRefusalAt(values, 0))
            return forAmount(refused->first, refused->second);
        return QStringLiteral("قيمة رقمية غير صالحة");
    case DataErrorKind::InvoiceTotalsTooLarge:
        return QStringLiteral("مجاميع الفاتورة أكبر من الحد المسموح به");
    case DataErrorKind::InvoiceNotPosted:
        return QStringLiteral("الفاتورة مسودة لم تُرحَّل بعد: رحّلها أولاً ثم سجّل الدفعة.");
    case DataErrorKind::InvoiceAlreadyPosted:
        return QStringLiteral("الفاتورة مرحّلة من قبل");
    case DataErrorKind::InvoiceWithoutContact:
        return QStringLiteral("لا تُرحَّل فاتورة بلا عميل أو مورد");
    case DataErrorKind::ProductCodeTaken:
        return QStringLiteral("رمز المنتج مستخدم لمنتج آخر");
    case DataErrorKind::BarcodeTaken:
        return QStringLiteral("الباركود مستخدم لمنتج آخر");
    case DataErrorKind::SkuTaken:
        return QStringLiteral("رمز الصنف مستخدم لصنف آخر");
    case DataErrorKind::WarehouseCodeTaken:
        return QStringLiteral("رمز المستودع مستخدم لمستودع آخر");
    case DataErrorKind::TransferReferenceUsed:
        return QStringLiteral("رقم العملية هذا تم استخدامه مسبقاً.");
    case DataErrorKind::ServerAnswerInvalid:
        return QStringLiteral("استجابة غير صالحة من الخادم");
    case DataErrorKind::RecordUnsendable:
        return QStringLiteral("تعذّر إرسال سجل إلى الخادم");
    case DataErrorKind::EmailTaken:
        return QStringLiteral("البريد الإلكتروني مسجل مسبقاً. جرب تسجيل الدخول بدلاً من ذلك");
    case DataErrorKind::WrongCredentials:
        return QStringLiteral("البريد الإلكتروني أو كلمة المرور غير صحيحة");
    case DataErrorKind::PasswordTooShort:
        // The minimum of 8 is written into the sentence, not taken from the refusal, so it has to
        // be changed here if the rule changes.
        return QStringLiteral("كلمة المرور يجب أن تكون 8 أحرف على الأقل");
    case DataErrorKind::PasswordRefused:
        return QStringLiteral("كلمة المرور غير صالحة");
    case DataErrorKind::AccountServerUnreachable:
        return QStringLiteral("خطأ في الاتصال. تحقق من الإنترنت وحاول مرة أخرى");
    case DataErrorKind::AccountServerFailed:
        return QStringLiteral("خطأ في الخادم. حاول مرة أخرى لاحقاً");
    case DataErrorKind::AccountCallRefused:
        return QStringLiteral("فشلت العملية. حاول مرة أخرى");
    case DataErrorKind::NoDataYet:
        // The value is optional: when given, it names the document or figures that are missing and
        // ends the sentence.
        return values.isEmpty() ? QStringLiteral("لا توجد بيانات بعد")
                                : QStringLiteral("لا توجد بيانات %1").arg(valueAt(values, 0));
    }
    return unexpected;
}

} // namespace

// Works in two steps: the field gives its name and its complete sentence for a negative value,
// then the fault decides which of them is used. The negative sentences are written out per field
// because the Arabic adjective agrees with the gender of the name.
QString forAmount(AmountField field, AmountFault fault)
{
    QString name;
    QString negative;
    switch (field) {
    case AmountField::Quantity:
        name = QStringLiteral("الكمية");
        negative = QStringLiteral("الكمية لا تكون سالبة");
        break;
    case AmountField::UnitPrice:
        name = QStringLiteral("السعر");
        negative = QStringLiteral("السعر لا يكون سالباً");
        break;
    case AmountField::DiscountPercent:
        name = QStringLiteral("الخصم");
        // The discount has a bound on both sides, so a negative one is answered with the whole
        // range, the same text as one above 100.
        negative = QStringLiteral("الخصم بين 0 و 100 %");
        break;
    case AmountField::TaxPercent:
        name = QStringLiteral("الضريبة");
        negative = QStringLiteral("الضريبة لا تكون سالبة");
        break;
    case AmountField::TaxRate:
        name = QStringLiteral("نسبة الضريبة");
        negative = QStringLiteral("نسبة الضريبة لا تكون سالبة");
        break;
    case AmountField::CreditLimit:
        name = QStringLiteral("حد الائتمان");
        negative = QStringLiteral("حد الائتمان لا يكون سالباً");
        break;
    }
    switch (fault) {
    case AmountFault::Unreadable:
        return name + QStringLiteral(": رقم غير مقروء، اكتبه بالأرقام و\".\" للكسور (مثل 12.5)");
    case AmountFault::NotFinite:
        return name + QStringLiteral(": قيمة رقمية غير صالحة");
    case AmountFault::TooLarge:
        // The wording of the bound comes from InputLimits, so it is kept in one place.
        return name + QStringLiteral(": ") + InputLimits::tooLargeAmountMessage();
    case AmountFault::Negative:
        return negative;
    case AmountFault::OverAHundred:
        // The sentence names the discount itself and ignores the field, since this fault belongs
        // to discounts only.
        return QStringLiteral("الخصم بين 0 و 100 %");
    }
    return name + QStringLiteral(": قيمة رقمية غير صالحة");
}

QString forUser(const std::exception& error)
{
    // DataErrorInfo is not a std::exception; dataErrorOf finds it beside the standard base of a
    // DataError. It is asked first so that a refusal is told by its kind whichever standard
    // exception carries it.
    if (const DataErrorInfo* refusal = dataErrorOf(error))
        return forDataError(*refusal);
    if (const auto* database = dynamic_cast<const SqlException*>(&error))
        return forDatabase(*database);
    // Its message holds the refused record, Arabic names and all: never shown.
    if (const auto* invalid = dynamic_cast<const InvalidDataException*>(&error)) {
        // Only the reason is read from this exception, and it chooses between two fixed sentences.
        if (invalid->reason() == InvalidDataException::Reason::TextTooLong)
            return QStringLiteral("النص المدخل أطول من المسموح به");
        return QStringLiteral("بيانات غير صالحة");
    }
    if (const auto* file = dynamic_cast<const FileException*>(&error))
        return forFile(*file);
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return forApi(*api);
    // An HTTP failure is first turned into an ApiException, so both kinds of network failure share
    // the sentences of forApi.
    if (const auto* http = dynamic_cast<const HttpException*>(&error))
        return forApi(ApiException::fromHttpFailure(*http));
    // Anything else is a failure nobody words for the user (a library's, a programming error's): its text, in
    // whatever language, goes to the log only.
    return unexpected;
}

QString forUser(const std::exception_ptr& error)
{
    // No failure gives an empty string, so a caller can pass a stored pointer without testing it;
    // rethrowing a null one is undefined behaviour.
    if (!error)
        return {};
    try {
        // The object behind an exception_ptr can only be reached by rethrowing it. Catching by
        // reference keeps its dynamic type, on which the casts in the other overload depend.
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return forUser(failure);
    } catch (...) {
        return unexpected;
    }
}

QString report(const QString& context, const std::exception& error)
{
    // For an opening failure the path is added to the context, so the log names the book. The
    // user's sentence gets its path separately, in forOpening or forDamagedBook.
    if (const auto* opening = dynamic_cast<const DatabaseOpenException*>(&error))
        AppLogger::e(context + QStringLiteral(": cannot open ") + opening->path(), error);
    else
        AppLogger::e(context, error);
    return forUser(error);
}

QString report(const QString& context, const std::exception_ptr& error)
{
    // Without a failure nothing is logged and the answer is empty, as in forUser.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        // The other overload does both the logging and the wording, so the failure is logged once
        // and an opening failure keeps its path in the log.
        return report(context, failure);
    } catch (...) {
        // A thrown object that is no std::exception has no what(), so the pointer itself is handed
        // to the logger.
        AppLogger::e(context, error);
        return unexpected;
    }
}

QString forUnpreparedCodes(const QString& path)
{
    return QStringLiteral("الدفتر %1 مفتوح للقراءة فقط، وفيه رموز أو باركودات كُتبت خارج البرنامج ولم تُجهَّز للبحث: "
                          "قد لا يجدها البحث ولا مسح الباركود. افتح الدفتر بصلاحية الكتابة ليُجهّزها البرنامج.")
        .arg(isolated(path));
}

QString bounded(const QString& text, qsizetype limit)
{
    // The limit counts UTF-16 units, not visible letters; a text exactly at the limit is returned
    // unchanged.
    if (text.size() <= limit)
        return text;
    // One unit is reserved for the ellipsis: with a limit of 60, a text of 61 keeps 59 and ends up
    // 60 long. The lower bound of 0 matters because QString::left returns the whole text for a
    // negative count.
    qsizetype kept = std::max<qsizetype>(limit - 1, 0);
    // If the last kept unit is the first half of a surrogate pair, its second half was cut off, so
    // it is dropped too: in the same example 58 units and the ellipsis remain.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}

QString syncAnswerCutShort()
{
    // Unlike the ANSWER_CUT_SHORT sentence in forApi, which says nothing was saved, this one tells
    // the user that the complete part was kept.
    return QStringLiteral("انقطع ردّ الخادم قبل اكتماله. حُفظ ما وصل منه كاملاً، وتُكمل المزامنة التالية من حيث توقفت.");
}

} // namespace ErrorMessages

} // namespace ledrovo

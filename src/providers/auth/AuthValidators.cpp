/*
 * Checks the log-in and registration fields one at a time, each function returning the translated
 * message to show or none when the text passes. Emptiness is tested first, so an empty field gets
 * its own message instead of one about length or format. Texts are judged as given, without
 * trimming, and lengths count UTF-16 code units.
 */
#include "providers/auth/AuthValidators.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace ledrovo::authvalidators
{

namespace
{
// Shared by the log-in and registration checks, so both forms word the same refusal alike.
QString emptyEmail()
{
    return QCoreApplication::translate("ledrovo::authvalidators", "يرجى إدخال البريد الإلكتروني");
}

QString invalidEmail()
{
    return QCoreApplication::translate("ledrovo::authvalidators", "يرجى إدخال بريد إلكتروني صحيح");
}

QString emptyPassword()
{
    return QCoreApplication::translate("ledrovo::authvalidators", "يرجى إدخال كلمة المرور");
}

} // namespace

std::optional<QString> loginEmail(const QString& text)
{
    if (text.isEmpty())
        return emptyEmail();
    // Looser than registerEmail: "a@b" passes here but is refused there, having no dot after the
    // at sign.
    if (!text.contains(QLatin1Char('@')))
        return invalidEmail();
    return std::nullopt;
}

std::optional<QString> loginPassword(const QString& text)
{
    if (text.isEmpty())
        return emptyPassword();
    // "12345" is refused and "123456" passes. Registration asks for 8, so a password of 7 passes
    // only here.
    if (text.size() < 6)
        return QCoreApplication::translate("ledrovo::authvalidators", "كلمة المرور يجب أن تكون 6 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> fullName(const QString& text)
{
    if (text.isEmpty())
        return QCoreApplication::translate("ledrovo::authvalidators", "يرجى إدخال الاسم الكامل");
    if (text.size() < 3)
        return QCoreApplication::translate("ledrovo::authvalidators", "الاسم يجب أن يكون 3 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> registerEmail(const QString& text)
{
    // ASCII word characters only, as the form has always accepted: a plus sign, a top-level part of five or more
    // letters and Arabic letters are refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_.-]+@([A-Za-z0-9_-]+\\.)+[A-Za-z0-9_-]{2,4}\\z"));
    if (text.isEmpty())
        return emptyEmail();
    if (!pattern.match(text).hasMatch())
        return invalidEmail();
    return std::nullopt;
}

std::optional<QString> businessName(const QString& text)
{
    if (text.isEmpty())
        return QCoreApplication::translate("ledrovo::authvalidators", "يرجى إدخال اسم النشاط التجاري");
    // One character fewer than fullName asks for: a two-letter business name passes.
    if (text.size() < 2)
        return QCoreApplication::translate("ledrovo::authvalidators", "الاسم يجب أن يكون حرفين على الأقل");
    return std::nullopt;
}

std::optional<QString> registerPassword(const QString& text)
{
    if (text.isEmpty())
        return emptyPassword();
    if (text.size() < 8)
        return QCoreApplication::translate("ledrovo::authvalidators", "كلمة المرور يجب أن تكون 8 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> passwordConfirmation(const QString& text, const QString& password)
{
    if (text.isEmpty())
        return QCoreApplication::translate("ledrovo::authvalidators", "يرجى تأكيد كلمة المرور");
    // An exact comparison, heeding case and blanks. The password's own length is left to
    // registerPassword, so two equal short texts pass here.
    if (text != password)
        return QCoreApplication::translate("ledrovo::authvalidators", "كلمات المرور غير متطابقة");
    return std::nullopt;
}

} // namespace ledrovo::authvalidators

/*
 * Checks the fields of the log-in and registration forms one at a time: an empty optional accepts
 * the text, otherwise it holds the message to show. Each function tests for empty text first, so a
 * blank field asks for input instead of reporting a wrong format or length. The text is judged as
 * given, without trimming.
 */
#include "presentation/screens/auth/AuthValidators.h"

#include <QRegularExpression>

namespace ledrovo::authvalidators
{

namespace
{
// Shared by the log-in and registration checks, so that both word these cases alike.
const QString emptyEmail = QStringLiteral("يرجى إدخال البريد الإلكتروني");
const QString invalidEmail = QStringLiteral("يرجى إدخال بريد إلكتروني صحيح");
const QString emptyPassword = QStringLiteral("يرجى إدخال كلمة المرور");
} // namespace

// Looser than registerEmail(): an at sign anywhere is enough, so "a+b@c" passes here and is
// refused there.
std::optional<QString> loginEmail(const QString& text)
{
    if (text.isEmpty())
        return emptyEmail;
    if (!text.contains(QLatin1Char('@')))
        return invalidEmail;
    return std::nullopt;
}

std::optional<QString> loginPassword(const QString& text)
{
    if (text.isEmpty())
        return emptyPassword;
    // Log-in accepts from 6 characters, registration from 8: a password of 7 passes here but not
    // in registerPassword().
    if (text.size() < 6)
        return QStringLiteral("كلمة المرور يجب أن تكون 6 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> fullName(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("يرجى إدخال الاسم الكامل");
    if (text.size() < 3)
        return QStringLiteral("الاسم يجب أن يكون 3 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> registerEmail(const QString& text)
{
    // ASCII word characters only, as the form has always accepted: a plus sign, a top-level part of five or more
    // letters and Arabic letters are refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_.-]+@([A-Za-z0-9_-]+\\.)+[A-Za-z0-9_-]{2,4}\\z"));
    if (text.isEmpty())
        return emptyEmail;
    if (!pattern.match(text).hasMatch())
        return invalidEmail;
    return std::nullopt;
}

std::optional<QString> businessName(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("يرجى إدخال اسم النشاط التجاري");
    if (text.size() < 2)
        return QStringLiteral("الاسم يجب أن يكون حرفين على الأقل");
    return std::nullopt;
}

std::optional<QString> registerPassword(const QString& text)
{
    if (text.isEmpty())
        return emptyPassword;
    if (text.size() < 8)
        return QStringLiteral("كلمة المرور يجب أن تكون 8 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> passwordConfirmation(const QString& text, const QString& password)
{
    // Two empty fields are equal, but still get the request to confirm.
    if (text.isEmpty())
        return QStringLiteral("يرجى تأكيد كلمة المرور");
    if (text != password)
        return QStringLiteral("كلمات المرور غير متطابقة");
    return std::nullopt;
}

} // namespace ledrovo::authvalidators

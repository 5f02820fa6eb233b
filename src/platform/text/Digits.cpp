/*
 * Recognises decimal digits by their Unicode category and rewrites whole texts through that same
 * test.
 */
#include "platform/text/Digits.h"

#include <QList>

namespace ledrovo::Digits
{

int valueOf(char32_t code)
{
    if (QChar::category(code) != QChar::Number_DecimalDigit)
        return -1;
    return QChar::digitValue(code);
}

QString western(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // Walks whole code points, since a digit beyond the basic plane takes two UTF-16 units.
    for (const char32_t code : text.toUcs4()) {
        const int value = valueOf(code);
        if (value >= 0)
            result.append(QChar(u'0' + value));
        else
            result.append(QString::fromUcs4(&code, 1));
    }
    return result;
}

} // namespace ledrovo::Digits

#include "platform/text/IdentifyingText.h"

#include "platform/text/Digits.h"

namespace ledrovo::IdentifyingText
{

namespace
{

// Characters drawn as nothing that are not of the format category: the combining grapheme joiner, the
// variation selectors and the Hangul fillers.
bool isInvisibleMark(char32_t code)
{
    return code == 0x034F || (code >= 0x180B && code <= 0x180F) || (code >= 0xFE00 && code <= 0xFE0F)
        || (code >= 0xE0100 && code <= 0xE01EF) || code == 0x115F || code == 0x1160 || code == 0x3164 || code == 0xFFA0;
}

bool isDropped(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Format: // zero-width space and joiners, direction marks, embeddings and isolates, BOM
    case QChar::Other_Control:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return QChar::isSpace(code) || isInvisibleMark(code);
    }
}

QString withoutInvisibles(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (!isDropped(code))
            kept.append(QString::fromUcs4(&code, 1));
    }
    return kept;
}

} // namespace

QString normalForm(const QString& text)
{
    // Removed before folding, so that a mark between a letter and its accent does not keep them apart, and after
    // it, since folding turns wide and no-break spaces into plain ones.
    const QString folded = withoutInvisibles(withoutInvisibles(text).normalized(QString::NormalizationForm_KC));
    return Digits::western(folded);
}

QString sqlOf(const QString& column)
{
    return QLatin1String(sqlFunctionName) + QLatin1Char('(') + column + QLatin1Char(')');
}

} // namespace ledrovo::IdentifyingText

#include "platform/text/IdentifyingText.h"

#include "platform/text/Digits.h"

#include <QList>

#include <iterator>
#include <memory>
#include <optional>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>
#include <unicode/uversion.h>

namespace ledrovo::IdentifyingText
{

namespace
{

// Raised whenever the rules below change, so that books made again their stored forms.
constexpr int rulesVersion = 2;

// Characters drawn as nothing that are not of the format category: the combining grapheme joiner, the
// variation selectors and the Hangul fillers.
bool isInvisibleMark(char32_t code)
{
    return code == 0x034F || (code >= 0x180B && code <= 0x180F) || (code >= 0xFE00 && code <= 0xFE0F)
        || (code >= 0xE0100 && code <= 0xE01EF) || code == 0x115F || code == 0x1160 || code == 0x3164 || code == 0xFFA0;
}

constexpr char32_t tatweel = 0x0640;
constexpr char32_t arabicDecimalSeparator = 0x066B;

bool isDropped(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Format: // zero-width space and joiners, direction marks, embeddings and isolates, BOM
    case QChar::Other_Control:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing: // accents and Arabic vowel marks
    case QChar::Mark_Enclosing:
        return true;
    default:
        return code == tatweel || QChar::isSpace(code) || isInvisibleMark(code);
    }
}

// Hyphens, dashes and minus signs, which keyboards and word processors put where "-" was meant.
bool isDash(char32_t code)
{
    return QChar::category(code) == QChar::Punctuation_Dash || code == 0x2212 || code == 0x2796 || code == 0x02D7
        || code == 0x2043;
}

void appendCode(QString& text, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        text += QChar(QChar::highSurrogate(code));
        text += QChar(QChar::lowSurrogate(code));
    } else {
        text += QChar(char16_t(code));
    }
}

QString withoutInvisibles(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (!isDropped(code))
            appendCode(kept, code);
    }
    return kept;
}

struct SpoofCheckerClose
{
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// Unicode's table of characters drawn alike (confusables). Opened once; ICU allows its const use from any thread.
const USpoofChecker* spoofChecker()
{
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerClose> opened(uspoof_open(&status));
        return U_SUCCESS(status) ? std::move(opened) : nullptr;
    }();
    return checker.get();
}

// A letter of a script other than Latin (and Arabic, whose letters are joined and read as their own) that the
// table draws as a run of Latin letters, or nothing. Case stays: Cyrillic "А" is "A", Cyrillic "а" is "a".
std::optional<QString> latinLookAlike(char32_t code)
{
    if (code < 0x0370 || !QChar::isLetter(code))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(code), &status);
    if (U_FAILURE(status) || script == USCRIPT_LATIN || script == USCRIPT_ARABIC || script == USCRIPT_COMMON
        || script == USCRIPT_INHERITED)
        return std::nullopt;
    const USpoofChecker* checker = spoofChecker();
    if (!checker)
        return std::nullopt;
    const QString letter = QString::fromUcs4(&code, 1);
    UChar skeleton[16];
    const int32_t length = uspoof_getSkeleton(checker,
                                              0,
                                              reinterpret_cast<const UChar*>(letter.utf16()),
                                              int32_t(letter.size()),
                                              skeleton,
                                              int32_t(std::size(skeleton)),
                                              &status);
    if (U_FAILURE(status) || length <= 0)
        return std::nullopt;
    QString latin;
    for (int32_t index = 0; index < length; ++index) {
        const char16_t unit = skeleton[index];
        if (!((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')))
            return std::nullopt;
        latin.append(QChar(unit));
    }
    return latin;
}

// What is left once composed: invisibles dropped again (folding turns wide and no-break spaces into plain ones),
// and dashes, separators, digits and look-alike letters read as the characters they stand for.
QString readComposed(const QString& composed)
{
    QString read;
    read.reserve(composed.size());
    for (const char32_t code : composed.toUcs4()) {
        if (code < 0x80 && code > 0x20 && code != 0x7F) {
            read += QChar(char16_t(code));
        } else if (isDropped(code)) {
            continue;
        } else if (isDash(code)) {
            read += QLatin1Char('-');
        } else if (code == arabicDecimalSeparator) {
            read += QLatin1Char('.');
        } else if (const int digit = Digits::valueOf(code); digit >= 0) {
            read += QChar(char16_t(u'0' + digit));
        } else if (const std::optional<QString> latin = latinLookAlike(code)) {
            read += *latin;
        } else {
            appendCode(read, code);
        }
    }
    return read;
}

// Printable ASCII without blanks is its own normal form: most codes and barcodes, read without a copy.
bool isPlainAscii(const QString& text)
{
    for (const QChar character : text) {
        if (character.unicode() <= 0x20 || character.unicode() >= 0x7F)
            return false;
    }
    return true;
}

} // namespace

QString normalForm(const QString& text)
{
    if (isPlainAscii(text))
        return text;
    // Decomposed first, so that accents and vowel marks come apart from their letters and go with the invisible
    // characters; composed again afterwards.
    const QString decomposed = withoutInvisibles(text.normalized(QString::NormalizationForm_KD));
    return readComposed(decomposed.normalized(QString::NormalizationForm_KC));
}

QString formVersion()
{
    UVersionInfo icu;
    u_getUnicodeVersion(icu);
    char icuText[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(icu, icuText);
    return QStringLiteral("rules %1, Qt Unicode %2, ICU Unicode %3")
        .arg(rulesVersion)
        .arg(int(QChar::currentUnicodeVersion()))
        .arg(QString::fromLatin1(icuText));
}

} // namespace ledrovo::IdentifyingText

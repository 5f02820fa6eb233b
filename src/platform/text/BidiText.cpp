#include "platform/text/BidiText.h"

#include <QRegularExpression>

namespace ledrovo
{

namespace BidiText
{

namespace
{
const QChar leftToRightIsolate(0x2066);
const QChar firstStrongIsolate(0x2068);
const QChar popDirectionalIsolate(0x2069);

// The text between `opener` and its closing mark. An isolate the text opens is closed inside it, and a closing
// mark the text has no opener for is left out: the text can neither end the isolate early nor leave it open
// over what follows.
QString wrapped(QChar opener, const QString& text)
{
    QString inside;
    inside.reserve(text.size() + 2);
    inside += opener;
    qsizetype open = 0;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code >= 0x2066 && code <= 0x2068) {
            ++open;
        } else if (code == popDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        inside += character;
    }
    inside += QString(open + 1, popDirectionalIsolate);
    return inside;
}
} // namespace

QString isolateNumberRuns(const QString& text)
{
    // Not inside a word: a run starts after a blank, a bracket or the start, and ends on a letter, digit or ")".
    static const QRegularExpression run(
        QStringLiteral("(?<![\\p{L}\\p{N}])[-+(]?[0-9A-Za-z]+(?:[ \\-/.,:()]+[0-9A-Za-z]+)*\\)?"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QString isolated;
    isolated.reserve(text.size() + 8);
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator matches = run.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        QString piece = match.captured();
        if (!piece.contains(digit))
            continue;
        // A closing bracket belongs to the run only when the run opened one.
        qsizetype length = piece.size();
        if (piece.endsWith(QLatin1Char(')')) && piece.count(QLatin1Char('(')) < piece.count(QLatin1Char(')')))
            --length;
        isolated += QStringView(text).mid(copied, match.capturedStart() - copied);
        isolated += leftToRightIsolate;
        isolated += QStringView(text).mid(match.capturedStart(), length);
        isolated += popDirectionalIsolate;
        copied = match.capturedStart() + length;
    }
    isolated += QStringView(text).mid(copied);
    return isolated;
}

QString leftToRight(const QString& text)
{
    return wrapped(leftToRightIsolate, text);
}

QString isolate(const QString& text)
{
    return wrapped(firstStrongIsolate, text);
}

QString rightToLeftLine(const QString& text)
{
    return QChar(0x200F) + text;
}

bool isDirectionControl(QChar character)
{
    const char16_t code = character.unicode();
    return code == 0x200E || code == 0x200F || code == 0x061C || (code >= 0x202A && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069);
}

} // namespace BidiText

} // namespace ledrovo

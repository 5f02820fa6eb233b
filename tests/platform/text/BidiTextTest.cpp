#include "platform/text/BidiText.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct RunCase
{
    const char* name;
    const char* text;
    const char* isolated; // "[" and "]" stand for the isolate's start and end
};

class NumberRuns : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(NumberRuns, areIsolatedWithTheirBlanksBracketsAndSigns)
{
    QString expected = QString::fromUtf8(GetParam().isolated);
    expected.replace(QLatin1Char('['), QChar(0x2066));
    expected.replace(QLatin1Char(']'), QChar(0x2069));
    EXPECT_EQ(BidiText::isolateNumberRuns(QString::fromUtf8(GetParam().text)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    NumberRuns,
    ::testing::Values(RunCase {"internationalPhone", "هاتف: +249 912 345 678", "هاتف: [+249 912 345 678]"},
                      RunCase {"bracketedAreaCode", "(0123) 456-789", "[(0123) 456-789]"},
                      RunCase {"invoiceNumber", "رقم: INV-2026/0042", "رقم: [INV-2026/0042]"},
                      RunCase {"dateWithSlashes", "التاريخ: 2026/12/14", "التاريخ: [2026/12/14]"},
                      RunCase {"amountBeforeArabicCurrency", "1500.00 ج.س", "[1500.00] ج.س"},
                      RunCase {"closingBracketOfTheSentence", "الهاتف (0912 345)", "الهاتف [(0912 345)]"},
                      RunCase {"strayClosingBracketStaysOutside", "رقم 12) فقط", "رقم [12]) فقط"},
                      RunCase {"twoRuns", "من 1 إلى 20", "من [1] إلى [20]"},
                      RunCase {"negativeAmount", "الصافي: -250.00 ج.س", "الصافي: [-250.00] ج.س"},
                      RunCase {"rangeIsOneRun", "من 5 - 10", "من [5 - 10]"},
                      RunCase {"noDigits", "شركة Nile Trading", "شركة Nile Trading"},
                      RunCase {"empty", "", ""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// What the fix is for: laid out right to left, the isolated number keeps its typed order on the line.
TEST(NumberRunsInRightToLeftLines, keepTheirTypedOrderWhenLaidOut)
{
    const QString phone = QStringLiteral("+249 912 345 678");
    QTextLayout layout(QStringLiteral("هاتف: ") + BidiText::isolateNumberRuns(phone));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    // Visually left to right: each character of the number stands right of the one typed before it.
    const int start = static_cast<int>(layout.text().indexOf(phone));
    double previous = -1;
    for (int index = start; index < start + phone.size(); ++index) {
        if (layout.text().at(index).isSpace())
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns(index, 1);
        ASSERT_FALSE(runs.isEmpty()) << index;
        const double x = runs.constFirst().positions().constFirst().x();
        EXPECT_GT(x, previous) << index;
        previous = x;
    }
}

// Marks written as characters that stand out: "{" a first-strong isolate, "[" a left-to-right one, "}" the end of an
// isolate, "~" a right-to-left override.
QString withMarks(const char* text)
{
    QString marked = QString::fromUtf8(text);
    marked.replace(QLatin1Char('{'), QChar(0x2068));
    marked.replace(QLatin1Char('['), QChar(0x2066));
    marked.replace(QLatin1Char('}'), QChar(0x2069));
    marked.replace(QLatin1Char('~'), QChar(0x202E));
    return marked;
}

struct IsolateCase
{
    const char* name;
    const char* text;
    const char* isolated;
    const char* leftToRight;
};

class UserTextIsolates : public ::testing::TestWithParam<IsolateCase>
{
};

// The text keeps every mark it was typed with, except an end of isolate it opened none for; an isolate it leaves
// open is closed before the wrapper's own end.
TEST_P(UserTextIsolates, wrapTheTextWithoutLettingItEndOrOverrunTheIsolate)
{
    EXPECT_EQ(BidiText::isolate(withMarks(GetParam().text)), withMarks(GetParam().isolated));
    EXPECT_EQ(BidiText::leftToRight(withMarks(GetParam().text)), withMarks(GetParam().leftToRight));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         UserTextIsolates,
                         ::testing::Values(IsolateCase {"arabicName", "شركة النيل", "{شركة النيل}", "[شركة النيل}"},
                                           IsolateCase {"rightToLeftOverride", "~evil", "{~evil}", "[~evil}"},
                                           IsolateCase {"strayEndOfIsolate", "a}b", "{ab}", "[ab}"},
                                           IsolateCase {"isolateLeftOpen", "a[b", "{a[b}}", "[a[b}}"},
                                           IsolateCase {"balancedIsolate", "a[b}c", "{a[b}c}", "[a[b}c}"},
                                           IsolateCase {"empty", "", "{}", "[}"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The x of each glyph of `piece` in a line laid out right to left.
QList<double> glyphPositions(const QString& line, const QString& piece)
{
    QTextLayout layout(line);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    laidOut.setLineWidth(2000);
    layout.endLayout();
    QList<double> positions;
    const qsizetype start = line.indexOf(piece);
    for (qsizetype index = start; index < start + piece.size(); ++index) {
        const QList<QGlyphRun> runs = laidOut.glyphRuns(static_cast<int>(index), 1);
        if (!runs.isEmpty() && !line.at(index).isSpace())
            positions << runs.constFirst().positions().constFirst().x();
    }
    return positions;
}

// A label takes its direction, and its side, from its text's first letter: a right-to-left line that opens with a
// Latin word, a number or an isolated file name reads right to left once marked so.
TEST(RightToLeftLines, readRightToLeftWhateverTheyOpenWith)
{
    const QString opening[] {QStringLiteral("SMS، بريد إلكتروني، وغيرها"),
                             QStringLiteral("125 ج.س"),
                             BidiText::leftToRight(QStringLiteral("ميزان_المراجعة_17-12-2026.xlsx")),
                             QStringLiteral("العميل: Mohamed Ahmed")};
    for (const QString& text : opening)
        EXPECT_TRUE(BidiText::rightToLeftLine(text).isRightToLeft()) << text.toStdString();
    EXPECT_FALSE(opening[0].isRightToLeft()) << "a line opening with a Latin word reads left to right unmarked";
}

// A contact's title: a name holding a right-to-left override, then its code. Isolated, the name reverses only
// itself; the code after it keeps its typed order ("(CUS0002)", not "(2000SUC)").
TEST(UserTextInRightToLeftLines, doesNotReverseWhatFollowsIt)
{
    const QString code = QStringLiteral("CUS0002");
    const QString name = QChar(0x202E) + QStringLiteral("Evil");
    const QList<double> isolated = glyphPositions(
        QStringLiteral("عميل | ") + BidiText::isolate(name) + QStringLiteral(" (") + code + u')', code);
    ASSERT_EQ(isolated.size(), code.size());
    // Right to left around it, the Latin code reads left to right: each glyph right of the one typed before it.
    for (qsizetype index = 1; index < isolated.size(); ++index)
        EXPECT_GT(isolated[index], isolated[index - 1]) << index;
    // Without the isolate the override runs on and reverses it.
    const QList<double> bare
        = glyphPositions(QStringLiteral("عميل | ") + name + QStringLiteral(" (") + code + u')', code);
    ASSERT_EQ(bare.size(), code.size());
    EXPECT_LT(bare.last(), bare.first());
}

} // namespace

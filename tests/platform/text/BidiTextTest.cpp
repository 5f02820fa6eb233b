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

} // namespace

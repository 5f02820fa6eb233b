#include "platform/text/IdentifyingText.h"

#include "platform/sql/Executor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

struct FormCase
{
    const char* name;
    const char* typed;
    const char* normal;
};
void PrintTo(const FormCase& c, std::ostream* out)
{
    *out << c.name;
}

class NormalForm : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(NormalForm, isWhatTwoSpellingsOfOneCodeShare)
{
    EXPECT_EQ(IdentifyingText::normalForm(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().normal));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         NormalForm,
                         ::testing::Values(FormCase {"plainStaysAsItIs", "PRD-0001/a", "PRD-0001/a"},
                                           FormCase {"caseStays", "prd1", "prd1"},
                                           FormCase {"arabicIndicDigits", "١٢٣٤٥٦٧٨٩", "123456789"},
                                           FormCase {"easternArabicIndicDigits", "۱۲۳", "123"},
                                           FormCase {"devanagariDigits", "१२३", "123"},
                                           FormCase {"blanksAnywhere", " 123 456\t789 ", "123456789"},
                                           FormCase {"noBreakAndNarrowSpaces", "12\u00a034\u202f56", "123456"},
                                           FormCase {"zeroWidthSpace", "A\u200b1", "A1"},
                                           FormCase {"joinersAndWordJoiner", "A\u200c\u200d\u20601", "A1"},
                                           FormCase {"directionMarks", "\u200fA1\u200e\u061c", "A1"},
                                           FormCase {"embeddingsAndOverrides", "\u202bA1\u202c\u202e", "A1"},
                                           FormCase {"isolates", "\u2066A1\u2069\u2067\u2068", "A1"},
                                           FormCase {"byteOrderMarkAndSoftHyphen", "\ufeffA\u00ad1", "A1"},
                                           FormCase {"variationSelector", "A\ufe0f1", "A1"},
                                           FormCase {"fullwidthLettersAndDigits", "Ａ１ｂ２", "A1b2"},
                                           FormCase {"fullwidthSpaceAndHyphen", "Ａ\u3000－１", "A-1"},
                                           FormCase {"mathematicalDigits", "\U0001D7D9\U0001D7DA", "12"},
                                           FormCase {"composedAndDecomposedAccents", "E\u0301", "\u00c9"},
                                           FormCase {"invisibleBetweenLetterAndAccent", "E\u200b\u0301", "\u00c9"},
                                           FormCase {"onlyInvisible", "\u200b \u200e", ""},
                                           FormCase {"arabicLettersStay", "مخزن١", "مخزن1"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The database compares through the same function, and finds the rows through an index on it.
TEST(NormalFormInSql, isTheSameFunctionAndAnIndexCanHoldIt)
{
    QTemporaryDir folder;
    const std::unique_ptr<sql::Executor> executor = sql::Executor::open(folder.filePath(QStringLiteral("codes.db")));
    executor->execute(QStringLiteral("CREATE TABLE codes (tenant_id TEXT, code TEXT)"));
    executor->execute(QStringLiteral("CREATE INDEX codes_form ON codes (tenant_id, %1)")
                          .arg(IdentifyingText::sqlOf(QStringLiteral("code"))));
    executor->execute(QStringLiteral("INSERT INTO codes VALUES ('t', ?), ('t', ?), ('t', NULL)"),
                      sql::values(QStringLiteral("Ａ\u200b１"), QStringLiteral("B2")));

    const QString condition
        = QStringLiteral("tenant_id = 't' AND %1 = ?").arg(IdentifyingText::sqlOf(QStringLiteral("code")));
    const QList<sql::SqlRow> found = executor->select(QStringLiteral("SELECT code FROM codes WHERE ") + condition,
                                                      sql::values(QStringLiteral("A1")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.constFirst().read<QString>(QStringLiteral("code")), QStringLiteral("Ａ\u200b１"));

    const QList<sql::SqlRow> plan
        = executor->select(QStringLiteral("EXPLAIN QUERY PLAN SELECT code FROM codes WHERE ") + condition,
                           sql::values(QStringLiteral("A1")));
    ASSERT_FALSE(plan.isEmpty());
    EXPECT_TRUE(plan.constFirst().read<QString>(QStringLiteral("detail")).contains(QStringLiteral("codes_form")));
}

} // namespace

/*
 * Checks how doubles turn into text and how column values convert to and from their stored form.
 * One table of cases compares formatDouble with the expected text, and plain tests call fromSql
 * and toSql on ColumnType directly. The tests share no state and open no database, so their order
 * does not matter.
 */
#include "platform/sql/SqlValue.h"

#include <gtest/gtest.h>
#include <limits>

using namespace ledrovo::sql;
using namespace Qt::StringLiterals;

namespace
{

struct DoubleCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits or underscores.
    const char* name;
    double value;
    const char* text;
};

class DoubleText : public ::testing::TestWithParam<DoubleCase>
{
};

TEST_P(DoubleText, isTheShortestRoundTripWithADecimalOnWholeNumbers)
{
    EXPECT_EQ(formatDouble(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DoubleText,
                         ::testing::Values(DoubleCase {"zero", 0.0, "0.0"},
                                           DoubleCase {"whole", 15, "15.0"},
                                           DoubleCase {"half", 0.5, "0.5"},
                                           DoubleCase {"negative", -70, "-70.0"},
                                           DoubleCase {"tenth", 0.1, "0.1"},
                                           DoubleCase {"nan", std::numeric_limits<double>::quiet_NaN(), "NaN"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ColumnTypes, readStoredValuesByTheColumnsKind)
{
    // Booleans: 0 is false, any other number true.
    EXPECT_FALSE(ColumnType<bool>::fromSql(qint64(0)));
    EXPECT_TRUE(ColumnType<bool>::fromSql(qint64(1)));
    EXPECT_TRUE(ColumnType<bool>::fromSql(qint64(2)));
    // Integers truncate a stored real and parse a stored text; reals take integers.
    EXPECT_EQ(ColumnType<qint64>::fromSql(7.9), 7);
    EXPECT_EQ(ColumnType<qint64>::fromSql(u"42"_s), 42);
    EXPECT_EQ(ColumnType<double>::fromSql(qint64(100)), 100.0);
    // Date-times go in as whole seconds and come back as local times.
    const QDateTime written = QDateTime::fromMSecsSinceEpoch(1'700'000'000'999);
    // The 999 milliseconds are cut off, not rounded up to 1'700'000'001.
    EXPECT_EQ(std::get<qint64>(ColumnType<QDateTime>::toSql(written)), 1'700'000'000);
    const QDateTime read = ColumnType<QDateTime>::fromSql(qint64(1'700'000'000));
    // The stored second comes back as milliseconds ending in 000, so a written time with a
    // fraction does not equal the one read.
    EXPECT_EQ(read.toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
    // Dates before 1970 keep their own second too.
    EXPECT_EQ(std::get<qint64>(ColumnType<QDateTime>::toSql(QDateTime::fromMSecsSinceEpoch(-1500))), -2);
}

TEST(ColumnTypes, refuseNumbersThatAreNotFinite)
{
    // formatDouble still prints NaN as text; the refusal belongs to toSql, which throws before any
    // value is produced.
    EXPECT_ANY_THROW(ColumnType<double>::toSql(std::numeric_limits<double>::infinity()));
    EXPECT_ANY_THROW(ColumnType<double>::toSql(std::numeric_limits<double>::quiet_NaN()));
}

} // namespace

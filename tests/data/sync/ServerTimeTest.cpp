// The times a server sends are read exactly as Qt's ISO-8601 reading reads them, turned into local time: the same
// moment, the same kind of time, valid and invalid alike, in a zone whose clocks move twice a year.

#include "data/sync/ServerTime.h"

#include "support/TimeZoneScope.h"

#include <QDateTime>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ledrovo
{
namespace
{

// This gives the reference answer: Qt parses the text, anything it finds invalid becomes nullopt,
// and the rest is turned into local time. The reader under test has to match this result, so no
// expected times are written out by hand.
std::optional<QDateTime> qtReading(const std::string& text)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // Text without an offset is already local and stays as it is. Text with Z or an offset is
    // moved into the zone: 2024-05-17T09:41:07Z becomes 11:41:07 in Berlin, two hours ahead in
    // summer.
    return time.toLocalTime();
}

void expectAsQtReads(const std::string& text)
{
    SCOPED_TRACE(text);
    const std::optional<QDateTime> expected = qtReading(text);
    const std::optional<QDateTime> read = serverjson::readIsoTime(text);
    // An ASSERT leaves only this helper, so the caller's loop goes on to the next text. It also
    // guards the dereferences below, since past it both readings hold a value or neither does.
    ASSERT_EQ(read.has_value(), expected.has_value());
    if (!expected)
        return;
    // The moment alone would not show a wrong kind of time or offset. 2024-10-27T00:30:00Z and
    // 01:30:00Z both show 02:30 on the Berlin clock, and only the offset, 7200 or 3600 seconds,
    // tells them apart.
    EXPECT_EQ(read->toMSecsSinceEpoch(), expected->toMSecsSinceEpoch());
    EXPECT_EQ(read->timeSpec(), expected->timeSpec());
    EXPECT_EQ(read->date(), expected->date());
    EXPECT_EQ(read->time(), expected->time());
    EXPECT_EQ(read->offsetFromUtc(), expected->offsetFromUtc());
}

class ServerTimeTest : public ::testing::Test
{
protected:
    // Clocks go forward on 2024-03-31 at 02:00 and back on 2024-10-27 at 03:00.
    testsupport::TimeZoneScope _zone {"Europe/Berlin"};
};

TEST_F(ServerTimeTest, ReadsEveryFormAServerSendsAsQtDoes)
{
    const std::vector<std::string> texts {
        // What the book's own payloads hold, and the stand-in's.
        "2024-05-17T09:41:07.123",
        "2024-05-17T09:41:07.123456",
        "2024-05-17T09:41:07",
        "2024-05-17T09:41:07.5",
        "2024-05-17T09:41:07.12",
        "2024-05-17T09:41:07.9995",
        "2024-05-17T09:41:07.99999999",
        "2024-12-31T23:59:59.9996",
        "2024-05-17T09:41:07.000",
        "2024-12-31T23:59:59.999",
        "2024-02-29T00:00:00.000",
        "0001-01-01T00:00:00",
        "0999-06-15T12:00:00",
        "9999-12-31T23:59:59.999",
        // In UTC and at offsets, across a date line.
        "2024-05-17T09:41:07.123Z",
        "2024-05-17T09:41:07Z",
        "2024-01-01T00:30:00+03:00",
        "2024-12-31T23:30:00-05:30",
        "2024-05-17T09:41:07.123+00:00",
        "2024-05-17T09:41:07.123-00:00",
        "2024-05-17T09:41:07+23:59",
        // The hour clocks skip and the hour they pass twice.
        "2024-03-31T02:30:00",
        "2024-03-31T01:59:59.999",
        "2024-03-31T03:00:00",
        "2024-10-27T02:30:00",
        "2024-10-27T02:30:00Z",
        "2024-10-27T00:30:00Z",
        "2024-10-27T01:30:00Z",
    };
    for (const std::string& text : texts)
        expectAsQtReads(text);
}

// Four digits go one past the millisecond, so rounding comes into play. The seconds are 59, where
// a fraction rounded up to a whole second would have to carry into the minute.
TEST_F(ServerTimeTest, ReadsEveryFractionAsQtRoundsIt)
{
    for (int digits = 1; digits <= 4; ++digits) {
        int count = 1;
        // Gives ten to the power of digits, so that the loop below covers every fraction of that
        // length: 3 digits give the values 0 to 999.
        for (int power = 0; power < digits; ++power)
            count *= 10;
        for (int value = 0; value < count; ++value) {
            std::string fraction = std::to_string(value);
            // Leading zeros keep the place value: 7 in three digits is 007, not 7, which would
            // read as seven tenths. The subtraction cannot wrap, because value stays below count.
            fraction.insert(0, size_t(digits) - fraction.size(), '0');
            const std::string text = "2024-05-17T09:41:59." + fraction;
            const std::optional<QDateTime> read = serverjson::readIsoTime(text);
            const std::optional<QDateTime> expected = qtReading(text);
            ASSERT_TRUE(read && expected) << text;
            ASSERT_EQ(read->toMSecsSinceEpoch(), expected->toMSecsSinceEpoch()) << text;
        }
    }
}

TEST_F(ServerTimeTest, ReadsOtherFormsAndInvalidTextAsQtDoes)
{
    // The headings only sort the texts; Qt's own reading decides what counts as valid. The entry
    // with a length of 20 keeps the NUL after its 19 characters, which a plain literal would drop.
    const std::vector<std::string> texts {
        // Other forms Qt reads.
        "2024-05-17",
        "2024-05-17 09:41:07",
        "2024-05-17t09:41:07",
        "2024-05-17T09:41",
        "2024-05-17T09:41:07,250",
        "2024-05-17T09:41:07.123z",
        "2024-05-17T09:41:07+03",
        "2024-05-17T09:41:07+0330",
        "2024-05-17T24:00:00",
        "2024/05/17T09:41:07",
        "2024-05-17T09:41:07.12ab",
        "2024-05-17T09:41:07.1234x",
        // Invalid ones.
        "",
        "T",
        "not a time",
        "2024-13-01T00:00:00",
        "2024-02-30T00:00:00",
        "2023-02-29T00:00:00",
        "0000-01-01T00:00:00",
        "2024-05-17T25:00:00",
        "2024-05-17T09:60:00",
        "2024-05-17T09:41:60",
        "2024-05-17T09:41:07.",
        "2024-05-17T09:41:07+24:00",
        "2024-05-17T09:41:07+03:60",
        "2024-05-17T09:41:07+3:00",
        "2024-05-17T09:41:07ZZ",
        "2024-05-17T09:41:07 Z",
        "2024-05-17T-9:41:07",
        "-024-05-17T09:41:07",
        "2024-05-17X09:41:07",
        "2024-05-17T09:41:07.1-",
        std::string("2024-05-17T09:41:07\0", 20),
        "\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa4-05-17T09:41:07",
        "2024-05-17T09:41:07.\xd9\xa1",
    };
    for (const std::string& text : texts)
        expectAsQtReads(text);
}

} // namespace
} // namespace ledrovo

// A stored moment turned into local time by the zone's rules tells the same date and time of day as QDateTime's own
// local time, on both sides of a change of a zone's offset, and goes back to the same moment.

#include "platform/services/LocalZoneRules.h"

#include "support/TimeZoneScope.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <optional>

namespace
{

using ledrovo::LocalZoneRules;

struct ZoneCase
{
    const char* name;
    const char* zoneVariable;
    // A change of the zone's offset: the moments around it are tried second by second, the year around it hour by
    // hour.
    qint64 changeSecondsSinceEpoch;
    // Whether Qt reads the zone's rules itself; where it cannot, the moments are local times as QDateTime makes them.
    bool isRuledByQt;
};

class LocalZoneRulesTest : public ::testing::TestWithParam<ZoneCase>
{
protected:
    void SetUp() override
    {
        _zone.emplace(GetParam().zoneVariable);
        LocalZoneRules::recheckNow();
    }

    void TearDown() override
    {
        _zone.reset();
        LocalZoneRules::recheckNow();
    }

    static void expectSameAsLocalTime(qint64 secondsSinceEpoch)
    {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
        const QDateTime ruled = LocalZoneRules::at(secondsSinceEpoch);
        ASSERT_EQ(ruled.date(), local.date()) << GetParam().name << " at " << secondsSinceEpoch;
        ASSERT_EQ(ruled.time(), local.time()) << GetParam().name << " at " << secondsSinceEpoch;
        ASSERT_EQ(ruled.timeSpec(), GetParam().isRuledByQt ? Qt::TimeZone : Qt::LocalTime) << GetParam().name;
        // A moment of the hour a change of offset repeats keeps its own side (a local time may not).
        if (GetParam().isRuledByQt) {
            ASSERT_EQ(ruled.toSecsSinceEpoch(), secondsSinceEpoch) << GetParam().name;
        }
    }

private:
    std::optional<testsupport::TimeZoneScope> _zone;
};

TEST_P(LocalZoneRulesTest, tellsTheLocalDateAndTimeAroundAChangeOfOffset)
{
    const qint64 change = GetParam().changeSecondsSinceEpoch;
    for (qint64 moment = change - 2 * 3600; moment <= change + 2 * 3600; ++moment)
        expectSameAsLocalTime(moment);
    for (qint64 moment = change - 183 * 86400; moment <= change + 183 * 86400; moment += 3600)
        expectSameAsLocalTime(moment);
    expectSameAsLocalTime(0);
    expectSameAsLocalTime(-86400 * 365);
}

INSTANTIATE_TEST_SUITE_P(Zones,
                         LocalZoneRulesTest,
                         ::testing::Values(
                             // UTC+3 until 2017-11-01 00:00 local time, UTC+2 since.
                             ZoneCase {"khartoum", "Africa/Khartoum", 1509483600, true},
                             ZoneCase {"khartoumFile", ":/usr/share/zoneinfo/Africa/Khartoum", 1509483600, false},
                             // The autumn hour that repeats, 2025-10-26 01:00 UTC.
                             ZoneCase {"berlinAutumn", "Europe/Berlin", 1761440400, true},
                             // The spring hour that is skipped, 2025-03-09 07:00 UTC.
                             ZoneCase {"newYorkSpring", "America/New_York", 1741503600, true},
                             ZoneCase {"utc", "UTC", 1761440400, true}),
                         [](const ::testing::TestParamInfo<ZoneCase>& zoneCase) {
                             return std::string(zoneCase.param.name);
                         });

// A change of TZ is followed once the rules check the zone again: the moments of the new zone, not the old one's.
TEST(LocalZoneRulesChange, followsAChangeOfTheZone)
{
    const qint64 moment = 1761440400;
    for (const char* zone : {"Africa/Khartoum", "America/New_York"}) {
        const testsupport::TimeZoneScope localZone(zone);
        LocalZoneRules::recheckNow();
        EXPECT_EQ(LocalZoneRules::at(moment).time(), QDateTime::fromSecsSinceEpoch(moment).time()) << zone;
    }
    LocalZoneRules::recheckNow();
}

} // namespace

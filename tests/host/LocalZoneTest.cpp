// The kept local zone converts exactly as the system zone it names, DST included, and follows a change of the
// system zone once refreshed.

#include "host/LocalZone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>
#include <gtest/gtest.h>

namespace
{

using ledrovo::host::LocalZone;

// Instants around both DST changes of 2025 in Berlin and New York, the repeated autumn hour included.
struct Instant
{
    const char* name;
    qint64 secondsSinceEpoch;
};
constexpr Instant instants[] = {
    {"winter", 1736942400}, // 2025-01-15 12:00 UTC
    {"berlinSpringBefore", 1743296399}, // 2025-03-30 00:59:59 UTC, 01:59:59 CET
    {"berlinSpringAfter", 1743296400}, // 03:00 CEST
    {"berlinAutumnFirst", 1761438600}, // 2025-10-26 00:30 UTC, 02:30 CEST
    {"berlinAutumnSecond", 1761442200}, // 01:30 UTC, 02:30 CET again
    {"newYorkSpringBefore", 1741503599},
    {"newYorkSpringAfter", 1741503600},
    {"newYorkAutumnFirst", 1762063200},
    {"newYorkAutumnSecond", 1762066800},
    {"beforeEpoch", -86400 * 365},
};

// The zone's own conversion, beside the local one, for every instant of the table. Qt's own zone code is asked too
// where TZ names a zone (it takes the test's stand-in file for an unknown zone, as it would not /etc/localtime).
enum class QtZone
{
    Unasked,
    Asked
};
void expectLocalTimeIs(const char* zoneId, QtZone qtZone = QtZone::Asked)
{
    const QTimeZone zone(zoneId);
    ASSERT_TRUE(zone.isValid()) << zoneId;
    for (const Instant& instant : instants) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(instant.secondsSinceEpoch);
        const QDateTime expected = QDateTime::fromSecsSinceEpoch(instant.secondsSinceEpoch, zone);
        EXPECT_EQ(local.timeSpec(), Qt::LocalTime) << instant.name;
        EXPECT_EQ(local.date(), expected.date()) << zoneId << ' ' << instant.name;
        EXPECT_EQ(local.time(), expected.time()) << zoneId << ' ' << instant.name;
        EXPECT_EQ(local.offsetFromUtc(), expected.offsetFromUtc()) << zoneId << ' ' << instant.name;
        EXPECT_EQ(local.isDaylightTime(), expected.isDaylightTime()) << zoneId << ' ' << instant.name;
        // Back to the instant, as a write does; the repeated autumn hour keeps its own side.
        EXPECT_EQ(local.toSecsSinceEpoch(), instant.secondsSinceEpoch) << zoneId << ' ' << instant.name;
    }
    if (qtZone == QtZone::Unasked)
        return;
    EXPECT_EQ(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(instants[0].secondsSinceEpoch)),
              zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instants[0].secondsSinceEpoch)))
        << zoneId;
}

class LocalZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        _systemZonePath = QDir(_folder.path()).filePath(QStringLiteral("localtime"));
        pointSystemZoneAt("Europe/Berlin");
        // The library's default file cannot be changed here: the test plays the system zone with its own file,
        // named the way an unset TZ names the default one.
        qunsetenv("TZ");
        tzset();
    }
    void TearDown() override
    {
        if (_hadZone)
            qputenv("TZ", _previousZone);
        else
            qunsetenv("TZ");
        tzset();
    }

    void pointSystemZoneAt(const char* zoneId)
    {
        QFile::remove(_systemZonePath);
        ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zoneId), _systemZonePath));
    }

    const QByteArray _previousZone = qgetenv("TZ");
    const bool _hadZone = qEnvironmentVariableIsSet("TZ");
    QTemporaryDir _folder;
    QString _systemZonePath;
};

TEST_F(LocalZoneTest, keptZoneConvertsAsTheSystemZoneDstIncluded)
{
    ASSERT_TRUE(LocalZone::keep(_systemZonePath));
    expectLocalTimeIs("Europe/Berlin", QtZone::Unasked);
    // A refresh with the zone unchanged keeps TZ as it is.
    const QByteArray kept = qgetenv("TZ");
    LocalZone::refresh();
    EXPECT_EQ(qgetenv("TZ"), kept);
    expectLocalTimeIs("Europe/Berlin", QtZone::Unasked);
}

TEST_F(LocalZoneTest, refreshFollowsAChangedSystemZone)
{
    ASSERT_TRUE(LocalZone::keep(_systemZonePath));
    expectLocalTimeIs("Europe/Berlin", QtZone::Unasked);
    pointSystemZoneAt("America/New_York");
    LocalZone::refresh();
    expectLocalTimeIs("America/New_York");
    pointSystemZoneAt("Europe/Berlin");
    LocalZone::refresh();
    expectLocalTimeIs("Europe/Berlin");
}

// The program's own call: Qt's zone code still finds the system zone under the kept TZ.
TEST_F(LocalZoneTest, theSystemZoneFileStaysTheSystemZoneForQt)
{
    const QByteArray before = QTimeZone::systemTimeZoneId();
    ASSERT_TRUE(LocalZone::keep());
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_TRUE(QTimeZone::systemTimeZone().isValid());
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), before);
}

TEST_F(LocalZoneTest, aZoneTheUserSetIsLeftAlone)
{
    qputenv("TZ", "America/New_York");
    tzset();
    EXPECT_FALSE(LocalZone::keep(_systemZonePath));
    EXPECT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));
    LocalZone::refresh();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));
    expectLocalTimeIs("America/New_York");
}

TEST_F(LocalZoneTest, aZoneChangedAfterKeepingIsNotOverwrittenByRefresh)
{
    ASSERT_TRUE(LocalZone::keep(_systemZonePath));
    qputenv("TZ", "America/New_York");
    tzset();
    LocalZone::refresh();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));
    expectLocalTimeIs("America/New_York");
}

} // namespace

// The display time zone: a recording's zone in force and the system zone restored, without
// ever touching TZ or the C library's zone variables.
#include "format/DisplayTimeZone.h"

#include "format/ValueText.h"
#include "support/StringTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using format::DisplayTimeZone;
using format::TimeZoneValues;

constexpr char kPattern[] = "%Y-%m-%d %H:%M:%S %Z %z";

TimeZoneValues FiveHoursWestWithDaylight()
{
    TimeZoneValues zone;
    zone.secondsWest = 5 * 3600;
    zone.daylight = true;
    zone.daylightBias = -3600;
    zone.standardName = "RST";
    zone.daylightName = "RDT";
    return zone;
}

std::string Formatted(std::int64_t utc)
{
    return DisplayTimeZone::GetInstance().Format(kPattern, utc, 128).toStdString();
}

std::string SystemFormatted(std::int64_t utc)
{
    const std::time_t value = static_cast<std::time_t>(utc);
    std::tm fields{};
    localtime_r(&value, &fields);
    char text[128];
    std::strftime(text, sizeof text, kPattern, &fields);
    return text;
}

class DisplayTimeZoneTest : public ::testing::Test
{
protected:
    void TearDown() override { DisplayTimeZone::GetInstance().UseSystemZone(); }
};

// Runs with a given system zone and puts the process's zone back afterwards.
class SystemZone
{
public:
    explicit SystemZone(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            m_previous = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~SystemZone()
    {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_previous;
};

TEST_F(DisplayTimeZoneTest, RecordingZoneFollowsTheDefaultDaylightRule)
{
    // The system zone differs from the recording's, so the rule of a POSIX zone without
    // rules applies: second Sunday of March 02:00 to first Sunday of November 02:00.
    const SystemZone utc("UTC0");
    DisplayTimeZone::GetInstance().UseRecordingZone(FiveHoursWestWithDaylight());
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {1705320000, "2024-01-15 07:00:00 RST -0500"},  // January
        {1721044800, "2024-07-15 08:00:00 RDT -0400"},  // July
        {1710053999, "2024-03-10 01:59:59 RST -0500"},  // last second of standard time
        {1710054000, "2024-03-10 03:00:00 RDT -0400"},
        {1730613599, "2024-11-03 01:59:59 RDT -0400"},  // last second of daylight time
        {1730613600, "2024-11-03 01:00:00 RST -0500"},
        {0, "1969-12-31 19:00:00 RST -0500"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(Formatted(seconds), expected) << seconds;
}

TEST_F(DisplayTimeZoneTest, ZoneWithoutDaylightKeepsItsOffset)
{
    const SystemZone utc("UTC0");
    TimeZoneValues zone = FiveHoursWestWithDaylight();
    zone.daylight = false;
    DisplayTimeZone::GetInstance().UseRecordingZone(zone);
    EXPECT_EQ(Formatted(1721044800), "2024-07-15 07:00:00 RST -0500");
    zone.secondsWest = -19800;  // east of UTC, half an hour off
    DisplayTimeZone::GetInstance().UseRecordingZone(zone);
    EXPECT_EQ(Formatted(1721044800), "2024-07-15 17:30:00 RST +0530");
}

TEST_F(DisplayTimeZoneTest, ZoneEqualToTheSystemsUsesTheSystemRules)
{
    // Southern daylight time (October to April) is only right by the system's own rules.
    const SystemZone sydney("AEST-10AEDT,M10.1.0,M4.1.0/3");
    const TimeZoneValues system = DisplayTimeZone::SystemZoneValues(2024);
    EXPECT_EQ(system.secondsWest, -36000);
    EXPECT_TRUE(system.daylight);
    EXPECT_EQ(system.daylightBias, -3600);
    EXPECT_EQ(system.standardName, "AEST");
    EXPECT_EQ(system.daylightName, "AEDT");

    DisplayTimeZone::GetInstance().UseRecordingZone(system);
    EXPECT_EQ(Formatted(1705320000), "2024-01-15 23:00:00 AEDT +1100");
    EXPECT_EQ(Formatted(1721044800), "2024-07-15 22:00:00 AEST +1000");
}

TEST_F(DisplayTimeZoneTest, SystemZoneIsBackAfterRestoring)
{
    const SystemZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    DisplayTimeZone::GetInstance().UseRecordingZone(FiveHoursWestWithDaylight());
    EXPECT_TRUE(DisplayTimeZone::GetInstance().RecordingZone().has_value());
    DisplayTimeZone::GetInstance().UseSystemZone();
    EXPECT_FALSE(DisplayTimeZone::GetInstance().RecordingZone().has_value());
    for (const std::int64_t utc : {1705320000LL, 1721044800LL}) {
        EXPECT_EQ(Formatted(utc), SystemFormatted(utc));
    }
    EXPECT_EQ(Formatted(1721044800), "2024-07-15 14:00:00 CEST +0200");
}

TEST_F(DisplayTimeZoneTest, DateTimeValueUsesPattern450AndItsLimit)
{
    const SystemZone utc("UTC0");
    DisplayTimeZone::GetInstance().UseRecordingZone(FiveHoursWestWithDaylight());
    StringTable::Instance().Reset();
    EXPECT_EQ(FormatDateTimeValue(1721044800).toStdString(), "2024-07-15 08:00:00");
    // A pattern longer than 128 bytes gives an empty text rather than a cut one.
    StringTable::Instance().Load({{450, QString(60, u'x') + QStringLiteral(" %Y ") + QString(70, u'y')}});
    EXPECT_EQ(FormatDateTimeValue(0), QString());
    StringTable::Instance().Load({{450, QStringLiteral("%d %b %Y")}});
    EXPECT_EQ(FormatDateTimeValue(1721044800), QStringLiteral("15 Jul 2024"));
    StringTable::Instance().Reset();
}

TEST_F(DisplayTimeZoneTest, SwitchingZonesWhileAnotherThreadUsesLocaltime)
{
    std::atomic<bool> stop{false};
    std::thread library([&stop] {
        std::time_t now = 1721044800;
        std::tm fields{};
        while (!stop.load())
            localtime_r(&now, &fields);
    });
    for (int i = 0; i < 2000; ++i) {
        if (i % 2 == 0)
            DisplayTimeZone::GetInstance().UseRecordingZone(FiveHoursWestWithDaylight());
        else
            DisplayTimeZone::GetInstance().UseSystemZone();
        EXPECT_FALSE(Formatted(1721044800 + i).empty());
    }
    stop = true;
    library.join();
}

}  // namespace

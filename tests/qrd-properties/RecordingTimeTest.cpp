// Times in a recording PC's zone equal what the C library shows for the same zone as a POSIX
// TZ, without the process's TZ being touched.
#include "QrdTestSupport.h"

#include "info/RecordingInfo.h"
#include "info/RecordingTime.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

constexpr char kFormat[] = "%Y-%m-%d %H:%M:%S %Z";

struct ZoneCase {
    std::int32_t secondsWest;
    bool daylight;
    const char* posixZone;  // what date needs to show the same zone
};

constexpr ZoneCase kZones[] = {
    {18000, true, "EST5EDT,M3.2.0,M11.1.0"},
    {0, false, "EST0"},
    {-3600, true, "EST-1EDT,M3.2.0,M11.1.0"},
    {-12600, false, "EST-3:30"},
};

// Mid-January and mid-July, and a second each side of the 2024 changes seen from UTC-5.
constexpr std::int64_t kTimes[] = {1705320000, 1721044800, 1710053999, 1710054000,
                                   1730613599, 1730613600, 1730609999, 0, 2147483647};

std::string recordingZoneText(std::int64_t utc, const ZoneCase& zone) {
    const auto local = qrd::toRecordingLocalTime(utc, {zone.secondsWest, zone.daylight});
    if (!local)
        return "(none)";
    return qrd::formatTime(kFormat, local->fields, local->inDaylight ? "EDT" : "EST");
}

TEST(RecordingTime, EqualsThePosixZoneOfTheRecording) {
    for (const ZoneCase& zone : kZones)
        for (const std::int64_t utc : kTimes)
            EXPECT_EQ(recordingZoneText(utc, zone), qrdtest::dateText(zone.posixZone, utc, kFormat))
                << zone.posixZone << " at " << utc;
}

// The fill converts the times of real 1.18 recordings by their zone block.
TEST(RecordingTime, RecordingsShowTheirStartAndEndInTheirZone) {
    const char* const kSavedTz = std::getenv("TZ");
    const std::string savedTz = kSavedTz ? kSavedTz : "(unset)";
    qrdtest::RecordingFolder folder;
    qrd::CaptureFormats formats = qrdtest::englishFormats();
    formats.time = kFormat;
    for (const ZoneCase& zone : kZones) {
        for (const std::uint32_t start : {1705320000u, 1721044800u}) {
            auto layout = qrdtest::recordingSpec(1, 18, start, 7200);
            layout.zone = {zone.secondsWest, zone.daylight ? 1 : 0, -3600, std::string("Std Zone"),
                         std::string("Dst Zone")};
            const auto texts = qrd::readRecordingInfo(folder.write("zone.qrd", layout), formats);
            ASSERT_EQ(texts.status, 0);
            const std::string expectedStart = qrdtest::dateText(zone.posixZone, start, kFormat);
            const bool daylight = expectedStart.ends_with("EDT");
            // The zone is named by the recording's own names.
            EXPECT_EQ(texts.zone, daylight ? "Dst Zone" : "Std Zone") << zone.posixZone;
            const std::string shownAs = daylight ? "Dst Zone" : "Std Zone";
            EXPECT_EQ(texts.start, expectedStart.substr(0, expectedStart.rfind(' ') + 1) + shownAs)
                << zone.posixZone << " at " << start;
            const std::string expectedEnd = qrdtest::dateText(zone.posixZone, start + 7200, kFormat);
            EXPECT_EQ(texts.end.substr(0, 20), expectedEnd.substr(0, 20));
        }
    }
    const char* const afterTz = std::getenv("TZ");
    EXPECT_EQ(afterTz ? afterTz : "(unset)", savedTz);
}

// The fill never writes the process's zone: another thread's localtime_r runs beside it
// (ThreadSanitizer builds report any race).
TEST(RecordingTime, FillsBesideAnotherThreadsLocalTime) {
    qrdtest::RecordingFolder folder;
    const std::string path = folder.write("threads.qrd", qrdtest::recordingSpec(1, 18, 1721044800u, 90));
    std::atomic<bool> stop{false};
    std::thread other([&stop] {
        while (!stop.load()) {
            const std::time_t now = std::time(nullptr);
            std::tm fields{};
            localtime_r(&now, &fields);
        }
    });
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(qrd::readRecordingInfo(path, qrdtest::englishFormats()).status, 0);
    stop = true;
    other.join();
}

}  // namespace

// Which texts a recording fills, by what its reader makes of it.
#include "QrdTestSupport.h"

#include "info/RecordingInfo.h"

#include <Kestor/PlaybackData.h>

#include <filesystem>

namespace {

using qrd::RecordingInfo;

// Follows each table entry's pointer to member into texts and keeps the ids whose text is not
// empty. The ids come out in the order of kValueControls, and the vector comparisons below depend
// on that order.
std::vector<std::string> filledControls(const RecordingInfo& texts) {
    std::vector<std::string> filled;
    for (const auto& control : qrd::kValueControls)
        if (!(texts.*control.text).empty())
            filled.push_back(std::to_string(control.id));
    return filled;
}

// These have to stand in the order of kValueControls, not in numeric order.
const std::vector<std::string> kEveryControl = {"1225", "1221", "1222", "1223", "1228",
                                                "1224", "1226", "1227", "1057", "1199"};

TEST(RecordingInfo, AFullRecordingFillsEveryText) {
    qrdtest::RecordingFolder folder;
    auto layout = qrdtest::recordingSpec(1, 18, 1705320000, 3725);
    // The upper three 16-bit words give the program version expected below: 0x0002, 0x0005 and
    // 0x04D2 are 2, 5 and 1234.
    layout.headerTag = 0x0002000504D20007ull;
    const auto texts = qrd::readRecordingInfo(folder.write("full.qrd", layout), qrdtest::englishFormats());
    ASSERT_EQ(texts.status, 0);
    EXPECT_EQ(filledControls(texts), kEveryControl);
    EXPECT_EQ(texts.fileName, "full.qrd");
    // 1705320000 is 12:00:00 UTC, shown five hours earlier in the recording's zone. Adding 3725
    // seconds, or 1 hour, 2 minutes and 5 seconds, gives the end.
    EXPECT_EQ(texts.start, "Mon 15 Jan 2024 07:00:00");
    EXPECT_EQ(texts.end, "Mon 15 Jan 2024 08:02:05");
    EXPECT_EQ(texts.zone, "Eastern Standard Time");
    EXPECT_EQ(texts.duration, "01:02:05");
    EXPECT_EQ(texts.formatVersion, "1.18");
    EXPECT_EQ(texts.programVersion, "2.5.1234");
    EXPECT_EQ(texts.sensor, "02:00:00:12:34:56 (1193046)");
    EXPECT_EQ(texts.bands, "2.4 \u2013 2.4835 GHz\r\n5.15 \u2013 5.35 GHz\r\n");
    const auto bytes = std::filesystem::file_size(folder.path() / "full.qrd");
    // Sizes are rounded to the nearest KB: 1535 bytes would show as 1 KB, 1536 as 2 KB.
    EXPECT_EQ(texts.size, std::to_string((bytes + 512) / 1024) + " KB");
}

// Before 1.14 a recording keeps no zone: its times are the PC's own.
TEST(RecordingInfo, ARecordingWithoutZoneShowsTheSystemZone) {
    qrdtest::RecordingFolder folder;
    const std::uint32_t start = 1721044800;
    const auto texts =
        qrd::readRecordingInfo(folder.write("old.qrd", qrdtest::recordingSpec(1, 13, start, 59)), qrdtest::englishFormats());
    ASSERT_EQ(texts.status, 0);
    EXPECT_EQ(filledControls(texts), kEveryControl);
    const std::time_t value = start;
    std::tm local{};
    // The expected texts come from the test process's own zone, so the test holds on a machine in
    // any zone.
    localtime_r(&value, &local);
    EXPECT_EQ(texts.zone, local.tm_zone);
    EXPECT_EQ(texts.start, qrd::formatTime(qrdtest::englishFormats().time, local, local.tm_zone));
    // Below one minute the duration is a plain count of seconds.
    EXPECT_EQ(texts.duration, "59 s");
    EXPECT_EQ(texts.formatVersion, "1.13");
}

TEST(RecordingInfo, ANewerFormatShowsOnlyItsVersions) {
    qrdtest::RecordingFolder folder;
    const auto texts = qrd::readRecordingInfo(folder.write("new.qrd", qrdtest::recordingSpec(2, 0, 1705320000, 60)),
                                              qrdtest::englishFormats());
    // The open fails, yet the version texts are filled, unlike for the unreadable files in the
    // next test.
    EXPECT_EQ(texts.status, static_cast<int>(kestor::OPEN_PLAYBACK_VERSION_TOO_NEW));
    // These are the ids of the file name, the format version and the program version.
    EXPECT_EQ(filledControls(texts), (std::vector<std::string>{"1225", "1226", "1227"}));
    EXPECT_EQ(texts.formatVersion, "2.0");
    // The layout keeps the header tag of sampleLayout here; in hexadecimal the three numbers are
    // 0x1122, 0x3344 and 0x5566.
    EXPECT_EQ(texts.programVersion, "4386.13124.21862");
}

TEST(RecordingInfo, UnreadableFilesShowOnlyTheirName) {
    qrdtest::RecordingFolder folder;
    auto truncated = recordingfixture::buildRecording(qrdtest::recordingSpec(1, 18, 1705320000, 60)).bytes;
    // Half of the file is left, so its beginning is still that of a recording and the result is a
    // corrupt file, not a foreign one.
    truncated.resize(truncated.size() / 2);
    std::filesystem::create_directory(folder.path() / "folder.qrd");
    const struct {
        std::string path;
        sarn::OpenStatus status;
    } cases[] = {
        {(folder.path() / "missing.qrd").string(), kestor::OPEN_PLAYBACK_FILE_MISSING},
        {(folder.path() / "folder.qrd").string(), kestor::OPEN_PLAYBACK_FAILED},
        {folder.writeBytes("text.qrd", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}),
         kestor::OPEN_PLAYBACK_NOT_A_RECORDING},
        {folder.writeBytes("truncated.qrd", truncated), kestor::OPEN_PLAYBACK_FILE_CORRUPT},
    };
    for (const auto& c : cases) {
        const auto texts = qrd::readRecordingInfo(c.path, qrdtest::englishFormats());
        EXPECT_EQ(texts.status, static_cast<int>(c.status)) << c.path;
        // 1225 is the file name, which is taken from the path and so needs no readable file.
        EXPECT_EQ(filledControls(texts), std::vector<std::string>{"1225"}) << c.path;
        EXPECT_EQ(texts.fileName, std::filesystem::path(c.path).filename().string());
    }
}

// The whole path is read, however long; the name is its last part.
TEST(RecordingInfo, LongPathsAreTakenWhole) {
    qrdtest::RecordingFolder folder;
    std::filesystem::path deep = folder.path();
    // Twelve folders of 30 characters, each with a separator, add 372 characters to the path,
    // while each single name stays short enough for common file systems.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(30, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const std::string path = (deep / "long name.qrd").string();
    // Guards the test's own premise: with a shorter path the checks below would prove nothing.
    ASSERT_GT(path.size(), 260u);
    recordingfixture::writeFile(path, recordingfixture::buildRecording(qrdtest::recordingSpec(1, 18, 1705320000, 60)).bytes);
    const auto texts = qrd::readRecordingInfo(path, qrdtest::englishFormats());
    EXPECT_EQ(texts.status, 0);
    EXPECT_EQ(texts.fileName, "long name.qrd");
}

}  // namespace

// Damaged and hostile recordings whose length field still matches: refused before anything
// of a crafted size is allocated, and embedded names that would leave the reader's folder.

#include "AllocationProbe.h"
#include "RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;

// Far below every crafted count here, far above what the sample header needs.
constexpr std::size_t LARGE_ALLOCATION = 256 * 1024;

struct CraftCase {
    const char* name;
    std::function<void(BuiltRecording&)> craft;
    const char* item;  // named by the log line
};

// Names the case in test listings in place of its bytes.
void PrintTo(const CraftCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<CraftCase> craftCases() {
    return {
        {"huge_zone_name", [](BuiltRecording& b) { b.patchU32(b.standardZoneNameOffset, 0xFFFFFFF0); },
         "standard zone name"},
        {"huge_client_count", [](BuiltRecording& b) { b.patchU32(b.clientCountOffset, 0x7FFFFFFF); }, "client count"},
        {"huge_classifier_count", [](BuiltRecording& b) { b.patchU32(b.classifierCountOffset, 0x10000000); },
         "classifier count"},
        {"huge_settings_block", [](BuiltRecording& b) { b.patchU32(b.settingsOffset, 900000); }, "settings file"},
        {"huge_stream_count", [](BuiltRecording& b) { b.patchU32(b.streamCountOffset, 0xFFFFFFFF); }, "stream count"},
        {"section_past_the_end", [](BuiltRecording& b) { b.patchU32(b.sectionOffsets[1] + 4, 1000); },
         "stream section length"},
        // 8 + S > L: the state runs past its own section into the next.
        {"state_longer_than_its_section", [](BuiltRecording& b) { b.patchU32(b.sectionOffsets[0] + 8, 30); },
         "stream state length"},
        {"section_shorter_than_its_counts", [](BuiltRecording& b) { b.patchU32(b.sectionOffsets[1] + 4, 4); },
         "stream section length"},
        {"more_messages_than_bytes", [](BuiltRecording& b) { b.patchU32(b.sectionOffsets[0] + 12, 3); },
         "stream message count"},
        {"cut_inside_the_classifiers",
         [](BuiltRecording& b) {
             // Room for the count's smallest records, not for the first real one.
             b.bytes.resize(b.classifierCountOffset + 4 + 100);
             b.fixLength();
         },
         "classifier"},
    };
}

class CraftedRecordings : public RecordingTest, public ::testing::WithParamInterface<CraftCase> {};

TEST_P(CraftedRecordings, AreRefusedNamingTheItemBeforeALargeAllocation) {
    const CraftCase& c = GetParam();
    BuiltRecording built = buildRecording(sampleLayout(1, 18));
    c.craft(built);
    const std::u16string path = place("crafted.qrd", built.bytes);
    {
        PlaybackData data(path.c_str());
        allocationprobe::reset();
        EXPECT_EQ(data.parseHeader(), kestor::OPEN_PLAYBACK_FILE_CORRUPT);
        EXPECT_LT(allocationprobe::largest(), LARGE_ALLOCATION);
        EXPECT_EQ(data.file, nullptr);
        EXPECT_TRUE(logHas(std::string("Attempt to open corrupted file for playback: ") + c.item + " at byte "));
    }
    // Whatever was read and extracted before the damage goes with the reader.
    EXPECT_TRUE(fs::is_empty(tempRoot()));
}

INSTANTIATE_TEST_SUITE_P(Damage, CraftedRecordings, ::testing::ValuesIn(craftCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RecordingTest, ConfigurationNamesThatAreNotPlainFileNamesAreSkipped) {
    const fs::path outside = fs::temp_directory_path().parent_path() / ("outside-" + std::to_string(::getpid()));
    RecordingLayout layout = sampleLayout(1, 18);
    const std::u16string absolute = u16(folder() / "planted.xml");
    layout.configFiles = {
        {u"../x", "up"},
        {absolute, "absolute"},
        {u"a/b", "nested"},
        {u"..", "parent"},
        {u".", "self"},
        {u"", "empty"},
        {u"a\\b", "backslash"},
        {u"line\nbreak", "control"},
        {std::u16string(256, u'n'), "too long"},
        {u16(outside), "outside"},
        {u"good.xml", "kept"},
    };
    const std::u16string path = place("names.qrd", buildRecording(layout).bytes);

    PlaybackData data(path.c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    ASSERT_EQ(data.configFileCount, 1);
    ASSERT_EQ(data.configFilePaths.size(), 1u);
    const fs::path kept(utf8(data.configFilePaths[0]));
    EXPECT_EQ(kept.filename(), "good.xml");
    EXPECT_EQ(kept.parent_path(), fs::path(utf8(data.settingsCopyPath)).parent_path());
    // Nothing but the settings copy and the one good file below the temporary root.
    std::vector<std::string> files = filesBelowTempRoot();
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(fs::path(files[0]).filename(), "good.xml");
    EXPECT_EQ(fs::path(files[1]).filename(), "names.qrd.xml");
    EXPECT_FALSE(fs::exists(folder() / "planted.xml"));
    EXPECT_FALSE(fs::exists(folder() / "x"));
    EXPECT_FALSE(fs::exists(folder() / "recordings" / "x"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(logHas("not a plain file name: \"../x\""));
    EXPECT_TRUE(logHas("not a plain file name: \"line\\x0Abreak\""));
}

TEST_F(RecordingTest, ReadersOfSameNamedRecordingsKeepTheirOwnCopies) {
    RecordingLayout first = sampleLayout(1, 18);
    first.settings = "first settings";
    first.configFiles = {{u"channels.xml", "first channels"}};
    RecordingLayout second = first;
    second.settings = "second settings";
    second.configFiles = {{u"channels.xml", "second channels"}};
    const std::u16string firstPath = place("a/same.qrd", buildRecording(first).bytes);
    const std::u16string secondPath = place("b/same.qrd", buildRecording(second).bytes);

    auto one = std::make_unique<PlaybackData>(firstPath.c_str());
    ASSERT_EQ(one->parseHeader(), sarn::OPEN_CONNECTED);
    PlaybackData two(secondPath.c_str());
    ASSERT_EQ(two.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_NE(one->settingsCopyPath, two.settingsCopyPath);
    EXPECT_EQ(fs::path(utf8(one->settingsCopyPath)).filename(), fs::path(utf8(two.settingsCopyPath)).filename());
    EXPECT_EQ(contentsOf(one->settingsCopyPath), "first settings");
    EXPECT_EQ(contentsOf(two.settingsCopyPath), "second settings");
    EXPECT_EQ(contentsOf(one->configFilePaths[0]), "first channels");

    one.reset();
    EXPECT_EQ(contentsOf(two.settingsCopyPath), "second settings");
    EXPECT_EQ(contentsOf(two.configFilePaths[0]), "second channels");
    EXPECT_EQ(filesBelowTempRoot().size(), 2u);
}

}  // namespace
}  // namespace recordingfixture

// Recordings of every header layout load with the fields their version holds, and the
// embedded files land in the reader's own folder.

#include "RecordingTestSupport.h"

#include <Sarn/TextConversion.h>

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <sstream>

namespace recordingfixture {
namespace {

// Builds recordings from sample layouts, places them in a folder and checks what
// PlaybackData::parseHeader makes of them. The parameterised test runs one layout through header
// versions and session flags, working out from the minor number which fields the file holds and
// which defaults the reader must supply instead. The edge tests change single parts of the newest
// layout: empty or absent blocks, a repeated section key, and the life of the extracted files.
// Expected section positions come from the offsets buildRecording reports, so they follow the
// layout when it changes.
struct VersionCase {
    unsigned minor;
    std::uint32_t sessionFlags;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << "1." << c.minor << " flags " << c.sessionFlags;
}

bool atLeast(unsigned minor, unsigned ref) {
    return minor >= ref;
}

class HeaderVersions : public RecordingTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(HeaderVersions, LoadsTheFieldsOfItsVersion) {
    const VersionCase c = GetParam();
    RecordingLayout layout = sampleLayout(1, c.minor);
    layout.sessionFlags = c.sessionFlags;
    const BuiltRecording built = buildRecording(layout);
    const std::u16string path = place("v1." + std::to_string(c.minor) + ".qrd", built.bytes);

    PlaybackData data(path.c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_NE(data.file, nullptr);
    EXPECT_TRUE(logHas("File opened for playback: " + utf8(path)));
    EXPECT_EQ(data.majorVersion, 1);
    EXPECT_EQ(data.minorVersion, static_cast<std::int16_t>(c.minor));
    // The size is rounded to the nearest KB, halves upward: 1535 bytes give 1 and 1536 give 2.
    EXPECT_EQ(data.sizeKB, static_cast<std::int32_t>((built.bytes.size() + 512) / 1024));
    EXPECT_EQ(data.headerTag, atLeast(c.minor, 8) ? layout.headerTag : 0u);

    if (atLeast(c.minor, 14)) {
        EXPECT_EQ(data.secondsWestOfUtc, 18000);
        EXPECT_EQ(data.daylightFlag, 1);
        EXPECT_EQ(data.daylightBias, -3600);
        EXPECT_EQ(data.standardZoneName, layout.zone.standardName);
        EXPECT_EQ(data.daylightZoneName, layout.zone.daylightName);
    } else {
        // Before minor 14 there is no time zone block; -1 and the missing names tell that apart
        // from a recording made in UTC, which would hold 0.
        EXPECT_EQ(data.secondsWestOfUtc, -1);
        EXPECT_FALSE(data.standardZoneName.has_value());
        EXPECT_FALSE(data.daylightZoneName.has_value());
    }

    const bool hasFlags = atLeast(c.minor, 11);
    // Files before minor 11 hold no flags and count as recorded by the master, so the layout's
    // flags matter from minor 11 on.
    const bool master = !hasFlags || (c.sessionFlags & kestor::SESSION_FLAG_MASTER) != 0;
    EXPECT_EQ(data.sessionFlags, hasFlags ? c.sessionFlags : kestor::SESSION_FLAG_MASTER);
    // This has to be an ASSERT: clients is a plain pointer, null when the count is 0, and is
    // indexed just below.
    ASSERT_EQ(data.clientCount, hasFlags ? 2 : 0);
    if (hasFlags) {
        EXPECT_EQ(std::u16string(data.clients[1].name), u"console-b");
        EXPECT_EQ(data.clients[0].isMaster, 1);
    }
    // Two conditions meet here: minor 11 with flags 0 is not master but predates the block, so the
    // value is absent, while minor 18 with flags 0 has it.
    EXPECT_EQ(data.masterRadioBands.has_value(), !master && atLeast(c.minor, 12));
    if (data.masterRadioBands) {
        ASSERT_EQ(data.masterRadioBands->size(), 1u);
        EXPECT_EQ((*data.masterRadioBands)[0]->rightKHz, 2500000u);
    }
    // The channel map needs no version check beyond the flags: a not-master file of minor 11
    // already holds it, and a master's recording leaves it empty.
    EXPECT_EQ(data.channelMap.entries, master ? std::vector<ChannelEntry>{} : layout.channelMap);

    EXPECT_EQ(data.wifiNics.channels, layout.wifiChannels);
    EXPECT_EQ(data.wifiNics.nics[0].vendor, u"Vendor One");
    EXPECT_EQ(data.sensorStatus.platformText, u"sensor platform");
    EXPECT_EQ(data.sensorStatus.mac[5], 0x56);
    ASSERT_EQ(data.classifiers.size(), 2u);
    EXPECT_EQ(data.classifiers[1]->name, u"Bluetooth");
    EXPECT_FALSE(data.classifiers[0]->load());
    ASSERT_EQ(data.radioBands.size(), 2u);
    ASSERT_EQ(data.monitoredBandCount, 2);
    ASSERT_EQ(data.monitoredBands.size(), 2u);
    // Monitored bands point into data.radioBands and do not own copies, so the addresses
    // themselves are compared.
    EXPECT_EQ(data.monitoredBands[0]->getRadioBand(), data.radioBands[0].get());
    EXPECT_EQ(data.monitoredBands[1]->getRadioBand(), data.radioBands[1].get());
    EXPECT_EQ(data.monitoredBands[1]->getRightBandEdgeKHz(), 5350000u);

    // Extracted into a folder of the reader's own below the temporary folder.
    const std::filesystem::path settings(utf8(data.settingsCopyPath));
    EXPECT_EQ(settings.filename().string(), "v1." + std::to_string(c.minor) + ".qrd.xml");
    // Two folders lie between the file and the temporary root: the reader's own and, above it, the
    // private folder of the process.
    EXPECT_EQ(settings.parent_path().parent_path().parent_path(), tempRoot());
    EXPECT_EQ(contentsOf(data.settingsCopyPath), layout.settings);
    if (atLeast(c.minor, 8)) {
        ASSERT_EQ(data.configFileCount, 2);
        ASSERT_EQ(data.configFilePaths.size(), 2u);
        EXPECT_EQ(std::filesystem::path(utf8(data.configFilePaths[1])).filename(), "plans.xml");
        EXPECT_EQ(contentsOf(data.configFilePaths[1]), "<plans/>\n");
    } else {
        EXPECT_EQ(data.configFileCount, 0);
    }

    // Minor 13 brought the session start; for older files the reader uses the record start in its
    // place.
    const std::uint32_t sessionStart = atLeast(c.minor, 13) ? layout.sessionStart : layout.recordStart;
    EXPECT_EQ(data.sessionStartTime, static_cast<kestor::time32>(sessionStart));
    EXPECT_EQ(data.recordStartTime, static_cast<kestor::time32>(layout.recordStart));
    EXPECT_EQ(data.stopTime, static_cast<kestor::time32>(layout.stop));

    // First section: key, length, then S = 0 and M = 2; second: S = 4 and M = 0. Each ends
    // 8 bytes after its key plus its length.
    const auto first = static_cast<std::uint32_t>(built.sectionOffsets[0]);
    const auto second = static_cast<std::uint32_t>(built.sectionOffsets[1]);
    // Key, length and S take 12 bytes, then come the state, the 4-byte M and the messages. For the
    // first section 12 + 0 + 4 puts the first message at 16, and two messages of 21 bytes together
    // end it at 37. For the second 12 + 4 + 4 = 20 is both the first message position and the end.
    const std::map<std::uint32_t, RecordedSection> expected{
        {0x0200, {0, first + 12, 2, first + 16, first + 37}},
        {0x0FFFFFFF, {4, second + 12, 0, second + 20, second + 20}},
    };
    EXPECT_EQ(data.sectionIndex, expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, HeaderVersions,
                         ::testing::Values(VersionCase{6, 1}, VersionCase{7, 1}, VersionCase{8, 1}, VersionCase{11, 0},
                                           VersionCase{14, 1}, VersionCase{17, 1}, VersionCase{18, 1},
                                           VersionCase{18, 0}),
                         [](const auto& p) {
                             // GoogleTest wants unique names of letters, digits and underscores;
                             // minor 18 occurs twice, so the flags have to be part of the name.
                             return "v1_" + std::to_string(p.param.minor) +
                                    (p.param.sessionFlags == 0 ? "_not_master" : "_master");
                         });

using HeaderEdges = RecordingTest;

TEST_F(HeaderEdges, OptionalPartsMayBeEmptyOrAbsent) {
    RecordingLayout layout = sampleLayout(1, 18);
    layout.sessionFlags = 0;
    layout.channelMap.clear();  // a sensor without a channel list
    layout.masterRadioBands.clear();
    // An absent name and an empty one are different values in the file: the first must come back
    // as no value, the second as an empty string.
    layout.zone.standardName.reset();
    layout.zone.daylightName = std::string();
    layout.clientNames.clear();
    layout.sessionStart = 0;
    layout.sections.clear();
    layout.configFiles.clear();
    layout.settings.clear();
    layout.monitoredBands = {{902000, 928000}};  // centre outside every radio band
    const std::u16string path = place("edges.qrd", buildRecording(layout).bytes);

    PlaybackData data(path.c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_FALSE(data.standardZoneName.has_value());
    EXPECT_EQ(data.daylightZoneName, std::string());
    EXPECT_EQ(data.clientCount, 0);
    EXPECT_EQ(data.clients, nullptr);
    // A not-master file with no bands still has the block, so the reader must give an empty list
    // and not a missing one.
    ASSERT_TRUE(data.masterRadioBands.has_value());
    EXPECT_TRUE(data.masterRadioBands->empty());
    EXPECT_TRUE(data.channelMap.entries.empty());
    // A stored session start of 0 counts as unknown, and the record start stands in for it, as
    // with files before minor 13.
    EXPECT_EQ(data.sessionStartTime, data.recordStartTime);
    EXPECT_TRUE(data.sectionIndex.empty());
    EXPECT_EQ(data.configFileCount, 0);
    EXPECT_EQ(contentsOf(data.settingsCopyPath), "");
    ASSERT_EQ(data.monitoredBands.size(), 1u);
    EXPECT_EQ(data.monitoredBands[0]->getRadioBand(), nullptr);
}

TEST_F(HeaderEdges, ALaterSectionWithTheSameKeyReplacesTheEarlier) {
    RecordingLayout layout = sampleLayout(1, 18);
    layout.sections = {{7, {1}, {}}, {7, {1, 2, 3}, {{1700000020, {}}}}};
    const BuiltRecording built = buildRecording(layout);
    const std::u16string path = place("repeated.qrd", built.bytes);

    PlaybackData data(path.c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    ASSERT_EQ(data.sectionIndex.size(), 1u);
    const auto second = static_cast<std::uint32_t>(built.sectionOffsets[1]);
    // S = 3 moves the first message to 12 + 3 + 4 = 19; a message without payload takes 8 bytes,
    // so the section ends at 27.
    EXPECT_EQ(data.sectionIndex.at(7), (RecordedSection{3, second + 12, 1, second + 19, second + 27}));
}

TEST_F(HeaderEdges, ExtractedFilesAndTheirFolderGoWithTheReader) {
    const std::u16string path = place("gone.qrd", buildRecording(sampleLayout(1, 18)).bytes);
    {
        PlaybackData data(path.c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
        EXPECT_EQ(filesBelowTempRoot().size(), 3u);  // settings and two configuration files
        EXPECT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);  // a second call changes nothing
        EXPECT_EQ(filesBelowTempRoot().size(), 3u);
    }
    // This reader was the last user of the process's private folder, so the folder goes as well as
    // the files. Another reader still alive here would keep it.
    EXPECT_TRUE(std::filesystem::is_empty(tempRoot()));
}

}  // namespace
}  // namespace recordingfixture

// Writes the fixtures and what this library's reader found in them for the independent
// reader (independent_reader.py), which runs this test with KESTOR_RECORDING_FIXTURE_DIR set.

#include "RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace recordingfixture {
namespace {

// Turns a list of sample layouts into recordings on disk, reads them back with PlaybackData, and
// writes what the reader found to expected.txt. A layout passes through buildRecording to bytes,
// then to a .qrd file, and PlaybackData opens that file by path, so it has to be written first.
// The layouts cover several header versions, a recorder that is not master, a recording without
// sections and one with a repeated key. The folder comes from the environment, and the test fails
// without it.
struct ExportCase {
    std::string name;
    RecordingLayout layout;
};

std::vector<ExportCase> exportCases() {
    std::vector<ExportCase> cases;
    for (unsigned minor : {6u, 7u, 8u, 11u, 14u, 17u, 18u}) {
        RecordingLayout layout = sampleLayout(1, minor);
        // Minor 11 carries session flags but no master radio bands yet, so flags of 0 there give a
        // not-master header without that block.
        layout.sessionFlags = minor == 11 ? 0 : 1;
        cases.push_back({"v1_" + std::to_string(minor), layout});
    }
    RecordingLayout notMaster = sampleLayout(1, 18);
    notMaster.sessionFlags = 0;
    notMaster.zone.standardName.reset();
    cases.push_back({"v1_18_not_master", notMaster});
    RecordingLayout noStreams = sampleLayout(1, 18);
    noStreams.sections.clear();
    cases.push_back({"v1_18_no_streams", noStreams});
    RecordingLayout repeated = sampleLayout(1, 18);
    // Key 3 comes twice with key 4 between; the later section replaces the earlier in
    // sectionIndex, so the line lists two sections, key 3 with S = 0 and M = 2.
    repeated.sections = {{3, {1, 2}, {{10, {7}}}}, {4, {}, {}}, {3, {}, {{11, {}}, {12, {1, 2, 3}}}}};
    cases.push_back({"v1_18_repeated_key", repeated});
    return cases;
}

// Run by independent_reader.py only.
TEST_F(RecordingTest, DISABLED_ExportsFixturesForTheIndependentReader) {
    const char* exportDir = std::getenv("KESTOR_RECORDING_FIXTURE_DIR");
    ASSERT_NE(exportDir, nullptr) << "run by independent_reader.py";
    const std::filesystem::path out(exportDir);
    std::filesystem::create_directories(out);
    std::ofstream expected(out / "expected.txt");
    // One line per fixture: name major minor length tag flags clients classifiers radioBands
    // monitoredBands recordStart stop, then key:S:statePosition:M:firstMessage per section.
    for (const ExportCase& c : exportCases()) {
        const BuiltRecording built = buildRecording(c.layout);
        const std::filesystem::path path = out / (c.name + ".qrd");
        writeFile(path, built.bytes);
        PlaybackData data(u16(path).c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED) << c.name;
        expected << c.name << ' ' << data.majorVersion << ' ' << data.minorVersion << ' ' << built.bytes.size() << ' '
                 << data.headerTag << ' ' << data.sessionFlags << ' ' << data.clientCount << ' '
                 << data.classifiers.size() << ' ' << data.radioBands.size() << ' ' << data.monitoredBandCount << ' '
                 << data.recordStartTime << ' ' << data.stopTime;
        for (const auto& [key, section] : data.sectionIndex)
            expected << ' ' << key << ':' << section.stateLength << ':' << section.statePosition << ':'
                     << section.messageCount << ':' << section.firstMessagePosition;
        expected << '\n';
    }
    // A failed open leaves the stream in its fail state through all later output, so one check
    // after the loop catches it.
    ASSERT_TRUE(expected.good());
}

}  // namespace
}  // namespace recordingfixture

// The two readers' accounts of a recording, for comparing them. Kept apart from the fakes:
// it runs the area's Python reader.
#include "RecorderFakes.h"

#include "common/ProgramRun.h"

#include <sstream>

namespace recordingfixture {

// The data must have its header parsed already, since the stop time and section index are read as
// they stand. Messages are fetched through each section's key, and only their times are kept.
RecordingSummary librarySummary(PlaybackData& data) {
    RecordingSummary summary;
    summary.stop = static_cast<std::uint32_t>(data.stopTime);
    for (const auto& [key, section] : data.sectionIndex) {
        std::vector<std::uint32_t> times;
        for (const auto& message : sectionMessages(data, key))
            times.push_back(message.first);
        summary.sections[key] = {section.stateLength, std::move(times)};
    }
    return summary;
}

// Reads the dump line by line: the first line carries the total length and stop time, each later
// one a section's key, state length, message count and that many times. So "258 2 3 101 102 103"
// becomes section 258 with a 2-byte state and three times.
RecordingSummary independentSummary(const std::string& path) {
    RecordingSummary summary;
    const testcommon::ProgramRun reader = testcommon::RunProgram(
        {"python3", TEST_SOURCE_DIR "/kestor-recording/independent_reader.py", "--dump", path});
    if (!reader.started) {
        summary.error = "cannot run python3";
        return summary;
    }
    const std::string& text = reader.output;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        if (first) {
            std::uint64_t length = 0;
            // The length is read only to get past it to the stop time.
            if (!(fields >> length >> summary.stop))
                summary.error = text + reader.errors;
            first = false;
            continue;
        }
        std::uint32_t key = 0;
        std::uint32_t state = 0;
        std::size_t count = 0;
        fields >> key >> state >> count;
        std::vector<std::uint32_t> times(count);
        for (auto& time : times)
            fields >> time;
        summary.sections[key] = {state, std::move(times)};
    }
    // A failure already noted from the first line is kept.
    if (reader.status != 0 && summary.error.empty())
        summary.error = text + reader.errors;
    return summary;
}

}  // namespace recordingfixture

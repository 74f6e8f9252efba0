// Arbitrary bytes as a recording file opened by the recording reader: once as they are, and
// once with the total length field set to the input's size, so inputs get past the length
// check into the variable header and the section index.

#include <Kestor/PlaybackData.h>

#include "FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t LENGTH_OFFSET = 10;

volatile std::uint64_t sink = 0;

// A folder emptied for every input, with the library's temporary folder inside it, so that
// no input sees a file an earlier one wrote or had extracted.
const std::filesystem::path& freshScratch() {
    static const FuzzScratchFolder scratch("fuzz-recording-");
    static const std::filesystem::path temporary = [] {
        const std::filesystem::path path = scratch.path() / "tmp";
        ::setenv("TMPDIR", path.c_str(), 1);
        return path;
    }();
    scratch.fresh();
    std::filesystem::create_directories(temporary);
    return scratch.path();
}

// Every element a caller may index by a count the reader set.
void touch(const PlaybackData& d) {
    for (std::int32_t i = 0; i < d.clientCount; ++i)
        sink = sink + d.clients[i].port;
    for (std::int32_t i = 0; i < d.monitoredBandCount; ++i)
        if (d.monitoredBands[i] != nullptr && d.monitoredBands[i]->getRadioBand() != nullptr)
            sink = sink + d.monitoredBands[i]->getRadioBand()->leftKHz;
    for (std::int32_t i = 0; i < d.configFileCount; ++i)
        sink = sink + d.configFilePaths[i].size();
    for (const auto& [key, section] : d.sectionIndex)
        sink = sink + key + section.firstMessagePosition;
    if (d.standardZoneName)
        sink = sink + d.standardZoneName->size();
}

void parse(const std::filesystem::path& folder, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = folder / "input.qrd";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The scratch path is plain ASCII.
    const std::string narrowPath = path.string();
    const std::u16string widePath(narrowPath.begin(), narrowPath.end());
    PlaybackData reader(widePath.c_str());
    if (reader.parseHeader() == 0)
        touch(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = freshScratch();
    parse(folder, data, size);
    if (size >= LENGTH_OFFSET + 4) {
        std::vector<std::uint8_t> patched(data, data + size);
        for (int i = 0; i < 4; ++i)
            patched[LENGTH_OFFSET + i] = static_cast<std::uint8_t>(size >> (8 * i));
        parse(folder, patched.data(), patched.size());
    }
    return 0;
}

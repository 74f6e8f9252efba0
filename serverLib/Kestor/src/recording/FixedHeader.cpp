/*
 * Reads the fields in file order, each from where the last one ended: magic, major, minor, length
 * and, for versions that have it, the tag. Each check returns at once except the version check,
 * whose result is kept until the end. The caller can therefore use the version fields even when
 * the file is refused.
 */
#include "recording/FixedHeader.h"

#include "recording/LogText.h"
#include "recording/RecordingFormat.h"
#include "support/KestorLog.h"

#include <Kestor/PlaybackData.h>

#include <cstring>

namespace kestor::recording {

sarn::OpenStatus readFixedHeader(RecordingInput& in, FixedHeader& header) {
    std::uint8_t magic[MAGIC_BYTES] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, in.file());
    // A file shorter than the magic is no recording either; the log line then shows just the got
    // bytes that were read.
    if (got != sizeof magic || std::memcmp(magic, MAGIC, sizeof magic) != 0) {
        kestorLog(LOG_LEVEL_INFO, "Attempt to open incompatible, or non-capture file for playback: %s != %s",
                  printableBytes(std::string_view(reinterpret_cast<const char*>(magic), got)).c_str(), MAGIC);
        return OPEN_PLAYBACK_NOT_A_RECORDING;
    }
    if (!in.u16(header.major, "major version") || !in.u16(header.minor, "minor version"))
        return OPEN_PLAYBACK_FILE_CORRUPT;
    // Logged here but returned last. A newer file whose length does not match its size is thus
    // reported as corrupt, not as too new.
    const bool tooNew = isNewerThanCurrent(header.major, header.minor);
    if (tooNew)
        kestorLog(LOG_LEVEL_INFO,
                  "Attempt to open incompatible file for playback: %u.%u\nVersion %u.%u or less expected.",
                  header.major, header.minor, CURRENT_MAJOR, CURRENT_MINOR);
    if (!in.u32(header.length, "total length"))
        return OPEN_PLAYBACK_FILE_CORRUPT;
    // Checked before the version, so a damaged newer file reports the damage.
    if (header.length == 0) {
        kestorLog(LOG_LEVEL_INFO,
                  "Attempt to open unfinished recording for playback: 0 != %llu, never closed by its recorder: %s",
                  static_cast<unsigned long long>(in.size()), in.path().c_str());
        return OPEN_PLAYBACK_FILE_CORRUPT;
    }
    // The length field counts the whole file, so a recording cut to 4096 bytes whose header says
    // 5000 is refused here.
    if (header.length != in.size()) {
        kestorLog(LOG_LEVEL_INFO, "Attempt to open corrupted file for playback: %u != %llu", header.length,
                  static_cast<unsigned long long>(in.size()));
        return OPEN_PLAYBACK_FILE_CORRUPT;
    }
    // Without a tag in this version nothing is read: headerTag keeps its 0, and the next read
    // starts right after the length.
    if (hasHeaderTag(header.major, header.minor) && !in.u64(header.headerTag, "header tag"))
        return OPEN_PLAYBACK_FILE_CORRUPT;
    return tooNew ? OPEN_PLAYBACK_VERSION_TOO_NEW : sarn::OPEN_CONNECTED;
}

}  // namespace kestor::recording

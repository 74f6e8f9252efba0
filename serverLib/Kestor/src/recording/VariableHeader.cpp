/*
 * Reads the version-dependent part of a recording's header, and in a separate call the index of
 * its stream sections, into one PlaybackData. Each helper takes its items through RecordingInput
 * and returns false at the first refusal; the callers stop there too, which leaves data partly
 * filled. Counts read here are checked against the bytes left before memory is taken for them. The
 * version fields must be set beforehand, since they decide which items are present and how large
 * some records are.
 */
#include "recording/VariableHeader.h"

#include "recording/ExtractedFiles.h"
#include "recording/LogText.h"
#include "recording/RecordingFormat.h"
#include "support/KestorLog.h"

#include <Kestor/PlaybackData.h>
#include <Sarn/TextConversion.h>

#include <algorithm>

namespace kestor::recording {

namespace {

struct Version {
    unsigned major;
    unsigned minor;
};

bool readZoneName(RecordingInput& in, std::optional<std::string>& name, const char* item) {
    std::uint32_t count = 0;
    if (!in.u32(count, item))
        return false;
    // The marker stands where a length would and means that no name was recorded, which differs
    // from a length of 0, an empty name. It is tested before the fit check because it is not a
    // size.
    if (count == ABSENT_ZONE_NAME) {
        name.reset();
        return true;
    }
    if (!in.fits(count, 1, item))
        return false;
    std::string text(count, '\0');
    if (!in.bytes(reinterpret_cast<std::uint8_t*>(text.data()), count, item))
        return false;
    name = std::move(text);
    return true;
}

bool readTimeZone(RecordingInput& in, PlaybackData& data) {
    return in.i32(data.secondsWestOfUtc, "time zone") && in.i32(data.daylightFlag, "daylight flag") &&
           in.i32(data.daylightBias, "daylight bias") &&
           readZoneName(in, data.standardZoneName, "standard zone name") &&
           readZoneName(in, data.daylightZoneName, "daylight zone name");
}

// A u32 count of items of at least itemBytes each that fits into what is left.
bool readCount(RecordingInput& in, std::uint32_t& count, std::uint64_t itemBytes, const char* item) {
    return in.u32(count, item) && in.fits(count, itemBytes, item);
}

// A u32 count, then that many records, each owned as it is read.
template <typename Record>
bool readRecords(RecordingInput& in, Version v, std::vector<std::unique_ptr<Record>>& records,
                 std::uint64_t minRecordBytes, const char* countItem, const char* item) {
    std::uint32_t count = 0;
    if (!readCount(in, count, minRecordBytes, countItem))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The record joins the vector before it is read, so one refused halfway stays there as the
        // last entry.
        records.push_back(std::make_unique<Record>());
        if (!in.record(*records.back(), v.major, v.minor, item))
            return false;
    }
    return true;
}

bool readRadioBands(RecordingInput& in, Version v, std::vector<std::unique_ptr<PlaybackRadioBand>>& bands,
                    const char* item) {
    return readRecords(in, v, bands, RADIO_BAND_RECORD_BYTES, item, item);
}

// A record that begins with the count of what follows: the count must fit what is left before
// the record's serialiser allocates for it.
template <typename Record>
bool readCountedRecord(RecordingInput& in, Version v, Record& record, std::uint64_t elementBytes, const char* item) {
    std::uint32_t count = 0;
    // The count is only peeked at, because the record's own serialiser reads it again as its first
    // item.
    return in.peekU32(count, item) && in.fits(count, elementBytes, item, STRING_OR_BLOCK_COUNT_BYTES) &&
           in.record(record, v.major, v.minor, item);
}

bool readClientsAndMasterBands(RecordingInput& in, Version v, PlaybackData& data) {
    std::uint32_t count = 0;
    if (!in.u32(data.sessionFlags, "session flags") || !readCount(in, count, CLIENT_RECORD_BYTES, "client count"))
        return false;
    // The array is allocated at the full count, which readCount has already held against the bytes
    // left. If a client is refused, clientCount still gives the array's length, including clients
    // not yet read.
    data.clients = VspClient::newArray(count);
    data.clientCount = static_cast<std::int32_t>(count);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!in.record(data.clients[i], v.major, v.minor, "client"))
            return false;
    // With the master flag set, this part of the header ends after the clients: neither master's
    // bands nor a channel map follow.
    if ((data.sessionFlags & SESSION_FLAG_MASTER) != 0)
        return true;
    if (hasMasterRadioBands(v.major, v.minor) &&
        !readRadioBands(in, v, data.masterRadioBands.emplace(), "master's radio bands"))
        return false;
    return readCountedRecord(in, v, data.channelMap, CHANNEL_ENTRY_BYTES, "channel map");
}

// The first recorded radio band holding the monitored band's centre (kHz, 32-bit arithmetic).
PlaybackRadioBand* radioBandFor(const MonitoredBand& band,
                                const std::vector<std::unique_ptr<PlaybackRadioBand>>& radios) {
    // Edges of 2401000 and 2423000 give 2412000, which a radio band from 2400000 to 2500000 holds.
    // Both ends count as inside, so a centre on the shared edge of two bands goes to the one
    // recorded first.
    const std::uint32_t centre = (band.getLeftBandEdgeKHz() + band.getRightBandEdgeKHz()) / 2;
    const auto found = std::find_if(radios.begin(), radios.end(), [centre](const auto& radio) {
        return radio->leftKHz <= centre && centre <= radio->rightKHz;
    });
    return found == radios.end() ? nullptr : found->get();
}

bool readMonitoredBands(RecordingInput& in, Version v, PlaybackData& data) {
    const bool read = readRecords(in, v, data.monitoredBands, monitoredBandRecordBytes(v.major, v.minor),
                                  "monitored band count", "monitored band");
    // This runs even after a failed read, so the bands that did arrive are linked as well. The
    // radio bands must already be in data; a monitored band whose centre none of them holds is
    // given null. The pointers lead to records owned by data.radioBands.
    for (const auto& band : data.monitoredBands)
        band->setRadioBand(radioBandFor(*band, data.radioBands));
    data.monitoredBandCount = static_cast<std::int32_t>(data.monitoredBands.size());
    return read;
}

bool readSettingsFile(RecordingInput& in, PlaybackData& data, ExtractedFiles* files) {
    std::vector<std::uint8_t> contents;
    if (!in.block(contents, "settings file"))
        return false;
    // The block has been read by now whether or not it is to be written, which brings the input to
    // the next item.
    if (files != nullptr)
        data.settingsCopyPath = files->write(recordingFileName(data.recordingPath) + u".xml", contents);
    return true;
}

bool readConfigFiles(RecordingInput& in, PlaybackData& data, ExtractedFiles* files) {
    std::uint32_t count = 0;
    if (!readCount(in, count, MIN_CONFIG_FILE_BYTES, "configuration file count"))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        std::vector<std::uint8_t> contents;
        if (!in.string(name, "configuration file name") || !in.block(contents, "configuration file"))
            return false;
        // The name and contents still had to be read to reach the next file.
        if (files == nullptr)
            continue;
        // A name with a folder in it would let a recording write wherever the user may.
        if (!isPlainFileName(name)) {
            const std::string shown = sarn::detail::toUtf8(name);
            kestorLog(LOG_LEVEL_WARNING, "Configuration file in recording skipped, not a plain file name: \"%s\"",
                      printableBytes(shown).c_str());
            continue;
        }
        std::u16string path = files->write(name, contents);
        // An empty path is not listed, and a path already in the list is not added again.
        if (!path.empty() && std::find(data.configFilePaths.begin(), data.configFilePaths.end(), path) ==
                                 data.configFilePaths.end())
            data.configFilePaths.push_back(std::move(path));
    }
    // This counts the listed paths, not the recorded files: with three recorded and one skipped
    // for its name, it is at most 2.
    data.configFileCount = static_cast<std::int32_t>(data.configFilePaths.size());
    return true;
}

bool readTime(RecordingInput& in, kestor::time32& time, const char* item) {
    std::uint32_t seconds = 0;
    if (!in.u32(seconds, item))
        return false;
    time = static_cast<kestor::time32>(seconds);
    return true;
}

bool readStartTimes(RecordingInput& in, Version v, PlaybackData& data) {
    if (hasSessionStartTime(v.major, v.minor) && !readTime(in, data.sessionStartTime, "session start time"))
        return false;
    if (!readTime(in, data.recordStartTime, "record start time"))
        return false;
    // A zero session start, whether recorded or left from a version without the item, is replaced
    // by the record start time.
    if (data.sessionStartTime == 0)
        data.sessionStartTime = data.recordStartTime;
    return true;
}

}  // namespace

bool readVariableHeader(RecordingInput& in, PlaybackData& data, ExtractedFiles* files) {
    return readHeaderBeforeStopTime(in, data, files) && readTime(in, data.stopTime, "stop time");
}

// The steps follow the order of the items in the file and cannot be rearranged. An item whose
// version test fails takes no bytes, so its read is skipped and its fields keep their values.
// Reading the monitored bands also depends on the radio bands read just before them.
bool readHeaderBeforeStopTime(RecordingInput& in, PlaybackData& data, ExtractedFiles* files) {
    const Version v{static_cast<unsigned>(data.majorVersion), static_cast<unsigned>(data.minorVersion)};
    if (hasTimeZone(v.major, v.minor) && !readTimeZone(in, data))
        return false;
    if (hasSessionFlags(v.major, v.minor) && !readClientsAndMasterBands(in, v, data))
        return false;
    if (!in.record(data.configParams, v.major, v.minor, "protocol configuration") ||
        // The NIC list's channel block counts bytes up to 1.14, channels after.
        !readCountedRecord(in, v, data.wifiNics, atLeast(v.major, v.minor, 1, 15) ? 2 : 1, "Wi-Fi NICs") ||
        !in.record(data.sensorStatus, v.major, v.minor, "sensor status"))
        return false;
    if (!readRecords(in, v, data.classifiers, minClassifierRecordBytes(v.major, v.minor), "classifier count",
                     "classifier") ||
        !readRadioBands(in, v, data.radioBands, "radio bands") || !readMonitoredBands(in, v, data))
        return false;
    return readSettingsFile(in, data, files) &&
           (!hasConfigFiles(v.major, v.minor) || readConfigFiles(in, data, files)) && readStartTimes(in, v, data);
}

bool readSectionIndex(RecordingInput& in, PlaybackData& data) {
    std::uint32_t count = 0;
    if (!readCount(in, count, SECTION_HEAD_BYTES + MIN_SECTION_BODY_BYTES, "stream count"))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key = 0;
        std::uint32_t length = 0;
        if (!in.u32(key, "stream key") || !in.u32(length, "stream section length"))
            return false;
        // The section length counts from here, after the key and the length themselves.
        const std::uint64_t bodyStart = in.position();
        // The body holds at least its state length and message count, and ends in the file.
        if (length < MIN_SECTION_BODY_BYTES || !in.fits(1, length, "stream section length"))
            return in.fail("stream section length");
        RecordedSection section;
        if (!in.u32(section.stateLength, "stream state length"))
            return false;
        // The sum is made in 64 bits, since a state length near 4 GiB would wrap in 32 and pass as
        // small.
        if (MIN_SECTION_BODY_BYTES + std::uint64_t{section.stateLength} > length)
            return in.fail("stream state length");
        section.statePosition = static_cast<std::uint32_t>(in.position());
        if (!in.skip(section.stateLength, "stream state") || !in.u32(section.messageCount, "stream message count"))
            return false;
        const std::uint64_t messageBytes = length - MIN_SECTION_BODY_BYTES - section.stateLength;
        // A message takes at least its head, so the heads alone must fit. A length of 100 with a
        // state of 20 leaves 72 bytes after the two 4-byte words, enough for at most 9 heads of 8
        // bytes; a count of 10 is refused.
        if (std::uint64_t{section.messageCount} * MESSAGE_HEAD_BYTES > messageBytes)
            return in.fail("stream message count");
        section.firstMessagePosition = static_cast<std::uint32_t>(in.position());
        section.endPosition = static_cast<std::uint32_t>(bodyStart + length);
        // The entry is stored after its checks, so a refused section is not indexed, while those
        // before it remain.
        data.sectionIndex[key] = section;
        // The jump is reckoned from the body's start, so it passes over the messages unread and
        // lands on the next section's key.
        if (!in.seek(bodyStart + length, "stream section"))
            return false;
    }
    return true;
}

}  // namespace kestor::recording

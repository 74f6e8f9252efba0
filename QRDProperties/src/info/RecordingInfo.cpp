/*
 * Reads a recording's header and fills the page's texts in stages: file name, status and problem
 * in every case, the versions also when the format is too new, and the rest only on full success.
 * Start and end are written in the zone stored in the header or, without one, in the PC's own
 * zone.
 */
#include "info/RecordingInfo.h"

#include "info/RecordingTime.h"

#include <Kestor/PlaybackData.h>
#include <Sarn/TextConversion.h>

namespace qrd {
namespace {

struct ZoneTexts {
    std::string start;
    std::string end;
    std::string zoneName;
};

// Start and end each choose their own daylight or standard name, so a recording that runs across a
// clock change can show two different ones. The zone text is the start's and stays empty when the
// start cannot be converted.
ZoneTexts timesInRecordingZone(const PlaybackData& data, const std::string& timePattern) {
    ZoneTexts texts;
    const RecordingZone zone{data.secondsWestOfUtc, data.daylightFlag != 0};
    const auto start = toRecordingLocalTime(data.recordStartTime, zone);
    if (start) {
        const auto& recorded = start->inDaylight ? data.daylightZoneName : data.standardZoneName;
        // A zone name missing from the header becomes an empty text.
        texts.zoneName = windows1252ToUtf8(recorded.value_or(std::string()));
        texts.start = formatTime(timePattern, start->fields, texts.zoneName);
    }
    if (const auto end = toRecordingLocalTime(data.stopTime, zone)) {
        const auto& recorded = end->inDaylight ? data.daylightZoneName : data.standardZoneName;
        texts.end = formatTime(timePattern, end->fields, windows1252ToUtf8(recorded.value_or(std::string())));
    }
    return texts;
}

// Recordings before the zone block was kept show the PC's own zone.
ZoneTexts timesInSystemZone(const PlaybackData& data, const std::string& timePattern) {
    ZoneTexts texts;
    if (const auto start = toSystemLocalTime(data.recordStartTime)) {
        texts.zoneName = start->zoneName;
        texts.start = formatTime(timePattern, start->fields, start->zoneName);
    }
    if (const auto end = toSystemLocalTime(data.stopTime))
        texts.end = formatTime(timePattern, end->fields, end->zoneName);
    return texts;
}

std::string bandLines(const PlaybackData& data, const CaptureFormats& formats) {
    std::string lines;
    for (const auto& band : data.monitoredBands) {
        // Entries may be null and then add no line.
        if (!band)
            continue;
        lines += formatBand(band->getLeftBandEdgeKHz(), band->getRightBandEdgeKHz(), formats);
        lines += "\r\n";
    }
    return lines;
}

}  // namespace

RecordingInfo readRecordingInfo(const std::string& path, const CaptureFormats& formats) {
    RecordingInfo texts;
    // A path without a slash is the file name itself.
    const auto slash = path.find_last_of('/');
    texts.fileName = slash == std::string::npos ? path : path.substr(slash + 1);

    const std::u16string widePath = sarn::detail::toU16(path);
    PlaybackData data(widePath.c_str());
    const sarn::OpenStatus status = data.parseHeader();
    texts.status = static_cast<int>(status);
    texts.problem = readProblem(path, texts.status);
    // A too-new format passes this test so that its versions can still be shown; the second status
    // test below stops it before the other fields are read.
    if (status != sarn::OpenStatus{} && status != kestor::OPEN_PLAYBACK_VERSION_TOO_NEW)
        return texts;

    texts.programVersion = formatProgramVersion(data.headerTag, formats);
    texts.formatVersion = formatFormatVersion(data.majorVersion, data.minorVersion);
    if (status != sarn::OpenStatus{})
        return texts;

    // -1 stands for no recorded zone; 0 is a real offset, UTC, and takes the recorded-zone way.
    const ZoneTexts zoneTexts = data.secondsWestOfUtc != -1 ? timesInRecordingZone(data, formats.time)
                                                            : timesInSystemZone(data, formats.time);
    texts.zone = zoneTexts.zoneName;
    texts.start = zoneTexts.start;
    texts.end = zoneTexts.end;
    // Both times are widened to 64 bits before the subtraction, so the difference cannot overflow
    // a narrower type; a stop before the start gives a negative span.
    texts.duration = formatDuration(std::int64_t{data.stopTime} - std::int64_t{data.recordStartTime}, formats);
    texts.size = formatSize(data.sizeKB, formats);
    texts.sensor = formatSensor(data.sensorStatus.mac);
    texts.bands = bandLines(data, formats);
    return texts;
}

}  // namespace qrd

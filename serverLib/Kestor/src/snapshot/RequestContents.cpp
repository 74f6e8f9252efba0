/*
 * Builds the text that describes a capture request and writes text to disk as raw UTF-16LE.
 * requestContentsText only formats, in memory and in a fixed line order. writeUtf16LeFile knows
 * nothing of the content and turns each code unit into two bytes. The caller passes the result of
 * the first to the second.
 */
#include "snapshot/RequestContents.h"

#include "snapshot/WorkingFiles.h"
#include "support/TextFormat.h"

#include <charconv>
#include <vector>

namespace kestor {

namespace {

const char16_t* triggerModeText(std::uint32_t mode) {
    switch (mode) {
    case 0:
        return u"No Trigger";
    case 1:
        return u"RSSI Trigger";
    case 2:
        return u"Classifier Trigger";
    // An unknown mode leaves the value empty, but its line is still written.
    default:
        return u"";
    }
}

// "%f" without the process's locale: the file reads the same wherever it was written.
std::u16string sixDecimals(float value) {
    char text[64];
    // The longest float in fixed form takes a sign, 39 digits, a point and 6 decimals, 47
    // characters, so 64 suffice and the error code needs no test.
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    return std::u16string(text, result.ptr);
}

}  // namespace

std::u16string requestContentsText(const SnapshotBufferParams& params, const std::u16string& sensorInfo) {
    std::u16string text;
    text += u"Trigger Mode : " + std::u16string(triggerModeText(params.triggerMode)) + u"\r\n";
    text += formatText(u"Number of Snapshots : %u\r\n", params.snapshotCount);
    text += formatText(u"Sweep in Microseconds : %u\r\n", static_cast<std::uint32_t>(params.sweepUsecs));
    text += formatText(u"Reference Amplitude : %d\r\n", params.referenceAmplitude);
    text += formatText(u"Start Center Frequency In KHz : %u\r\n", params.startCenterKHz);
    text += formatText(u"Stop Center Frequency In KHz : %u\r\n", params.stopCenterKHz);
    text += formatText(u"Step Center Frequency In KHz : %u\r\n", params.stepKHz);
    text += u"Trigger Value : " + sixDecimals(params.triggerValue) + u"\r\n";
    text += formatText(u"Trigger Delay (In Microseconds) : %d\r\n", params.triggerDelayUsecs);
    text += u"\r\n";
    text += sensorInfo;
    return text;
}

std::filesystem::path writeUtf16LeFile(const std::filesystem::path& folder, const std::string& name,
                                       const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        // Low byte first by arithmetic, whatever the host's byte order: U+20AC becomes AC 20.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return writeFileUnderFreeName(folder, name, bytes.data(), bytes.size());
}

}  // namespace kestor

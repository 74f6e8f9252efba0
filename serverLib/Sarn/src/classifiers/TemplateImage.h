#pragma once
// The bytes of one classifier template as the sensor receives them: a 24-byte big-endian
// header, the template body from the classifier set, then the channel ranges of the interferer
// stream from the next 4-byte boundary.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ChannelMap;

namespace sarn::detail {

struct ChannelRange {
    std::uint32_t lowKHz = 0;
    std::uint32_t highKHz = 0;
};

struct TemplateRanges {
    std::vector<ChannelRange> ranges;
    // How many of the stream's channels the ranges cover; when fewer than the stream has, the
    // stream's channel map is to be cut to this many.
    std::uint32_t channelsKept = 0;
};

// Sensors of this protocol version take at most LIMITED_RANGE_BYTES of ranges.
constexpr std::uint32_t LIMITED_RANGES_PROTOCOL = 0x01000001;
constexpr std::size_t LIMITED_RANGE_BYTES = 263;
constexpr std::size_t LIMITED_RANGE_COUNT = 32;
// The header counts ranges in one byte.
constexpr std::size_t MAX_RANGE_COUNT = 255;

// One range per channel in map order: low = max(centre - half, previous low), high = centre +
// half (kept within 32 bits). A null or empty map gives no ranges.
TemplateRanges templateRanges(const ChannelMap* channels, std::uint32_t protocolVersion);

class TemplateImage {
public:
    static constexpr std::size_t HEADER_SIZE = 24;
    static constexpr std::uint16_t MARKER = 0x2019;
    static constexpr std::size_t RANGE_SIZE = 8;
    static constexpr std::size_t RANGE_ALIGNMENT = 4;
    // The header's length is 16 bits and must still hold the alignment and the most ranges.
    static constexpr std::size_t MAX_BODY_SIZE =
        0xFFFF - HEADER_SIZE - (RANGE_ALIGNMENT - 1) - MAX_RANGE_COUNT * RANGE_SIZE;

    // Nothing when the body is larger than MAX_BODY_SIZE.
    static std::optional<TemplateImage> fromBody(std::uint32_t templateId, const std::vector<std::uint8_t>& body);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::uint32_t templateId() const { return templateId_; }
    std::uint8_t option() const { return option_; }
    std::uint32_t periodUs() const { return periodUs_; }
    std::uint32_t classifierWord() const { return classifierWord_; }
    std::size_t bodySize() const { return bodySize_; }
    std::size_t rangeCount() const { return rangeCount_; }
    // 0 when there are no ranges.
    std::size_t rangesOffset() const { return rangesOffset_; }

    // Each setter rewrites the header.
    void setOption(std::uint8_t option);
    void setPeriodUs(std::uint32_t periodUs);
    void setClassifierWord(std::uint32_t word);
    void setProtocolVersion(std::uint32_t version);
    // Replaces any ranges; an empty list leaves none. At most MAX_RANGE_COUNT are taken.
    void setRanges(const std::vector<ChannelRange>& ranges);
    // Cuts the template back to its body.
    void cutRanges();

    // The header alone with length 24 and no ranges or header size: changes period or option
    // of a loaded template.
    std::vector<std::uint8_t> updateMessage() const;
    // The update with the classifier word zeroed too: takes the template off the sensor.
    std::vector<std::uint8_t> unloadMessage() const;

private:
    TemplateImage() = default;
    void writeHeader();

    std::vector<std::uint8_t> bytes_;
    std::uint32_t templateId_ = 0;
    std::uint8_t option_ = 0;
    std::uint32_t periodUs_ = 0;
    std::uint32_t classifierWord_ = 0;
    std::uint32_t protocolVersion_ = 0;
    std::size_t bodySize_ = 0;
    std::size_t rangeCount_ = 0;
    std::size_t rangesOffset_ = 0;
};

}  // namespace sarn::detail

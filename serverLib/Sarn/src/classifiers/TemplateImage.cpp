/*
 * Builds the byte image of a template and keeps its header in step with the fields. The members
 * are the source of the header: each setter changes a member and then has writeHeader write the
 * whole header again, so setters may be called in any order. The ranges come from templateRanges,
 * which turns a channel map into limits that setRanges appends behind the body. Update and unload
 * messages are altered copies of the header and leave the image as it is.
 */
#include "classifiers/TemplateImage.h"

#include "wire/ByteOrder.h"

#include <Sarn/SarnRecords.h>

#include <algorithm>

namespace sarn::detail {

namespace {

// Byte offsets into the header. The last field takes 4 bytes from 20 and so ends at HEADER_SIZE,
// 24.
constexpr std::size_t LENGTH_AT = 0;
constexpr std::size_t MARKER_AT = 2;
constexpr std::size_t RANGES_OFFSET_AT = 4;
constexpr std::size_t RANGE_COUNT_AT = 6;
constexpr std::size_t OPTION_AT = 7;
constexpr std::size_t TEMPLATE_ID_AT = 8;
constexpr std::size_t HEADER_SIZE_AT = 12;
constexpr std::size_t NEWER_PROTOCOL_AT = 14;
constexpr std::size_t OLDEST_PROTOCOL_AT = 15;
constexpr std::size_t PERIOD_AT = 16;
constexpr std::size_t CLASSIFIER_WORD_AT = 20;
constexpr std::uint32_t NEWER_PROTOCOL_ABOVE = 0x01000002;

}  // namespace

TemplateRanges templateRanges(const ChannelMap* channels, std::uint32_t protocolVersion) {
    TemplateRanges result;
    if (!channels || channels->entries.empty())
        return result;
    std::size_t count = channels->entries.size();
    // 32 channels need 256 bytes and fit within 263, while 33 need 264 and are cut to 32.
    if (protocolVersion == LIMITED_RANGES_PROTOCOL && count * TemplateImage::RANGE_SIZE > LIMITED_RANGE_BYTES)
        count = LIMITED_RANGE_COUNT;
    count = std::min(count, MAX_RANGE_COUNT);
    std::uint32_t previousLow = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ChannelEntry& channel = channels->entries[i];
        // Compared before subtracting, since the unsigned difference would wrap round; a channel
        // reaching below zero starts at 0.
        const std::uint32_t low = channel.centerKHz > channel.halfWidthKHz ? channel.centerKHz - channel.halfWidthKHz : 0;
        const std::uint32_t high =
            channel.halfWidthKHz > UINT32_MAX - channel.centerKHz ? UINT32_MAX : channel.centerKHz + channel.halfWidthKHz;
        // Keeps the low ends from falling. After 4000 to 6000, a channel at 4500 with half width
        // 1000 would start at 3500 but gives 4000 to 5500.
        previousLow = std::max(low, previousLow);
        result.ranges.push_back({previousLow, high});
    }
    result.channelsKept = static_cast<std::uint32_t>(count);
    return result;
}

std::optional<TemplateImage> TemplateImage::fromBody(std::uint32_t templateId, const std::vector<std::uint8_t>& body) {
    if (body.size() > MAX_BODY_SIZE)
        return std::nullopt;
    TemplateImage image;
    image.templateId_ = templateId;
    image.bodySize_ = body.size();
    // Room for the header must exist before writeHeader fills it in, and it puts the body at
    // offset 24.
    image.bytes_.assign(HEADER_SIZE, 0);
    image.bytes_.insert(image.bytes_.end(), body.begin(), body.end());
    image.writeHeader();
    return image;
}

void TemplateImage::setOption(std::uint8_t option) {
    option_ = option;
    writeHeader();
}

void TemplateImage::setPeriodUs(std::uint32_t periodUs) {
    periodUs_ = periodUs;
    writeHeader();
}

void TemplateImage::setClassifierWord(std::uint32_t word) {
    classifierWord_ = word;
    writeHeader();
}

void TemplateImage::setProtocolVersion(std::uint32_t version) {
    protocolVersion_ = version;
    writeHeader();
}

void TemplateImage::setRanges(const std::vector<ChannelRange>& ranges) {
    // Drops earlier ranges and their alignment bytes first, so a second call replaces them instead
    // of appending behind them.
    bytes_.resize(HEADER_SIZE + bodySize_);
    rangeCount_ = std::min(ranges.size(), MAX_RANGE_COUNT);
    rangesOffset_ = 0;
    if (rangeCount_ > 0) {
        // Alignment bytes are zero.
        rangesOffset_ = (bytes_.size() + RANGE_ALIGNMENT - 1) / RANGE_ALIGNMENT * RANGE_ALIGNMENT;
        bytes_.resize(rangesOffset_ + rangeCount_ * RANGE_SIZE, 0);
        for (std::size_t i = 0; i < rangeCount_; ++i) {
            std::uint8_t* at = bytes_.data() + rangesOffset_ + i * RANGE_SIZE;
            wire::putBe32(at, ranges[i].lowKHz);
            wire::putBe32(at + 4, ranges[i].highKHz);
        }
    }
    // Must come last, because the header records the final size, offset and count.
    writeHeader();
}

void TemplateImage::cutRanges() {
    setRanges({});
}

// Option, template id, period, protocol flags and classifier word are carried over from the
// current header.
std::vector<std::uint8_t> TemplateImage::updateMessage() const {
    std::vector<std::uint8_t> message(bytes_.begin(), bytes_.begin() + HEADER_SIZE);
    wire::putBe16(message.data() + LENGTH_AT, HEADER_SIZE);
    wire::putBe16(message.data() + RANGES_OFFSET_AT, 0);
    message[RANGE_COUNT_AT] = 0;
    wire::putBe16(message.data() + HEADER_SIZE_AT, 0);
    return message;
}

std::vector<std::uint8_t> TemplateImage::unloadMessage() const {
    std::vector<std::uint8_t> message = updateMessage();
    wire::putBe32(message.data() + CLASSIFIER_WORD_AT, 0);
    return message;
}

// Needs bytes_ to hold at least the header and to have its final size. MAX_BODY_SIZE is 63468, so
// even with 255 ranges the length fits the 16-bit field.
void TemplateImage::writeHeader() {
    std::uint8_t* header = bytes_.data();
    wire::putBe16(header + LENGTH_AT, static_cast<std::uint16_t>(bytes_.size()));
    wire::putBe16(header + MARKER_AT, MARKER);
    wire::putBe16(header + RANGES_OFFSET_AT, static_cast<std::uint16_t>(rangesOffset_));
    header[RANGE_COUNT_AT] = static_cast<std::uint8_t>(rangeCount_);
    header[OPTION_AT] = option_;
    wire::putBe32(header + TEMPLATE_ID_AT, templateId_);
    wire::putBe16(header + HEADER_SIZE_AT, HEADER_SIZE);
    header[NEWER_PROTOCOL_AT] = protocolVersion_ > NEWER_PROTOCOL_ABOVE ? 1 : 0;
    header[OLDEST_PROTOCOL_AT] = protocolVersion_ == LIMITED_RANGES_PROTOCOL ? 1 : 0;
    wire::putBe32(header + PERIOD_AT, periodUs_);
    wire::putBe32(header + CLASSIFIER_WORD_AT, classifierWord_);
}

}  // namespace sarn::detail

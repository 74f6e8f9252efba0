/*
 * Builds the two classifier requests and reads their replies. The load command sends the caller's
 * template bytes behind the base's own first four bytes and keeps the template id, which its reply
 * must repeat to count as a match. The list command sends an id and turns the reply into channel
 * ranges. Replies too short for the fields read go to rejectReply.
 */
#include "commands/ClassifierCommands.h"

#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include <cstring>

namespace sarn::detail {

using wire::be32;

namespace {

constexpr std::size_t CLASS_LOAD_REPLY_MIN = 12;
constexpr std::size_t TEMPLATE_ID_OFFSET = 8;

// TemplateList reply: little-endian offset at 12, count at 14, then the ranges.
constexpr std::size_t CHANNEL_LIST_HEADER = 15;
constexpr std::size_t CHANNEL_RANGE_SIZE = 8;

// Runs in the initialiser list, before the constructor body can look at the bytes, so its 0 is
// what the body tests before copying.
std::uint16_t templateLength(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size < ClassLoadCmd::HEADER_SIZE || size > 0xFFFF)
        return 0;
    return static_cast<std::uint16_t>(size);
}

}  // namespace

ClassLoadCmd::ClassLoadCmd(const std::uint8_t* templateBytes, std::size_t size, bool isUnload)
    : ReplyCommand(msg::CLASS_LOAD, templateLength(templateBytes, size)), unload(isUnload) {
    if (length == 0)
        return;
    // The header's own length and type are the ones the base wrote.
    std::memcpy(body() + 4, templateBytes + 4, length - 4u);
    templateId = be32(templateBytes + TEMPLATE_ID_OFFSET);
}

void ClassLoadCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    if (length < CLASS_LOAD_REPLY_MIN) {
        rejectReply(context);
        return;
    }
    // A reply for another template is not malformed: matched stays false and the status is
    // untouched.
    if (be32(message + TEMPLATE_ID_OFFSET) != templateId)
        return;
    matched = true;
    loadedAfter = !unload;
}

GetChannelListCmd::GetChannelListCmd(std::uint32_t templateId) : ReplyCommand(msg::TEMPLATE_LIST, 8) {
    wire::putBe32(body() + 4, templateId);
}

void GetChannelListCmd::parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) {
    ranges.clear();
    if (length < CHANNEL_LIST_HEADER) {
        rejectReply(context);
        return;
    }
    const std::size_t offset = wire::le16(message + 12);
    const std::size_t count = message[14];
    if (count == 0)
        return;
    // With a count of 3 and an offset of 16, the ranges take 24 bytes, so the reply must be at
    // least 40 bytes long.
    if (offset < CHANNEL_LIST_HEADER || !fits(length, offset, count * CHANNEL_RANGE_SIZE)) {
        rejectReply(context);
        return;
    }
    ranges.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pair = message + offset + i * CHANNEL_RANGE_SIZE;
        ranges.push_back({be32(pair), be32(pair + 4)});
    }
}

}  // namespace sarn::detail

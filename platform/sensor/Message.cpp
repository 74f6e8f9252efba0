/*
 * Stores an outgoing message as big-endian bytes and grows it whenever a write passes its end.
 * Every growth goes through one function, which also rewrites the length field at offset 0, so
 * setters need not care about it. The view does the reverse for received bytes and checks each
 * read against their end.
 */
#include "Message.h"

#include "Protocol.h"
#include "wire/ByteOrder.h"

#include <algorithm>

namespace brevind {

using sarn::wire::be16;
using sarn::wire::be32;
using sarn::wire::putBe16;
using sarn::wire::putBe32;

Message::Message(std::uint16_t type, std::size_t length) {
    ensure(std::max(length, proto::HEADER_SIZE));
    putBe16(bytes_.data() + 2, type);
}

// Made at least as long as the response header, so the status at offset 4 lies inside it.
Message Message::reply(std::uint16_t commandType, std::uint16_t status, std::size_t length) {
    Message message(static_cast<std::uint16_t>(commandType | proto::RESPONSE_BIT),
                    std::max(length, proto::RESPONSE_HEADER_SIZE));
    message.u16(4, status);
    return message;
}

// Only grows, filling gaps with zeros. The length field stops at the maximum message size, though
// the buffer itself can go on growing. Growth may move the bytes, so a span from view() does not
// survive it.
void Message::ensure(std::size_t end) {
    if (end <= bytes_.size())
        return;
    bytes_.resize(end, 0);
    putBe16(bytes_.data(), static_cast<std::uint16_t>(std::min(end, proto::MAX_MESSAGE_SIZE)));
}

void Message::u8(std::size_t offset, std::uint8_t value) {
    ensure(offset + 1);
    bytes_[offset] = value;
}

void Message::u16(std::size_t offset, std::uint16_t value) {
    ensure(offset + 2);
    putBe16(bytes_.data() + offset, value);
}

void Message::u32(std::size_t offset, std::uint32_t value) {
    ensure(offset + 4);
    putBe32(bytes_.data() + offset, value);
}

void Message::bytes(std::size_t offset, std::span<const std::uint8_t> data) {
    ensure(offset + data.size());
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::uint16_t Message::type() const { return be16(bytes_.data() + 2); }

std::uint8_t MessageView::u8(std::size_t offset) const {
    return offset < bytes_.size() ? bytes_[offset] : 0;
}

// A field that is only partly inside also gives 0: two bytes at offset 5 of a 6-byte message.
std::uint16_t MessageView::u16(std::size_t offset) const {
    return offset + 2 <= bytes_.size() ? be16(bytes_.data() + offset) : 0;
}

std::uint32_t MessageView::u32(std::size_t offset) const {
    return offset + 4 <= bytes_.size() ? be32(bytes_.data() + offset) : 0;
}

std::span<const std::uint8_t> MessageView::slice(std::size_t offset, std::size_t count) const {
    // Subtracting after the first check avoids offset + count, which could wrap around for huge
    // values.
    if (offset > bytes_.size() || count > bytes_.size() - offset)
        return {};
    return bytes_.subspan(offset, count);
}

}  // namespace brevind

/*
 * Collects received bytes and hands out views of whole messages, moving a read position forward
 * instead of copying.
 */
#include "Framer.h"

#include "Protocol.h"
#include "wire/ByteOrder.h"

namespace brevind {

void Framer::append(std::span<const std::uint8_t> bytes) {
    // Drop what earlier calls consumed before growing, so the buffer stays one message big.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

Framer::Next Framer::next(std::span<const std::uint8_t>* message) {
    if (buffered() < proto::HEADER_SIZE)
        return Next::NeedMore;
    const std::size_t length = sarn::wire::be16(buffer_.data() + start_);
    // The length counts the header too; a length of 0 would otherwise leave the position unmoved
    // and return the same bytes forever.
    if (length < proto::HEADER_SIZE)
        return Next::Malformed;
    if (buffered() < length)
        return Next::NeedMore;
    *message = std::span<const std::uint8_t>(buffer_.data() + start_, length);
    // Only the position moves; the bytes stay for the caller until append() changes the buffer.
    start_ += length;
    return Next::Message;
}

}  // namespace brevind

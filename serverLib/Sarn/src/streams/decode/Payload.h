#pragma once
// Bounds-checked reading of one sensor message. Offsets count from the message start;
// every read is checked against the message length first, so a short or lying message
// can never make a decoder read past its end.

#include "wire/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace sarn::detail {

class Payload {
public:
    explicit Payload(std::span<const std::uint8_t> message) : bytes_(message) {}

    std::size_t size() const { return bytes_.size(); }
    // True when count bytes from offset lie inside the message.
    bool holds(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    // Callers check holds() before these.
    const std::uint8_t* at(std::size_t offset) const { return bytes_.data() + offset; }
    std::uint8_t u8(std::size_t offset) const { return bytes_[offset]; }
    std::int8_t i8(std::size_t offset) const { return static_cast<std::int8_t>(bytes_[offset]); }
    std::uint16_t u16(std::size_t offset) const { return wire::be16(at(offset)); }
    std::int16_t i16(std::size_t offset) const { return wire::be16s(at(offset)); }
    std::uint32_t u32(std::size_t offset) const { return wire::be32(at(offset)); }
    std::int32_t i32(std::size_t offset) const { return wire::be32s(at(offset)); }

private:
    std::span<const std::uint8_t> bytes_;
};

// Reads consecutive fields from a start offset; a field that does not fit gives null.
class PayloadCursor {
public:
    PayloadCursor(const Payload& payload, std::size_t offset) : payload_(payload), offset_(offset) {}

    // The next count bytes, or null when they run past the end.
    const std::uint8_t* take(std::size_t count) {
        if (!payload_.holds(offset_, count))
            return nullptr;
        const std::uint8_t* field = payload_.at(offset_);
        offset_ += count;
        return field;
    }

private:
    const Payload& payload_;
    std::size_t offset_;
};

}  // namespace sarn::detail

#pragma once
// Builds sensor messages byte by byte for decoder tests: a header with the length and type,
// and big-endian fields at fixed offsets. The vector is exactly the message, so the address
// sanitizer catches any read past its end.

#include "wire/ByteOrder.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace sarn::test {

class MessageBuilder {
public:
    MessageBuilder(std::uint16_t type, std::size_t length) : bytes_(length) {
        if (length >= 4) {
            wire::putBe16(bytes_.data(), static_cast<std::uint16_t>(length));
            wire::putBe16(bytes_.data() + 2, type);
        }
    }

    MessageBuilder& u8(std::size_t offset, std::uint8_t value) {
        bytes_.at(offset) = value;
        return *this;
    }
    MessageBuilder& u16(std::size_t offset, std::uint16_t value) {
        wire::putBe16(&bytes_.at(offset + 1) - 1, value);
        return *this;
    }
    MessageBuilder& u32(std::size_t offset, std::uint32_t value) {
        wire::putBe32(&bytes_.at(offset + 3) - 3, value);
        return *this;
    }
    MessageBuilder& bytes(std::size_t offset, std::initializer_list<std::uint8_t> values) {
        for (std::uint8_t value : values)
            bytes_.at(offset++) = value;
        return *this;
    }

    std::vector<std::uint8_t> build() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// The first length bytes of a message as a message of their own.
inline std::vector<std::uint8_t> truncated(const std::vector<std::uint8_t>& message, std::size_t length) {
    return {message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length)};
}

}  // namespace sarn::test

#pragma once
// Building and reading the stand-in's wire messages by offset. Outgoing messages keep their
// length field in step with their size; incoming ones are read through a bounds-checked view.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brevind {

class Message {
public:
    // A zero-filled message of that length with its length and type written.
    Message(std::uint16_t type, std::size_t length);
    // The response to a command: type | 0x0100 and the status.
    static Message reply(std::uint16_t commandType, std::uint16_t status, std::size_t length);

    // Writes past the end grow the message and its length field.
    void u8(std::size_t offset, std::uint8_t value);
    void u16(std::size_t offset, std::uint16_t value);
    void u32(std::size_t offset, std::uint32_t value);
    void bytes(std::size_t offset, std::span<const std::uint8_t> data);

    std::uint16_t type() const;
    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> view() const { return bytes_; }

private:
    void ensure(std::size_t end);

    std::vector<std::uint8_t> bytes_;
};

// A received message; reads past its end give 0, so callers check size() first where a
// missing field matters.
class MessageView {
public:
    explicit MessageView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::uint16_t type() const { return u16(2); }
    std::uint8_t u8(std::size_t offset) const;
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    // Empty when the range does not lie inside the message.
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t count) const;
    std::span<const std::uint8_t> all() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace brevind

#pragma once
// Writes BER back to front into a fixed work buffer, so that every item's content is in place
// (and its length known) before its header is written.

#include <cstddef>
#include <cstdint>
#include <string_view>

class BerWriter {
public:
    BerWriter(std::uint8_t* buffer, std::size_t capacity) : begin_(buffer), pos_(buffer + capacity), end_(pos_) {}

    // Bytes written so far; a mark taken before an item's content gives its length.
    std::size_t size() const { return static_cast<std::size_t>(end_ - pos_); }
    const std::uint8_t* data() const { return pos_; }

    // Each throws BufferExhausted when the buffer runs out.
    void Byte(std::uint8_t value);
    void Bytes(const void* bytes, std::size_t count);
    // Definite length: one octet below 128, else 0x82 and two octets; above 65535 InvalidArgument.
    void Length(std::size_t length);
    // The header of an item whose content was written since mark.
    void Header(std::uint8_t tag, std::size_t mark) {
        Length(size() - mark);
        Byte(tag);
    }

    // Whole items: tag, length and content.
    void SignedInteger(std::uint8_t tag, std::int64_t value);
    void UnsignedInteger(std::uint8_t tag, std::uint64_t value);
    void OctetValue(std::uint8_t tag, std::string_view bytes);
    // Throws MalformedData for invalid OID text.
    void Oid(std::string_view text);

private:
    // value as a 72-bit two's complement number (top octet given), shortened to the fewest octets.
    void Integer(std::uint8_t tag, std::uint64_t value, std::uint8_t topOctet);
    std::uint8_t* Reserve(std::size_t count);

    std::uint8_t* begin_;
    std::uint8_t* pos_;
    std::uint8_t* end_;
};

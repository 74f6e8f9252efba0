#pragma once
// Reads BER items front to back inside one enclosing item. Every length is checked against the
// bytes left in that item before the content is touched.

#include <cstddef>
#include <cstdint>

struct BerItem {
    std::uint8_t tag = 0;
    bool shortLength = true;  // the length was one octet below 0x80
    const std::uint8_t* content = nullptr;
    std::size_t length = 0;
};

class BerReader {
public:
    BerReader(const std::uint8_t* begin, std::size_t count) : pos_(begin), end_(begin + count) {}
    explicit BerReader(const BerItem& item) : BerReader(item.content, item.length) {}

    bool AtEnd() const { return pos_ == end_; }

    // The next item, consumed whole; throws MalformedData when its header or content runs past
    // the enclosing item.
    BerItem Next();
    // As Next, and the tag must match.
    BerItem Next(std::uint8_t tag);

private:
    const std::uint8_t* pos_;
    const std::uint8_t* end_;
};

// The value of an integer item of any integer tag (0x02, 0x41, 0x42, 0x43, 0x46, 0x47): at most 4
// content octets (Counter64: 8), one more when the first is 0x00. INTEGER is sign-extended, the
// others are unsigned. Throws MalformedData.
std::uint64_t DecodeInteger(const BerItem& item);

#pragma once
// Notification codes by which the protocol library ends a stream: 0x2nnnnnnn unexpected
// close, 0x3nnnnnnn implicit close (a close reply naming this stream too), 0xEnnnnnnn error.

#include <cstdint>

namespace kestor {

inline bool endsStream(std::uint32_t code) {
    const std::uint32_t top = code >> 28;
    return top == 0xE || top == 0x2 || top == 0x3;
}

}  // namespace kestor

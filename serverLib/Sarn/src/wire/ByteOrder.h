/*
 * Reads and writes 16-bit and 32-bit integers at a byte pointer in a fixed byte order, whatever
 * the order of the host, and converts floats to and from their bit patterns. No function checks a
 * length, so the caller must know that two or four bytes are there. The pointer needs no
 * alignment, since access is by single bytes.
 */
#pragma once
// Byte-by-byte access to wire (big-endian) and file (little-endian) integers.
// Never copy structs onto the wire: layouts are fixed by offset, not by the compiler.

#include <cstdint>
#include <cstring>

namespace sarn::wire {

inline std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t be32(const std::uint8_t* p) {
    // Each shifted byte is widened to unsigned first; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
// The signed reading reuses the same bits: FF FE gives -2.
inline std::int16_t be16s(const std::uint8_t* p) { return static_cast<std::int16_t>(be16(p)); }
inline std::int32_t be32s(const std::uint8_t* p) { return static_cast<std::int32_t>(be32(p)); }

inline void putBe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void putBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline void putLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline float floatFromBits(std::uint32_t bits) {
    float f;
    // memcpy copies the bits without breaking the aliasing rules, as a pointer cast would;
    // 0x3F800000 becomes 1.0f.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
inline std::uint32_t bitsFromFloat(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace sarn::wire

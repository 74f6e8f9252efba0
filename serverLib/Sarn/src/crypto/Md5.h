#pragma once
// MD5 message digest (RFC 1321).

#include <array>
#include <cstddef>
#include <cstdint>

namespace sarn::crypto {

using Digest = std::array<std::uint8_t, 16>;

class Md5 {
public:
    Md5() { reset(); }
    void reset();
    void update(const void* data, std::size_t length);
    // Finishes the digest; the object must be reset before it is fed again.
    Digest finish();

private:
    void transform(const std::uint8_t block[64]);

    std::uint32_t state_[4];
    std::uint64_t bitCount_;
    std::uint8_t buffer_[64];
};

Digest md5(const void* data, std::size_t length);

}  // namespace sarn::crypto

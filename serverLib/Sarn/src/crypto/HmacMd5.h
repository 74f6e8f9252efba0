#pragma once
// Keyed MD5 (HMAC, RFC 2104) whose keyed starting point can be restored cheaply, as the
// message signing chains need after every signature.

#include "crypto/Md5.h"

namespace sarn::crypto {

class HmacMd5 {
public:
    HmacMd5() = default;
    HmacMd5(const std::uint8_t* key, std::size_t keyLength) { setKey(key, keyLength); }

    void setKey(const std::uint8_t* key, std::size_t keyLength);
    // Back to the state right after keying, as if nothing had been fed.
    void resetToKeyedStart();
    void update(const void* data, std::size_t length);
    // Finishes the current message; call resetToKeyedStart before feeding again.
    Digest finish();

private:
    Md5 keyedInner_;  // inner hash after the ipad block
    Md5 keyedOuter_;  // outer hash after the opad block
    Md5 inner_;
};

Digest hmacMd5(const std::uint8_t* key, std::size_t keyLength, const void* data, std::size_t length);

}  // namespace sarn::crypto

/*
 * Computes HMAC-MD5 by hashing the two padded key blocks once and keeping both resulting MD5
 * states. A message is fed to a copy of the inner state, and finish wraps its digest with a copy
 * of the outer one.
 */
#include "crypto/HmacMd5.h"

#include <cstring>

namespace sarn::crypto {

void HmacMd5::setKey(const std::uint8_t* key, std::size_t keyLength) {
    std::uint8_t block[64] = {};
    // A key longer than one 64-byte block is replaced by its 16-byte digest; shorter keys are
    // padded with zeros.
    if (keyLength > sizeof block) {
        Digest hashed = md5(key, keyLength);
        std::memcpy(block, hashed.data(), hashed.size());
    } else if (keyLength > 0) {
        std::memcpy(block, key, keyLength);
    }
    std::uint8_t pad[64];
    for (int i = 0; i < 64; ++i)
        pad[i] = block[i] ^ 0x36;
    keyedInner_.reset();
    keyedInner_.update(pad, sizeof pad);
    for (int i = 0; i < 64; ++i)
        pad[i] = block[i] ^ 0x5c;
    keyedOuter_.reset();
    keyedOuter_.update(pad, sizeof pad);
    resetToKeyedStart();
}

void HmacMd5::resetToKeyedStart() { inner_ = keyedInner_; }

void HmacMd5::update(const void* data, std::size_t length) { inner_.update(data, length); }

Digest HmacMd5::finish() {
    Digest innerDigest = inner_.finish();
    // Working on a copy leaves keyedOuter_ ready for the next message.
    Md5 outer = keyedOuter_;
    outer.update(innerDigest.data(), innerDigest.size());
    return outer.finish();
}

Digest hmacMd5(const std::uint8_t* key, std::size_t keyLength, const void* data, std::size_t length) {
    HmacMd5 h(key, keyLength);
    h.update(data, length);
    return h.finish();
}

}  // namespace sarn::crypto

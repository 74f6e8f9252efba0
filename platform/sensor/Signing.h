#pragma once
// The sensor's half of message signing: the per-direction keys derived from both nonces,
// the connect signature, the client's confirm, and the two chains in which every signature
// covers the previous one, its counter and the messages in between.

#include "crypto/HmacMd5.h"
#include "crypto/SigningSecrets.h"

#include <array>
#include <cstdint>
#include <span>

namespace brevind {

using Signature = std::array<std::uint8_t, 12>;

struct SessionKeys {
    sarn::crypto::Digest sensorSend;     // the client's receive key
    sarn::crypto::Digest sensorReceive;  // the client's send key
};

SessionKeys deriveSessionKeys(const sarn::crypto::SigningSecrets& secrets, std::span<const std::uint8_t> mac,
                              std::span<const std::uint8_t> clientNonce, std::span<const std::uint8_t> sensorNonce);

// First 12 bytes of HMAC(key; first ‖ second).
Signature keyedSignature(const sarn::crypto::Digest& key, std::span<const std::uint8_t> first,
                         std::span<const std::uint8_t> second);

class SigningChain {
public:
    void setKey(const sarn::crypto::Digest& key);
    // Counter 1, fed the handshake signature and the counter.
    void start(const Signature& handshakeSignature);
    void feed(std::span<const std::uint8_t> bytes);
    // The signature over everything fed since the last one; the chain then goes on from it.
    Signature next();

private:
    void restartFrom(const Signature& signature);

    sarn::crypto::HmacMd5 hmac_;
    std::uint32_t counter_ = 0;
};

}  // namespace brevind

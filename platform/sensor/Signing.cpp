/*
 * Derives one key per direction from the shared secrets and signs with HMAC-MD5 cut to 12 bytes. A
 * chain needs setKey, then start with the handshake signature, then feed for the bytes to cover
 * and next for each signature. Both ends must feed the same bytes in the same order, because one
 * difference changes all later signatures.
 */
#include "Signing.h"

#include "wire/ByteOrder.h"

#include <algorithm>

namespace brevind {

namespace {

// The sender's nonce goes in before the receiver's, so the two directions differ in nonce order as
// well as in label.
sarn::crypto::Digest deriveKey(const sarn::crypto::SigningSecrets& secrets, const std::string& label,
                               std::span<const std::uint8_t> mac, std::span<const std::uint8_t> ownNonce,
                               std::span<const std::uint8_t> otherNonce) {
    sarn::crypto::HmacMd5 hmac(secrets.key.data(), secrets.key.size());
    hmac.update(label.data(), label.size());
    hmac.update(mac.data(), mac.size());
    hmac.update(ownNonce.data(), ownNonce.size());
    hmac.update(otherNonce.data(), otherNonce.size());
    return hmac.finish();
}

Signature firstTwelve(const sarn::crypto::Digest& digest) {
    Signature signature;
    std::copy_n(digest.begin(), signature.size(), signature.begin());
    return signature;
}

}  // namespace

SessionKeys deriveSessionKeys(const sarn::crypto::SigningSecrets& secrets, std::span<const std::uint8_t> mac,
                              std::span<const std::uint8_t> clientNonce, std::span<const std::uint8_t> sensorNonce) {
    return SessionKeys{deriveKey(secrets, secrets.sensorLabel, mac, sensorNonce, clientNonce),
                       deriveKey(secrets, secrets.clientLabel, mac, clientNonce, sensorNonce)};
}

Signature keyedSignature(const sarn::crypto::Digest& key, std::span<const std::uint8_t> first,
                         std::span<const std::uint8_t> second) {
    sarn::crypto::HmacMd5 hmac(key.data(), key.size());
    hmac.update(first.data(), first.size());
    hmac.update(second.data(), second.size());
    return firstTwelve(hmac.finish());
}

void SigningChain::setKey(const sarn::crypto::Digest& key) {
    hmac_.setKey(key.data(), key.size());
    counter_ = 0;
}

void SigningChain::start(const Signature& handshakeSignature) {
    counter_ = 0;
    restartFrom(handshakeSignature);
}

void SigningChain::feed(std::span<const std::uint8_t> bytes) { hmac_.update(bytes.data(), bytes.size()); }

Signature SigningChain::next() {
    // The signature is taken before the restart, which discards the running hash. After start the
    // counter is 1; the first call returns a signature covering that 1 and leaves the chain at 2.
    const Signature signature = firstTwelve(hmac_.finish());
    restartFrom(signature);
    return signature;
}

void SigningChain::restartFrom(const Signature& signature) {
    ++counter_;
    std::uint8_t counter[4];
    sarn::wire::putBe32(counter, counter_);
    // Goes back to the state just after keying, so the key set in setKey serves the whole chain.
    // The counter is hashed big-endian whatever the host's byte order.
    hmac_.resetToKeyedStart();
    hmac_.update(signature.data(), signature.size());
    hmac_.update(counter, sizeof counter);
}

}  // namespace brevind

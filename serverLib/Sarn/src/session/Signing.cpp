/*
 * Signs and checks the traffic of a session with two independent HMAC-MD5 contexts, one per
 * direction. The keys are derived first; the handshake signatures are then made and checked with
 * them, and each signature seeds the chain of its direction. From then on sent and received bytes
 * are fed into the contexts, and a SYSSIGN message closes one link of the chain and seeds the
 * next. Both ends must feed the same bytes in the same order, or the next check fails.
 */
#include "session/Signing.h"

#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"

#include <cstring>
#include <vector>

namespace sarn::detail {

namespace {

// The input is label, MAC, first nonce, second nonce. The callers swap the nonces as well as the
// label, so the two directions get different keys.
crypto::Digest deriveKey(const crypto::SigningSecrets& secrets, const std::string& label, const std::uint8_t mac[6],
                         const std::uint8_t* firstNonce, const std::uint8_t* secondNonce) {
    std::vector<std::uint8_t> input(label.begin(), label.end());
    input.insert(input.end(), mac, mac + 6);
    input.insert(input.end(), firstNonce, firstNonce + NONCE_SIZE);
    input.insert(input.end(), secondNonce, secondNonce + NONCE_SIZE);
    return crypto::hmacMd5(secrets.key.data(), secrets.key.size(), input.data(), input.size());
}

// Gathers all differences without leaving early, so the time taken does not tell where the first
// mismatch lies.
bool equalConstantTime(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < length; ++i)
        difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

void SigningState::deriveKeys(const crypto::SigningSecrets& secrets, const std::uint8_t mac[6],
                              const std::uint8_t clientNonce[NONCE_SIZE], const std::uint8_t sensorNonce[NONCE_SIZE]) {
    crypto::Digest sendKey = deriveKey(secrets, secrets.clientLabel, mac, clientNonce, sensorNonce);
    crypto::Digest receiveKey = deriveKey(secrets, secrets.sensorLabel, mac, sensorNonce, clientNonce);
    send_.setKey(sendKey.data(), sendKey.size());
    receive_.setKey(receiveKey.data(), receiveKey.size());
    sendCounter_ = 0;
    receiveCounter_ = 0;
}

bool SigningState::checkSig1(const std::uint8_t connectMessage[108], const std::uint8_t sensorNonce[NONCE_SIZE],
                             const std::uint8_t signature[SIGNATURE_SIZE]) {
    // Starts from the bare key and returns to it afterwards, so nothing of this check leaks into
    // the chain that startReceiveChain begins.
    receive_.resetToKeyedStart();
    receive_.update(connectMessage + 8, 100);
    receive_.update(sensorNonce, NONCE_SIZE);
    crypto::Digest expected = receive_.finish();
    receive_.resetToKeyedStart();
    return equalConstantTime(expected.data(), signature, SIGNATURE_SIZE);
}

void SigningState::confirmSignature(const std::uint8_t connectReply[48], const std::uint8_t clientNonce[NONCE_SIZE],
                                    std::uint8_t signature[SIGNATURE_SIZE]) {
    send_.resetToKeyedStart();
    send_.update(connectReply + 8, 40);
    send_.update(clientNonce, NONCE_SIZE);
    crypto::Digest digest = send_.finish();
    send_.resetToKeyedStart();
    std::memcpy(signature, digest.data(), SIGNATURE_SIZE);
}

// Seeds a link with the previous signature and the counter, so a message replayed or moved to
// another place no longer matches.
void SigningState::restartChain(crypto::HmacMd5& context, const std::uint8_t signature[SIGNATURE_SIZE],
                                std::uint32_t counter) {
    std::uint8_t counterBytes[4];
    wire::putBe32(counterBytes, counter);
    context.resetToKeyedStart();
    context.update(signature, SIGNATURE_SIZE);
    context.update(counterBytes, sizeof counterBytes);
}

void SigningState::startReceiveChain(const std::uint8_t sig1[SIGNATURE_SIZE]) {
    receiveCounter_ = 1;
    restartChain(receive_, sig1, receiveCounter_);
}

void SigningState::startSendChain(const std::uint8_t confirm[SIGNATURE_SIZE]) {
    sendCounter_ = 1;
    restartChain(send_, confirm, sendCounter_);
}

void SigningState::nextSysSign(std::uint8_t message[SYSSIGN_SIZE]) {
    crypto::Digest digest = send_.finish();
    wire::putBe16(message, SYSSIGN_SIZE);
    wire::putBe16(message + 2, msg::SYSSIGN);
    std::memcpy(message + 4, digest.data(), SIGNATURE_SIZE);
    // The counter moves before the restart: the first SYSSIGN closes the link seeded with 1 and
    // opens the one seeded with 2.
    ++sendCounter_;
    restartChain(send_, message + 4, sendCounter_);
}

bool SigningState::checkSysSign(const std::uint8_t message[SYSSIGN_SIZE]) {
    // Counts failed checks too, but after a mismatch the chain is not restarted.
    ++receiveCounter_;
    crypto::Digest digest = receive_.finish();
    if (!equalConstantTime(digest.data(), message + 4, SIGNATURE_SIZE))
        return false;
    restartChain(receive_, message + 4, receiveCounter_);
    return true;
}

}  // namespace sarn::detail

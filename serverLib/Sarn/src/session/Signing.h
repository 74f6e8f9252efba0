#pragma once
// Message signing of a remote session: per-direction keyed HMAC-MD5 chains with counters.

#include "crypto/HmacMd5.h"
#include "crypto/SigningSecrets.h"

#include <cstdint>

namespace sarn::detail {

constexpr std::size_t NONCE_SIZE = 16;
constexpr std::size_t SIGNATURE_SIZE = 12;
constexpr std::size_t SYSSIGN_SIZE = 16;

class SigningState {
public:
    // Derives both keys from the secrets, the sensor's MAC and the two nonces.
    void deriveKeys(const crypto::SigningSecrets& secrets, const std::uint8_t mac[6],
                    const std::uint8_t clientNonce[NONCE_SIZE], const std::uint8_t sensorNonce[NONCE_SIZE]);

    // SIG1: keyed with the receive key over the connect message's bytes 8-107 and the sensor nonce.
    bool checkSig1(const std::uint8_t connectMessage[108], const std::uint8_t sensorNonce[NONCE_SIZE],
                   const std::uint8_t signature[SIGNATURE_SIZE]);
    // The confirm signature, keyed with the send key over the reply's bytes 8-47 and the client nonce.
    void confirmSignature(const std::uint8_t connectReply[48], const std::uint8_t clientNonce[NONCE_SIZE],
                          std::uint8_t signature[SIGNATURE_SIZE]);

    void startReceiveChain(const std::uint8_t sig1[SIGNATURE_SIZE]);
    void startSendChain(const std::uint8_t confirm[SIGNATURE_SIZE]);

    void feedSent(const std::uint8_t* bytes, std::size_t length) { send_.update(bytes, length); }
    // Builds the next SYSSIGN message and advances the send chain.
    void nextSysSign(std::uint8_t message[SYSSIGN_SIZE]);

    void feedReceived(const std::uint8_t* bytes, std::size_t length) { receive_.update(bytes, length); }
    // Checks a received SYSSIGN (its 12 bytes at offset 4) in constant time and, when it
    // matches, advances the receive chain.
    bool checkSysSign(const std::uint8_t message[SYSSIGN_SIZE]);

    std::uint32_t receiveCounter() const { return receiveCounter_; }
    std::uint32_t sendCounter() const { return sendCounter_; }

private:
    static void restartChain(crypto::HmacMd5& context, const std::uint8_t signature[SIGNATURE_SIZE],
                             std::uint32_t counter);

    crypto::HmacMd5 send_;
    crypto::HmacMd5 receive_;
    std::uint32_t sendCounter_ = 0;
    std::uint32_t receiveCounter_ = 0;
};

}  // namespace sarn::detail

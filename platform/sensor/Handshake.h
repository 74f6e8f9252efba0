#pragma once
// The two messages that open a connection, which carry the magic in front of their length:
// the client's connect message and the sensor's connect reply.

#include "ClientRegistry.h"
#include "Protocol.h"
#include "Signing.h"

#include <array>
#include <cstdint>
#include <span>

namespace brevind {

using Nonce = std::array<std::uint8_t, proto::NONCE_SIZE>;

struct ConnectRequest {
    std::array<std::uint8_t, proto::CONNECT_SIZE> bytes{};  // as received, for the signatures
    std::uint32_t lowestVersion = 0;
    std::uint32_t highestVersion = 0;
    std::uint16_t keepAliveSecs = 0;
    bool wantsSigning = false;
    Nonce nonce{};
    ClientName name{};
};

enum class ConnectParse {
    Ok,
    NotOurs,    // no magic: not a client of this protocol
    Malformed,  // the magic, but not a connect message
};

ConnectParse parseConnect(std::span<const std::uint8_t, proto::CONNECT_SIZE> bytes, ConnectRequest& request);

// The highest version both sides speak, or 0 when there is none.
std::uint32_t chooseVersion(const ConnectRequest& request, std::uint32_t sensorHighest);

using ConnectReply = std::array<std::uint8_t, proto::CONNECT_REPLY_SIZE>;

ConnectReply connectReply(std::uint16_t status, std::uint32_t version, const Nonce& sensorNonce,
                          const Signature& signature);

// The bytes of each message that its signature covers.
std::span<const std::uint8_t> connectSignedPart(const ConnectRequest& request);
std::span<const std::uint8_t> replySignedPart(const ConnectReply& reply);

}  // namespace brevind

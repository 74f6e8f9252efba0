#pragma once
// The clients that finished their handshake, in the order they came, and which of them is
// the sensor's master: the first one, then, when the master leaves, the next in line.

#include "Protocol.h"

#include "platform/net/Socket.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace brevind {

using ClientName = std::array<std::uint8_t, proto::CLIENT_NAME_SIZE>;  // UTF-16 units as the client sent them

struct ClientInfo {
    std::uint32_t connectionId = 0;
    platform::net::Endpoint peer;
    ClientName name{};
    std::uint16_t keepAliveSecs = 0;
    std::uint32_t version = 0;  // the protocol version agreed in the handshake
    std::chrono::steady_clock::time_point joined;
};

class ClientRegistry {
public:
    // Returns true when the client became master.
    bool join(const ClientInfo& client);
    // Returns the new master when the leaving client was master and another client remains.
    std::optional<std::uint32_t> leave(std::uint32_t connectionId);
    // Hands the master role to that client; false when it is not registered.
    bool makeMaster(std::uint32_t connectionId);

    bool isMaster(std::uint32_t connectionId) const { return master_ && *master_ == connectionId; }
    const ClientInfo* master() const;
    const ClientInfo* find(std::uint32_t connectionId) const;
    const std::vector<ClientInfo>& clients() const { return clients_; }

private:
    std::vector<ClientInfo> clients_;
    std::optional<std::uint32_t> master_;
};

}  // namespace brevind

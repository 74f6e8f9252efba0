/*
 * Finds a free UDP port by binding port 0 and reading back the system's choice, then starts an
 * agent there on loopback.
 */
#include "AgentPeers.h"

#include "platform/net/Socket.h"

namespace agent_test {

std::uint16_t FreeUdpPort()
{
    int error = 0;
    platform::net::Socket socket = platform::net::udpBind(platform::net::Endpoint{0, 0}, &error);
    return socket.valid() ? platform::net::localEndpoint(socket).port : 0;
}

std::unique_ptr<BSnmpAgent> StartAgent(std::shared_ptr<SnmpDataSource> source, SnmpAgentOptions options)
{
    options.bindAddress = {127, 0, 0, 1};
    // Another process can take the port between the probe's close and the agent's bind; five
    // failures give null.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (auto agent = BSnmpAgent::Create(FreeUdpPort(), source, {}, options))
            return agent;
    }
    return nullptr;
}

}  // namespace agent_test

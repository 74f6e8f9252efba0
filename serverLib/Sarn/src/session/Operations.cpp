// Session operations that ask the sensor something: clients, channel lists, kick, debug
// level and restart.

#include "session/SensorSarn.h"

#include "commands/ClassifierCommands.h"
#include "commands/SystemCommands.h"
#include "support/Text.h"

#include <Sarn/OwnClient.h>

#include <iterator>

namespace sarn::detail {

namespace {
// This is the last version without the two commands, so the checks use <=: 0x0100FFFF is refused
// and 0x01010000 accepted. The template limit below is itself accepted and is tested with <.
constexpr std::uint32_t FIRST_CLIENT_LIST_VERSION = 0x0100FFFF;  // ClientList and Kick need a newer sensor
constexpr std::uint32_t FIRST_TEMPLATE_LIST_VERSION = 0x01010000;
}  // namespace

// *count is zeroed before the first early return, so it agrees with a null result, which stands
// for not connected, too old a sensor, a failed query or an empty list. Otherwise the caller owns
// the returned array.
VspClient* SensorSarn::getClients(unsigned* count) {
    if (count)
        *count = 0;
    ApiGuard guard(lock_);
    if (!connected_ || vspVersion_ <= FIRST_CLIENT_LIST_VERSION)
        return nullptr;
    GetClientsCmd command;
    if (!sendSync(command, guard.cs()) || command.clients.empty())
        return nullptr;
    VspClient* clients = VspClient::newArray(command.clients.size());
    for (std::size_t i = 0; i < command.clients.size(); ++i) {
        // Assignment keeps each entry's own array bookkeeping.
        VspClient& out = clients[i];
        const VspClient& in = command.clients[i];
        out.isMaster = in.isMaster;
        std::copy(std::begin(in.address), std::end(in.address), out.address);
        out.port = in.port;
        out.wordA = in.wordA;
        out.wordB = in.wordB;
        std::copy(std::begin(in.name), std::end(in.name), out.name);
    }
    if (count)
        *count = static_cast<unsigned>(command.clients.size());
    return clients;
}

// Compares the entry with the local end of this session's own socket. Both port and address must
// match, since another program on the same host shares the address but not the port.
bool SensorSarn::isOwnClient(const VspClient& client) {
    ApiGuard guard(lock_);
    if (!connected_)
        return false;
    const platform::net::Endpoint self = platform::net::localEndpoint(socket_);
    const std::u16string address(client.address, u16len(client.address, std::size(client.address)));
    return client.port == self.port && address == toU16(platform::net::ipv4Text(self.address));
}

ChannelMap* SensorSarn::getChannelList(unsigned templateId) {
    ApiGuard guard(lock_);
    if (!connected_ || vspVersion_ < FIRST_TEMPLATE_LIST_VERSION)
        return nullptr;
    // Id 0 asks for the session's first template.
    if (templateId == 0)
        templateId = templateIds_.front();
    GetChannelListCmd command(templateId);
    if (!sendSync(command, guard.cs()) || command.ranges.empty())
        return nullptr;
    auto* map = new ChannelMap;
    // Turns each range into its centre and half its width: 2402000 to 2422000 KHz gives 2412000
    // and 10000. Integer division drops an odd KHz.
    for (const FrequencyRange& r : command.ranges)
        map->entries.push_back(ChannelEntry{0, (r.lowKHz + r.highKHz) / 2, (r.highKHz - r.lowKHz) / 2});
    return map;
}

// The address is parsed before the lock is taken, so a malformed one is refused without touching
// the session. A null address is sent as four zero bytes.
bool SensorSarn::kickClient(const char16_t* address, unsigned port, unsigned flag) {
    std::array<std::uint8_t, 4> bytes{};
    if (address) {
        std::uint32_t ip = 0;
        if (!platform::net::parseIpv4(toUtf8(std::u16string_view(address, u16len(address, 16))), &ip)) {
            log(&log_, LOG_WARNING, 0x18010000, "kickClient invoked with invalid IPAddrStr argument");
            return false;
        }
        bytes = {static_cast<std::uint8_t>(ip >> 24), static_cast<std::uint8_t>(ip >> 16),
                 static_cast<std::uint8_t>(ip >> 8), static_cast<std::uint8_t>(ip)};
    }
    ApiGuard guard(lock_);
    if (!connected_ || vspVersion_ <= FIRST_CLIENT_LIST_VERSION)
        return false;
    KickCmd kick(bytes, static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(flag));
    bool kicked = sendSync(kick, guard.cs());
    // The client list is asked for again whether or not the kick worked; its outcome does not
    // change the returned value.
    GetClientsCmd refresh;
    sendSync(refresh, guard.cs());
    return kicked;
}

bool SensorSarn::setDebug(unsigned level) {
    ApiGuard guard(lock_);
    if (!connected_)
        return false;
    PltDebugCmd command(level);
    if (!sendSync(command, guard.cs()))
        return false;
    // Recorded after the sensor has accepted the level, so a failed command leaves the old value
    // in the status.
    status_.debugLevel = level;
    return true;
}

bool SensorSarn::restartSensor(unsigned argument) {
    ApiGuard guard(lock_);
    if (!connected_)
        return false;
    PltRestartCmd command(argument);
    return sendSync(command, guard.cs());
}

}  // namespace sarn::detail

bool isOwnClient(Sarn* session, const VspClient& client) {
    // dynamic_cast gives null for a null session and for a Sarn of another kind, and both answer
    // false.
    auto* sensor = dynamic_cast<sarn::detail::SensorSarn*>(session);
    return sensor != nullptr && sensor->isOwnClient(client);
}

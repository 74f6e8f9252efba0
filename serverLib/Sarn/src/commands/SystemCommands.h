#pragma once
// System and platform commands: keep-alive, status, clients, restart, debug level and the
// classifier-set archive.

#include "commands/ReplyCommand.h"

#include <Sarn/SarnRecords.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn::detail {

// Poll. The reply refreshes the session's SensorStatus; a synchronous Poll also stores the
// sensor's identity, an asynchronous one writes the status line.
class SysPollCmd : public ReplyCommand {
public:
    SysPollCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;
};

class SysPingCmd : public SensorCommand {
public:
    SysPingCmd();
};

// ClientList. The reply's entries become clients.
class GetClientsCmd : public ReplyCommand {
public:
    GetClientsCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::vector<VspClient> clients;
};

// KickOrMaster. address: the IPv4 address bytes in text order.
class KickCmd : public SensorCommand {
public:
    KickCmd(const std::array<std::uint8_t, 4>& address, std::uint16_t port, std::uint8_t flag);
};

class PltRestartCmd : public SensorCommand {
public:
    explicit PltRestartCmd(std::uint32_t argument);
};

// PltfrmInfo. The reply fills platform fields of the session's SensorStatus.
class PltInfoCmd : public ReplyCommand {
public:
    PltInfoCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;
};

class PltDebugCmd : public SensorCommand {
public:
    explicit PltDebugCmd(std::uint32_t level);
};

// PutZip. An archive that does not fit one message (more than MAX_ARCHIVE_BYTES) gives a
// command of length 0, which the exchange refuses to send.
class PutZipCmd : public SensorCommand {
public:
    static constexpr std::size_t MAX_ARCHIVE_BYTES = 0xFFFF - 4;
    PutZipCmd(const std::uint8_t* archive, std::size_t size);
};

// GetZip. The reply's bytes from offset 6 are the master's classifier-set archive.
class GetZipCmd : public ReplyCommand {
public:
    GetZipCmd();
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::vector<std::uint8_t> archive;  // empty when the master has none
};

}  // namespace sarn::detail

#pragma once
// Base of every command the client sends: the whole message with its header written
// big-endian, and what the reply brings back.

#include "platform/sync/Event.h"

#include <Sarn/SarnRequests.h>

#include <cstdint>
#include <vector>

namespace sarn::detail {

class CommandContext;

constexpr std::uint16_t STATUS_ACCEPTED = 0x0000;
constexpr std::uint16_t STATUS_OUT_OF_RESOURCES = 0x2F13;
constexpr std::uint16_t STATUS_CONNECTION_CLOSED = 0xFFFF;

class SensorCommand {
public:
    // Zero-fills a buffer of length bytes and writes the length and the type.
    SensorCommand(std::uint16_t type, std::uint16_t length);
    virtual ~SensorCommand();
    SensorCommand(const SensorCommand&) = delete;
    SensorCommand& operator=(const SensorCommand&) = delete;

    // Called for a reply with status 0, on the receive thread under the critical section.
    // The default handles the types without a reply body and warns for any other.
    virtual void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length);

    std::uint8_t* body() { return buffer.data(); }

    std::uint16_t type;
    std::uint16_t length;
    std::uint16_t status = STATUS_ACCEPTED;
    std::vector<std::uint8_t> buffer;
    platform::Event done{true};
    SarnCallback* target = nullptr;  // told about failures; null: the session's callback
    bool sync = false;
};

}  // namespace sarn::detail

#pragma once
// The sensor stand-in as an object: it listens on TCP and UDP, answers discovery, runs the
// handshake and every command for each client, and tells tests what it has seen.

#include "Observations.h"
#include "Options.h"
#include "StreamTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brevind {

// What one client has open, as stream generators see it.
struct ClientStreams {
    std::uint32_t connectionId = 0;
    std::vector<StreamInfo> streams;
    WifiMonitorState wifi;
};

class StandIn {
public:
    explicit StandIn(Options options);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Binds both sockets, starts serving and, as the local sensor service, signals the
    // start-up event. False with a one-line reason when it cannot.
    bool start(std::string* error);
    // Closes every connection and joins every thread; safe to call twice.
    void stop();

    std::uint16_t port() const;     // the bound port, also when 0 was asked for
    std::uint32_t address() const;  // host order

    // Observations for tests.
    std::vector<ReceivedCommand> commandsReceived() const;
    std::vector<std::uint32_t> restartArguments() const;
    std::size_t clientCount() const;  // clients past their handshake
    std::vector<ClientStreams> openStreams() const;

    // Actions for tests: kick every client, or send every client a system fault.
    void kickAll();
    void sendSystemFault(std::uint16_t status);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brevind

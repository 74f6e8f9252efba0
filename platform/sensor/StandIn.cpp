/*
 * Builds a sensor from the options, opens a TCP and a UDP socket on the same port number and
 * serves on both until stopped. A start runs in a fixed order: signing secrets, sensor, sockets,
 * servers, then the start-up event; a failure before the servers run returns false with a reason.
 * Both servers work on the one Sensor object, which the queries and test actions read too. It does
 * not exist before the first start, so those methods check for it, and it outlives stop, so
 * observations can still be read afterwards.
 */
#include "StandIn.h"

#include "Connection.h"
#include "DiscoveryResponder.h"
#include "Sensor.h"
#include "SessionMessages.h"
#include "StaticScene.h"
#include "TcpServer.h"

#include "platform/sync/NamedEvent.h"

#include <cstring>

namespace brevind {

namespace {

// With port 0 the TCP port is picked first and UDP must get the same number; another
// program may hold it, so a few tries.
constexpr int PORT_TRIES = 20;

}  // namespace

struct StandIn::Impl {
    explicit Impl(const Options& o) : options(o), log(o.verbose) {}

    bool bindSockets(std::string* error);

    const Options options;
    Logger log;
    // Declaration order matters on destruction: tcp and udp are built on *sensor, and sensor is
    // given log, so each goes before what it uses.
    std::unique_ptr<Sensor> sensor;
    std::unique_ptr<TcpServer> tcp;
    std::unique_ptr<DiscoveryResponder> udp;
    std::uint16_t port = 0;
    bool running = false;
};

bool StandIn::Impl::bindSockets(std::string* error) {
    int tcpError = 0;
    int udpError = 0;
    for (int attempt = 0; attempt < (options.port == 0 ? PORT_TRIES : 1); ++attempt) {
        tcp = std::make_unique<TcpServer>(*sensor);
        udp = std::make_unique<DiscoveryResponder>(*sensor);
        // A failed listen ends the tries, since another pass would ask for the same address and
        // port.
        if (!tcp->listen({options.listenAddress, options.port}, &tcpError))
            break;
        port = tcp->port();
        // Only a UDP failure leads to another pass: if TCP got port 50000 and UDP 50000 is taken,
        // a new pair is made and a port picked again.
        if (udp->bind({options.listenAddress, port}, &udpError))
            return true;
    }
    const std::string where = platform::net::ipv4Text(options.listenAddress) + ":" + std::to_string(options.port);
    *error = "cannot listen on " + where + ": " + std::strerror(tcpError != 0 ? tcpError : udpError);
    return false;
}

StandIn::StandIn(Options options) : impl_(std::make_unique<Impl>(options)) {}

StandIn::~StandIn() { stop(); }

bool StandIn::start(std::string* error) {
    Impl& impl = *impl_;
    if (impl.running)
        return true;
    // The built-in secrets stay in use when no file is named or the named one is missing. A file
    // that is there but refused ends the start, rather than signing with other secrets than those
    // asked for.
    sarn::crypto::SigningSecrets secrets = sarn::crypto::defaultSigningSecrets();
    if (!impl.options.keysPath.empty()) {
        std::string why;
        switch (sarn::crypto::loadSigningSecrets(impl.options.keysPath, secrets, why)) {
        case sarn::crypto::SecretsLoad::Loaded:
            break;
        case sarn::crypto::SecretsLoad::Missing:
            impl.log.warning("no signing secrets file %s, using the built-in secrets", impl.options.keysPath.c_str());
            break;
        case sarn::crypto::SecretsLoad::Refused:
            *error = "signing secrets file " + impl.options.keysPath + " refused: " + why;
            return false;
        }
    }
    impl.sensor = std::make_unique<Sensor>(
        impl.options, std::make_unique<StaticScene>(impl.options.nicKind, impl.options.nicCount,
                                                     impl.options.radioBands),
        secrets, impl.log);
    if (!impl.bindSockets(error))
        return false;
    // The port is known only once the sockets are bound, and the sensor gets its address before
    // either server starts to answer.
    impl.log.setPort(impl.port);
    impl.sensor->setAddress(impl.options.listenAddress);
    impl.tcp->start();
    impl.udp->start();
    impl.running = true;
    const bool local = impl.options.mode == Mode::LocalService;
    impl.log.info("%s sensor on %s:%u, protocol 0x%08X, %s", local ? "local" : "network",
                  platform::net::ipv4Text(impl.options.listenAddress).c_str(), impl.port, impl.options.version,
                  impl.options.signs() ? "signed" : "unsigned");
    // Signalled last, so whoever waits on the event finds both servers started. A failed signal is
    // only logged; the start still succeeds.
    if (local && !impl.options.eventName.empty() && !platform::signalNamedEvent(impl.options.eventName))
        impl.log.warning("nobody waits on start-up event %s", impl.options.eventName.c_str());
    return true;
}

void StandIn::stop() {
    Impl& impl = *impl_;
    if (!impl.running)
        return;
    impl.running = false;
    // Discovery goes first, so it no longer points clients at a TCP port that is about to close.
    impl.udp->stop();
    impl.tcp->stop();
    impl.log.info("stopped");
}

std::uint16_t StandIn::port() const { return impl_->port; }

std::uint32_t StandIn::address() const { return impl_->options.listenAddress; }

std::vector<ReceivedCommand> StandIn::commandsReceived() const {
    return impl_->sensor ? impl_->sensor->observations().commands() : std::vector<ReceivedCommand>{};
}

std::vector<std::uint32_t> StandIn::restartArguments() const {
    return impl_->sensor ? impl_->sensor->observations().restarts() : std::vector<std::uint32_t>{};
}

std::size_t StandIn::clientCount() const {
    return impl_->sensor ? impl_->sensor->state()->clients.clients().size() : 0;
}

std::vector<ClientStreams> StandIn::openStreams() const {
    std::vector<ClientStreams> open;
    if (!impl_->sensor)
        return open;
    for (const auto& connection : impl_->sensor->connections())
        open.push_back(ClientStreams{connection->id(), connection->streams().snapshot(), connection->streams().wifi()});
    return open;
}

void StandIn::kickAll() {
    if (!impl_->sensor)
        return;
    for (const auto& connection : impl_->sensor->connections())
        connection->sendAndClose(kickMessage(impl_->sensor->address(), standInName()));
}

void StandIn::sendSystemFault(std::uint16_t status) {
    if (!impl_->sensor)
        return;
    for (const auto& connection : impl_->sensor->connections())
        connection->sendAndClose(systemFaultMessage(status));
}

}  // namespace brevind

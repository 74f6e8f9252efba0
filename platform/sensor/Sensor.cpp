/*
 * Keeps the state the client connections share and turns changes of membership or master into
 * messages. A connection takes a place with admit, then either gives it back with withdraw or goes
 * on to join and, at its end, leave. A change gathers its messages in an outbox under the state
 * lock and sends them once that lock is released. The membership mutex is taken first and held
 * until the sending is done, so a send that called back into join, leave or makeMaster on the same
 * thread would deadlock.
 */
#include "Sensor.h"

#include "Connection.h"
#include "Protocol.h"
#include "SessionMessages.h"

#include <time.h>

namespace brevind {

Sensor::Sensor(const Options& options, std::unique_ptr<Scene> scene, sarn::crypto::SigningSecrets secrets,
               Logger& log)
    : options_(options),
      scene_(std::move(scene)),
      radio_(options.seed, options.churnSecs, options.silenced),
      secrets_(std::move(secrets)),
      log_(log),
      started_(std::chrono::steady_clock::now()) {}

std::uint32_t Sensor::uptimeSecs() const {
    // The sensor's platform is the host: its uptime counts from the host's start, not from this
    // program's, which for the local sensor starts as a console connects.
    timespec sinceBoot{};
    // This clock goes on counting while the host is suspended; if it cannot be read, the age of
    // this object stands in.
    if (::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) == 0)
        return static_cast<std::uint32_t>(sinceBoot.tv_sec);
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count());
}

// Microseconds since this object was built, on a clock that never steps back, so setting the
// host's wall clock does not shift the scene.
SceneTime Sensor::sceneTime() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_).count();
}

bool Sensor::elects() const { return options_.version >= proto::VERSION_MASTER; }

std::uint16_t Sensor::admit() {
    Locked state(*this);
    const std::size_t limit = elects() ? options_.maxClients : 1;
    if (state->admitted >= limit)
        return proto::SESSION_LIMIT;
    // The place is taken before the handshake starts, so handshakes running side by side cannot
    // pass the limit together: with maxClients 4, two joined and two under way, the next gets
    // SESSION_LIMIT. join does not count again.
    ++state->admitted;
    return proto::OK;
}

void Sensor::withdraw() {
    Locked state(*this);
    // The count is unsigned: going below zero would wrap it to a huge value, and admit would then
    // refuse everyone.
    if (state->admitted > 0)
        --state->admitted;
}

void Sensor::join(const std::shared_ptr<Connection>& connection, const ClientInfo& client) {
    std::lock_guard<std::mutex> membership(membershipMutex_);
    Outbox outbox;
    {
        Locked state(*this);
        const bool master = state->clients.join(client);
        // Stored as a weak reference, so the sensor does not keep a connection alive once its
        // owner lets go.
        state->connections[client.connectionId] = connection;
        log_.info("client %u (%s:%u) joined as %s", client.connectionId,
                  platform::net::ipv4Text(client.peer.address).c_str(), client.peer.port,
                  master ? "master" : "slave");
        if (elects()) {
            outbox.emplace_back(connection, masterIdMessage(*state->clients.master(), master));
            // The master is the source of the bands and templates, so only a slave needs them.
            // They follow the master ID in the outbox, and deliver keeps that order.
            if (!master) {
                outbox.emplace_back(connection, bandListMessage(state->bands.all()));
                outbox.emplace_back(connection, templateListMessage(state->templates.loadedIds()));
            }
        }
    }
    deliver(outbox);
}

void Sensor::leave(std::uint32_t connectionId) {
    std::lock_guard<std::mutex> membership(membershipMutex_);
    Outbox outbox;
    {
        Locked state(*this);
        const std::optional<std::uint32_t> newMaster = state->clients.leave(connectionId);
        state->connections.erase(connectionId);
        // Returns the place taken in admit, so a joined client must not call withdraw as well.
        if (state->admitted > 0)
            --state->admitted;
        log_.info("client %u left", connectionId);
        if (state->clients.clients().empty()) {
            state->bands.clear();
            state->templates.clear();
            state->archive.clear();
        } else if (newMaster) {
            log_.info("client %u is the new master", *newMaster);
            if (elects())
                outbox = masterAnnouncements(*state);
        }
    }
    deliver(outbox);
}

bool Sensor::makeMaster(std::uint32_t connectionId) {
    std::lock_guard<std::mutex> membership(membershipMutex_);
    Outbox outbox;
    {
        Locked state(*this);
        if (!state->clients.makeMaster(connectionId))
            return false;
        log_.info("client %u made master", connectionId);
        outbox = masterAnnouncements(*state);
    }
    deliver(outbox);
    return true;
}

PollFacts Sensor::pollFacts() {
    Locked state(*this);
    // There is no master while nobody is connected, and the address is then reported as 0.
    const ClientInfo* master = state->clients.master();
    return PollFacts{options_.version, master ? master->peer.address : 0, uptimeSecs()};
}

// The returned pointers own their connections, so a caller can send on them after the lock is
// gone; clients whose connection has already ended are left out.
std::vector<std::shared_ptr<Connection>> Sensor::connections() {
    Locked state(*this);
    std::vector<std::shared_ptr<Connection>> live;
    for (const ClientInfo& client : state->clients.clients())
        if (auto connection = connectionOf(*state, client.connectionId))
            live.push_back(std::move(connection));
    return live;
}

// Call with the state locked. The result may be used after unlocking, since it holds built
// messages and owning pointers.
Sensor::Outbox Sensor::masterAnnouncements(SensorState& state) {
    Outbox outbox;
    const ClientInfo* master = state.clients.master();
    if (!master)
        return outbox;
    for (const ClientInfo& client : state.clients.clients())
        if (auto connection = connectionOf(state, client.connectionId))
            outbox.emplace_back(std::move(connection),
                                masterIdMessage(*master, client.connectionId == master->connectionId));
    return outbox;
}

std::shared_ptr<Connection> Sensor::connectionOf(SensorState& state, std::uint32_t connectionId) {
    auto it = state.connections.find(connectionId);
    return it == state.connections.end() ? nullptr : it->second.lock();
}

void Sensor::deliver(const Outbox& outbox) {
    for (const auto& [connection, message] : outbox)
        connection->send(message);
}

}  // namespace brevind

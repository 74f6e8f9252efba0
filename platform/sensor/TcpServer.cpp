/*
 * Accepts clients on a thread of its own and keeps their connections in a list guarded by mutex_.
 * Each round clears out finished connections, waits up to one TICK for a peer and, if a place is
 * free or can be freed, lists and starts a new connection. Connections are taken off the list
 * under the lock but stopped after it is released, so a slow stop does not block other users of
 * the list. listen() has to succeed before start().
 */
#include "TcpServer.h"

#include "Connection.h"
#include "Sensor.h"
#include "StopPoll.h"

#include <algorithm>

namespace brevind {

namespace {

// Each connection holds a thread and a receive buffer: at most this many at once, clients
// and peers that have not completed their handshake alike.
constexpr std::size_t MAX_CONNECTIONS = 32;

}  // namespace

bool TcpServer::listen(platform::net::Endpoint local, int* error) {
    listener_ = platform::net::tcpListen(local, error);
    return listener_.valid();
}

void TcpServer::start() { thread_ = std::thread([this] { run(); }); }

void TcpServer::stop() {
    stopRequested_ = true;
    // Joined before the list is emptied: the accept thread could otherwise add a connection after
    // the swap that nothing here would stop. A second call finds no thread to join and an empty
    // list.
    if (thread_.joinable())
        thread_.join();
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections.swap(connections_);
    }
    for (const auto& connection : connections)
        connection->stop();
}

void TcpServer::run() {
    while (!stopRequested_) {
        // Also reached when the wait times out, so finished connections are cleared even while no
        // new peer arrives.
        reapFinished();
        if (platform::net::waitReadable(listener_.fd(), TICK) != platform::net::Wait::Ready)
            continue;
        platform::net::Endpoint peer;
        int error = 0;
        platform::net::Socket socket = platform::net::tcpAccept(listener_, &peer, &error);
        if (!socket.valid()) {
            sensor_.log().warning("accept failed, errno %d", error);
            // A failed accept can leave the listener readable, as when descriptors run out;
            // without the pause the loop would spin and flood the log.
            std::this_thread::sleep_for(TICK);
            continue;
        }
        // Connections may have finished during the wait, and clearing them now can spare makeRoom
        // from dropping a peer.
        reapFinished();
        if (!makeRoom()) {
            sensor_.log().malformed("connection from %s:%u closed: all %zu places are held by clients",
                                    platform::net::ipv4Text(peer.address).c_str(), peer.port, MAX_CONNECTIONS);
            continue;  // the socket closes as it goes out of scope
        }
        auto connection = std::make_shared<Connection>(sensor_, std::move(socket), peer, nextId_++);
        sensor_.log().detail("connection %u from %s:%u", connection->id(),
                             platform::net::ipv4Text(peer.address).c_str(), peer.port);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.push_back(connection);
        }
        connection->start();
    }
}

bool TcpServer::makeRoom() {
    std::shared_ptr<Connection> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (connections_.size() < MAX_CONNECTIONS)
            return true;
        // The oldest peer that has not completed its handshake (idle, or refused and about to
        // close) goes, so that idle peers cannot lock out a client that completes one.
        const auto oldest = std::find_if(connections_.begin(), connections_.end(),
                                         [](const auto& c) { return c->endBeforeHandshake(); });
        // The search stops at the first connection that agrees to end, so at most one is given up
        // per call. None agreeing means the new peer is turned away.
        if (oldest == connections_.end())
            return false;
        // This copy keeps the connection alive after the erase, for the log line and the stop
        // outside the lock.
        dropped = *oldest;
        connections_.erase(oldest);
    }
    sensor_.log().malformed("connection %u from %s:%u dropped before its handshake completed: %zu connections open",
                            dropped->id(), platform::net::ipv4Text(dropped->peer().address).c_str(),
                            dropped->peer().port, MAX_CONNECTIONS);
    dropped->stop();
    return true;
}

void TcpServer::reapFinished() {
    std::vector<std::shared_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stable, because makeRoom takes the first match as the oldest and so relies on the list
        // staying in order of arrival.
        auto done = std::stable_partition(connections_.begin(), connections_.end(),
                                          [](const auto& c) { return !c->finished(); });
        finished.assign(done, connections_.end());
        connections_.erase(done, connections_.end());
    }
    for (const auto& connection : finished)
        connection->stop();
}

}  // namespace brevind

#pragma once
// The state the whole sensor shares between its client connections: who is connected and
// who is master, the monitored bands, the loaded templates, the kept classifier archive.

#include "Bands.h"
#include "ClientRegistry.h"
#include "InfoReplies.h"
#include "Logger.h"
#include "Observations.h"
#include "Options.h"
#include "RadioScene.h"
#include "Scene.h"
#include "Templates.h"

#include "crypto/SigningSecrets.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace brevind {

class Connection;

struct SensorState {
    ClientRegistry clients;
    BandTable bands;
    TemplateStore templates;
    std::vector<std::uint8_t> archive;  // PutZip from the master, handed to slaves by GetZip
    std::uint32_t debugLevel = 0;
    std::size_t admitted = 0;  // handshakes under way plus clients joined
    std::map<std::uint32_t, std::weak_ptr<Connection>> connections;
};

class Sensor {
public:
    Sensor(const Options& options, std::unique_ptr<Scene> scene, sarn::crypto::SigningSecrets secrets,
           Logger& log);

    const Options& options() const { return options_; }
    const Scene& scene() const { return *scene_; }
    // What is on air, and the scene time now.
    const RadioScene& radio() const { return radio_; }
    SceneTime sceneTime() const;
    const sarn::crypto::SigningSecrets& secrets() const { return secrets_; }
    Logger& log() { return log_; }
    Observations& observations() { return observations_; }
    // Seconds since the host started, as the Poll reply reports the sensor platform's uptime.
    std::uint32_t uptimeSecs() const;
    // Below the master-election version the sensor serves one client, who is its master.
    bool elects() const;

    // The address clients reach the sensor at, named in the stand-in's own kicks.
    void setAddress(std::uint32_t address) { address_ = address; }
    std::uint32_t address() const { return address_; }

    // The shared state under its lock; never send on a connection while holding it.
    class Locked {
    public:
        explicit Locked(Sensor& sensor) : lock_(sensor.mutex_), state_(sensor.state_) {}
        SensorState* operator->() { return &state_; }
        SensorState& operator*() { return state_; }

    private:
        std::unique_lock<std::mutex> lock_;
        SensorState& state_;
    };
    Locked state() { return Locked(*this); }

    // A place for one more handshake: OK, or the session-limit status.
    std::uint16_t admit();
    // Gives back the place of a handshake that did not finish.
    void withdraw();
    // Registers a client whose handshake finished and tells it whether it is master; a slave
    // also gets the master's bands and the loaded templates.
    void join(const std::shared_ptr<Connection>& connection, const ClientInfo& client);
    // Forgets a client; when it was master the next client in line takes over and every
    // client is told. The last client to leave ends all monitoring.
    void leave(std::uint32_t connectionId);
    // Hands the master role to that client and tells every client; false when it is unknown.
    bool makeMaster(std::uint32_t connectionId);

    PollFacts pollFacts();
    std::vector<std::shared_ptr<Connection>> connections();

private:
    using Outbox = std::vector<std::pair<std::shared_ptr<Connection>, Message>>;
    static Outbox masterAnnouncements(SensorState& state);
    static std::shared_ptr<Connection> connectionOf(SensorState& state, std::uint32_t connectionId);
    static void deliver(const Outbox& outbox);

    const Options options_;
    const std::unique_ptr<Scene> scene_;
    const RadioScene radio_;
    const sarn::crypto::SigningSecrets secrets_;
    Logger& log_;
    Observations observations_;
    const std::chrono::steady_clock::time_point started_;
    std::atomic<std::uint32_t> address_{0};
    // Held from a change of clients or master until everyone affected has been told, so
    // that master-ID messages never overtake each other.
    std::mutex membershipMutex_;
    std::mutex mutex_;
    SensorState state_;
};

}  // namespace brevind

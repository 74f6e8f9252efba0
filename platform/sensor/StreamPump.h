#pragma once
// The thread that feeds one client's streams: it wakes when something is due, samples the
// scene and sends the client its sweeps, duty-cycle reports, readings, captures, interferer
// events and 802.11 records. The connection starts it after the handshake and stops it
// before it closes; while it builds and sends it holds the client's stream table output, so
// a stream closed or a monitor changed gets nothing more once the command returns.

#include "InterfererTracker.h"
#include "EngineStreams.h"
#include "WifiReporter.h"

#include "platform/sync/Event.h"

#include <cstdint>
#include <thread>

namespace brevind {

class Connection;
class Sensor;

class StreamPump {
public:
    StreamPump(Sensor& sensor, Connection& connection);
    ~StreamPump() { stop(); }
    StreamPump(const StreamPump&) = delete;
    StreamPump& operator=(const StreamPump&) = delete;

    void start();
    void stop();
    // Tells the client that the devices of an unloaded template are gone, before the unload
    // is answered.
    void retireTemplate(std::uint32_t templateId);

private:
    void run();
    // Sends whatever is due; returns when something is next due, -1 when nothing is.
    SceneTime pump();
    WifiMonitorState wifiMonitor();

    Sensor& sensor_;
    Connection& connection_;
    const std::uint8_t nics_;
    std::thread thread_;
    platform::Event stopEvent_;
    // Under the stream table's output hold.
    SpectrumStreams spectrum_;
    InterfererTracker interferers_;
    WifiReporter wifi_;
};

}  // namespace brevind

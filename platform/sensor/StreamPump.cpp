/*
 * Runs one thread for a connection that turns the client's open streams, the loaded templates and
 * the Wi-Fi monitoring into messages. Each pass copies the current tables, polls the three
 * generators for what is due, sends it and sleeps until the next due time or the longest wait.
 * Changes made by command handlers are thus picked up on the next pass.
 */
#include "StreamPump.h"

#include "Connection.h"
#include "Sensor.h"

#include <algorithm>

namespace brevind {

namespace {

// New streams, templates and monitors are noticed at least this often.
constexpr SceneTime LONGEST_WAIT_US = 20000;
constexpr SceneTime SHORTEST_WAIT_US = 1000;

}  // namespace

// Capped at 255 before the narrowing, since 256 NICs would otherwise wrap to 0.
StreamPump::StreamPump(Sensor& sensor, Connection& connection)
    : sensor_(sensor),
      connection_(connection),
      nics_(static_cast<std::uint8_t>(std::min<std::size_t>(sensor.scene().wifi().nics.size(), 255))),
      spectrum_(sensor.radio()) {}

// The event is reset before the thread exists, or a restarted pump would end after its first pass.
// A running pump must be stopped first: assigning over a joinable std::thread terminates the
// program.
void StreamPump::start() {
    stopEvent_.reset();
    thread_ = std::thread([this] { run(); });
}

void StreamPump::stop() {
    stopEvent_.set();
    if (thread_.joinable())
        thread_.join();
}

void StreamPump::run() {
    for (;;) {
        const SceneTime next = pump();
        const SceneTime now = sensor_.sceneTime();
        // A negative next means nothing is scheduled. An overdue time still waits 1 ms, which
        // keeps the loop from spinning; 7500 us ahead becomes 7 ms, and 50000 us is cut to 20 ms.
        const SceneTime wait = next < 0 ? LONGEST_WAIT_US : std::clamp(next - now, SHORTEST_WAIT_US, LONGEST_WAIT_US);
        if (stopEvent_.waitFor(std::chrono::milliseconds(wait / 1000)))
            return;
    }
}

SceneTime StreamPump::pump() {
    StreamTable& table = connection_.streams();
    const auto hold = table.holdOutput();
    const SceneTime now = sensor_.sceneTime();
    const std::vector<StreamInfo> streams = table.snapshot();
    std::vector<LoadedTemplate> templates;
    std::vector<MonitoredBand> bands;
    {
        // Copied in a scope of its own, so the shared state is let go before the polling and
        // sending.
        auto state = sensor_.state();
        templates = state->templates.all();
        bands = state->bands.all();
    }

    SpectrumStreams::Output out = spectrum_.poll(streams, now, templates);
    // The snapshot is a copy, so the flag is cleared in the table itself, before the sweep's
    // messages go out and the client can answer with ArmStream.
    for (std::uint32_t id : out.disarmed)
        table.modify(id, [](StreamInfo& s) { s.armed = false; });
    for (const Message& m : out.messages)
        connection_.send(m);
    for (const Message& m : interferers_.poll(sensor_.radio(), now, templates, bands))
        connection_.send(m);
    for (const Message& m : wifi_.poll(sensor_.radio(), now, wifiMonitor(), nics_))
        connection_.send(m);

    // Returns the earlier of the two due times, where a negative one means none.
    const SceneTime wifiNext = wifi_.nextDue();
    if (out.next < 0 || (wifiNext >= 0 && wifiNext < out.next))
        return wifiNext;
    return out.next;
}

// A slave that asked for the access points follows the master's monitoring.
WifiMonitorState StreamPump::wifiMonitor() {
    WifiMonitorState own = connection_.streams().wifi();
    if (!own.monitorChannelsMHz.empty() || !own.detectChannelsKHz.empty() || !own.apListAsked)
        return own;
    std::uint32_t masterId = 0;
    {
        auto state = sensor_.state();
        const ClientInfo* master = state->clients.master();
        if (!master || master->connectionId == connection_.id())
            return own;
        masterId = master->connectionId;
    }
    for (const auto& other : sensor_.connections())
        if (other->id() == masterId) {
            WifiMonitorState followed = other->streams().wifi();
            followed.detectChannelsKHz.clear();  // channel events are the master's own
            return followed;
        }
    return own;
}

void StreamPump::retireTemplate(std::uint32_t templateId) {
    const auto hold = connection_.streams().holdOutput();
    for (const Message& m : interferers_.retire(templateId))
        connection_.send(m);
}

}  // namespace brevind

/*
 * Compares the scene with what one client has already been told and returns the messages that
 * close the gap. Each poll first settles which access points are up, then sends periodic records
 * for exactly those, then handles the detection channels and the NIC status. Two maps remember
 * what was told and two due times hold the schedule. All of it is dropped once the client has
 * neither monitored nor detection channels, so a later set-up starts from nothing.
 */
#include "WifiReporter.h"

#include "WifiMessages.h"

#include <algorithm>

namespace brevind {

namespace {

constexpr SceneTime DEFAULT_RECORD_PERIOD_US = 20 * SCENE_SECOND;
constexpr SceneTime NIC_STATUS_RECORD_PERIODS = 3;
constexpr std::uint32_t FRAME_BYTES = 1200;
constexpr std::uint8_t RETRY_PERCENT = 3;
constexpr std::uint8_t RATE_24_MBPS = 54;
constexpr std::uint8_t RATE_5_MBPS = 130;
constexpr float RSSI_BELOW_DB = 2;
constexpr float RSSI_ABOVE_DB = 1;

bool contains(const std::vector<std::uint16_t>& channels, std::uint16_t channelMHz) {
    return std::find(channels.begin(), channels.end(), channelMHz) != channels.end();
}

std::uint8_t stationsOf(const RadioScene& scene, std::size_t accessPoint, SceneTime now) {
    unsigned count = 0;
    for (std::size_t i = 0; i < scene.stations().size(); ++i)
        count += scene.stations()[i].accessPoint == accessPoint && scene.stationPresence(i, now).onAir ? 1 : 0;
    return static_cast<std::uint8_t>(count);
}

StationRecordFacts recordOf(const AccessPoint& ap, const MacAddress& station, float levelDbm, float duty,
                            SceneTime period, std::uint8_t stations) {
    StationRecordFacts f;
    f.channelWord = ap.channelMHz;
    f.bssid = ap.bssid;
    f.station = station;
    f.intervalMs = static_cast<std::uint32_t>(period / 1000);
    // With a duty of 0.25 and a 20 s period this gives 0.25 * 20000 = 5000 frames, hence 150
    // retries and 6,000,000 bytes.
    f.frames = static_cast<std::uint32_t>(duty * static_cast<float>(f.intervalMs));  // a frame per busy millisecond
    // Integer division, so fewer than 34 frames report no retries although the percentage field
    // still says 3.
    f.retries = f.frames * RETRY_PERCENT / 100;
    f.bytes = f.frames * FRAME_BYTES;
    f.rssi = levelDbm;
    f.rssiMin = levelDbm - RSSI_BELOW_DB;
    f.rssiMax = levelDbm + RSSI_ABOVE_DB;
    // Clamped before the cast, since converting a float outside the byte's range is undefined; a
    // level below the noise floor gives 0.
    f.snrDb = static_cast<std::uint8_t>(std::clamp(levelDbm - RadioScene::NOISE_FLOOR_DBM, 0.0f, 255.0f));
    f.rateMbps = ap.channelMHz >= 5000 ? RATE_5_MBPS : RATE_24_MBPS;
    f.channelNumber = wifiChannelNumber(ap.channelMHz);
    f.retryPercent = RETRY_PERCENT;
    f.stations = stations;
    return f;
}

}  // namespace

// Covers the timed records and the NIC status only. Access points that come or go are noticed when
// poll runs, so a caller that sleeps until this time would report them late.
SceneTime WifiReporter::nextDue() const {
    if (nextRecords_ < 0)
        return -1;
    return nextNicStatus_ < 0 ? nextRecords_ : std::min(nextRecords_, nextNicStatus_);
}

std::vector<Message> WifiReporter::poll(const RadioScene& scene, SceneTime now, const WifiMonitorState& monitor,
                                        std::uint8_t nics) {
    std::vector<Message> out;
    if (monitor.monitorChannelsMHz.empty() && monitor.detectChannelsKHz.empty()) {
        // Monitoring ended: the client's 802.11 streams are gone, so nothing is owed to them.
        *this = WifiReporter{};
        return out;
    }
    const SceneTime period =
        monitor.recordPeriod == 0 ? DEFAULT_RECORD_PERIOD_US : SceneTime{monitor.recordPeriod} * SCENE_SECOND;
    // Restarting also clears the NIC status time, because it is a multiple of the old period.
    if (nextRecords_ < 0 || period != period_) {
        // Records go out at once and then every period; a new period (a Wi-Fi Geiger asks
        // for one record a second) starts a new schedule.
        nextRecords_ = now;
        nextNicStatus_ = -1;
        period_ = period;
    }
    const bool recordsDue = now >= nextRecords_;
    // Stepping from the due time keeps the grid: due at 20 s and polled at 23 s, the next is 40 s.
    // After a long gap the missed periods are not replayed one by one: polled at 65 s, the next
    // due time is 65 s, not 40 s.
    if (recordsDue)
        nextRecords_ = std::max(nextRecords_ + period, now);

    // Must run before reportRecords, which walks bssUp_: a client thus hears that a BSS is up
    // before its first record, and gets no records for one just told down.
    reportBsss(scene, now, monitor, out);
    if (recordsDue)
        reportRecords(scene, now, period, out);
    reportChannels(scene, now, monitor, recordsDue, out);

    if (monitor.monitorChannelsMHz.empty()) {
        nextNicStatus_ = -1;
    } else if (nextNicStatus_ < 0) {
        // The first status is sent three periods after monitoring starts, not at once: 60 s with
        // the default period. Detection channels alone do not earn one.
        nextNicStatus_ = now + NIC_STATUS_RECORD_PERIODS * period;
    } else if (now >= nextNicStatus_) {
        out.push_back(nicStatusMessage(nics));
        nextNicStatus_ = std::max(nextNicStatus_ + NIC_STATUS_RECORD_PERIODS * period, now);
    }
    return out;
}

// An entry in bssUp_ means the client was told the access point is up; its value is the appearance
// that was announced.
void WifiReporter::reportBsss(const RadioScene& scene, SceneTime now, const WifiMonitorState& monitor,
                              std::vector<Message>& out) {
    const std::vector<AccessPoint>& aps = scene.accessPoints();
    for (std::size_t i = 0; i < aps.size(); ++i) {
        auto told = bssUp_.find(i);
        // An access point on a channel the client no longer monitors is forgotten without a down
        // record. If the channel comes back, it is announced as up again.
        if (!contains(monitor.monitorChannelsMHz, aps[i].channelMHz)) {
            if (told != bssUp_.end())
                bssUp_.erase(told);
            continue;
        }
        const Presence presence = scene.accessPointPresence(i, now);
        const std::uint8_t stations = stationsOf(scene, i, now);
        // A different appearance number means the access point left and returned between two
        // polls, so the client gets a down record and then an up record in the same pass.
        if (told != bssUp_.end() && (!presence.onAir || told->second != presence.appearance)) {
            out.push_back(bssRecord(aps[i], false, aps[i].levelDbm, stations));
            bssUp_.erase(told);
            // Lets the next condition treat the access point as not yet told; the erased iterator
            // must not be compared or read again.
            told = bssUp_.end();
        }
        if (presence.onAir && told == bssUp_.end()) {
            out.push_back(bssRecord(aps[i], true, aps[i].levelDbm, stations));
            bssUp_[i] = presence.appearance;
        }
    }
}

// The keys of bssUp_ are positions in the scene's access point list, so that list must keep its
// order while entries exist. The access point's own record comes first, with its BSSID in the
// station field, followed by its stations on air.
void WifiReporter::reportRecords(const RadioScene& scene, SceneTime now, SceneTime period, std::vector<Message>& out) {
    const std::vector<AccessPoint>& aps = scene.accessPoints();
    for (const auto& [index, appearance] : bssUp_) {
        const AccessPoint& ap = aps[index];
        const std::uint8_t stations = stationsOf(scene, index, now);
        out.push_back(stationRecord(recordOf(ap, ap.bssid, ap.levelDbm, ap.duty, period, stations)));
        for (std::size_t s = 0; s < scene.stations().size(); ++s) {
            const Station& station = scene.stations()[s];
            if (station.accessPoint == index && scene.stationPresence(s, now).onAir)
                out.push_back(
                    stationRecord(recordOf(ap, station.mac, station.levelDbm, station.duty, period, stations)));
        }
    }
}

void WifiReporter::reportChannels(const RadioScene& scene, SceneTime now, const WifiMonitorState& monitor, bool update,
                                  std::vector<Message>& out) {
    // A channel taken off the list loses its state without a Gone event; if it is listed again
    // while active, it is reported as Seen.
    std::erase_if(channelsActive_, [&](const auto& entry) {
        const auto& list = monitor.detectChannelsKHz;
        return std::find(list.begin(), list.end(), entry.first) == list.end();
    });
    const std::vector<AccessPoint>& aps = scene.accessPoints();
    for (std::uint32_t channelKHz : monitor.detectChannelsKHz) {
        unsigned bsss = 0;
        unsigned stations = 0;
        float busy = 0;
        float strongest = RadioScene::NOISE_FLOOR_DBM;
        for (std::size_t i = 0; i < aps.size(); ++i) {
            // The match is exact: an access point at 2437 MHz counts for 2437000 kHz and for no
            // neighbouring channel.
            if (aps[i].channelMHz * 1000u != channelKHz || !scene.accessPointPresence(i, now).onAir)
                continue;
            ++bsss;
            stations += stationsOf(scene, i, now);
            busy += aps[i].duty;
            strongest = std::max(strongest, aps[i].levelDbm);
        }
        const bool active = bsss > 0;
        // Indexing adds a missing channel as false, so a newly listed one starts out as not told.
        const bool told = channelsActive_[channelKHz];
        // Duties add up and can pass 1: 0.7 and 0.5 would make 120 percent, sent as 100.
        const auto busyPercent = static_cast<std::uint8_t>(std::min(100.0f, busy * 100));
        if (active && !told)
            out.push_back(wifiChannelMessage(channelKHz, WifiChannelEvent::Seen, static_cast<std::uint16_t>(bsss),
                                             static_cast<std::uint16_t>(stations), busyPercent, strongest));
        else if (!active && told)
            out.push_back(wifiChannelMessage(channelKHz, WifiChannelEvent::Gone, 0, 0, 0, strongest));
        else if (active && update)
            out.push_back(wifiChannelMessage(channelKHz, WifiChannelEvent::Update, static_cast<std::uint16_t>(bsss),
                                             static_cast<std::uint16_t>(stations), busyPercent, strongest));
        channelsActive_[channelKHz] = active;
    }
}

}  // namespace brevind

#pragma once
// The sensor's monitored bands: what a MonitorBand command asks for, what the sensor grants,
// and the table of bands being swept. The table is sensor-wide: the master's bands are the
// ones every slave works on.

#include "Message.h"
#include "Scene.h"

#include <cstdint>
#include <vector>

namespace brevind {

constexpr std::size_t MAX_MONITORED_BANDS = 8;

struct MonitorBandRequest {
    std::uint32_t id = 0;
    std::uint32_t centreKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint32_t resolutionLimit = 0;
    std::uint32_t bandWord = 0;
    std::uint32_t updateUs = 0;
    std::uint32_t dwellUs = 0;
    std::uint8_t bandParam = 0;
    std::uint8_t flags = 0;
    std::uint8_t antenna = 0;

    static MonitorBandRequest parse(const MessageView& command);
};

struct MonitoredBand {
    std::uint32_t id = 0;
    std::uint32_t centreKHz = 0;
    std::uint32_t spanKHz = 0;
    std::uint32_t updateUs = 0;
    std::uint32_t dwellUs = 0;
    std::uint16_t points = 0;
    std::uint8_t antenna = 0;
    std::uint8_t radioUsage = 0;  // percent
    RadioBandFacts radio;

    std::uint32_t leftKHz() const { return centreKHz - spanKHz / 2; }
    std::uint32_t rightKHz() const { return centreKHz + spanKHz / 2; }
    bool contains(std::uint32_t frequencyKHz) const {
        return frequencyKHz >= leftKHz() && frequencyKHz <= rightKHz();
    }
};

// Sweep points for a span, spaced as the client expects them: 46875 Hz on a low band,
// 156250 Hz elsewhere; never fewer than two.
std::uint16_t pointsForSpan(std::uint32_t spanKHz, bool lowBand);

class BandTable {
public:
    const MonitoredBand* find(std::uint32_t id) const;
    MonitoredBand* find(std::uint32_t id);
    const MonitoredBand* findContaining(std::uint32_t frequencyKHz) const;
    void add(const MonitoredBand& band) { bands_.push_back(band); }
    bool remove(std::uint32_t id);
    void clear() { bands_.clear(); }
    const std::vector<MonitoredBand>& all() const { return bands_; }

private:
    std::vector<MonitoredBand> bands_;
};

struct BandGrant {
    std::uint16_t status = 0;
    MonitoredBand band;
};

BandGrant grantMonitorBand(const MonitorBandRequest& request, const std::vector<RadioBandFacts>& radios,
                           const BandTable& table);

Message monitorBandReply(const MonitorBandRequest& request, const BandGrant& grant);

}  // namespace brevind

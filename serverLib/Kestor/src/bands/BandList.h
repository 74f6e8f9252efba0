#pragma once
// The bands a session monitors, by id: the range at position i of a set-up gets id -i, so the
// ascending walk visits the range requested last first and id 0 last. It is also the request
// every radio band is asked to monitor with, and passes the bands' notifications on to the
// session's protocol callback. GUI thread only: requests that read it on the delivery thread
// are closed by monitoring stop before the map changes.

#include "bands/BandMapEntry.h"

#include <Sarn/SarnRequests.h>

#include <cstdint>
#include <map>
#include <memory>

class ChannelMap;
class RadioBand;
class Sarn;

namespace kestor {

class ChannelRegistry;

// What a range lookup gives when no band holds the channel.
constexpr int NO_BAND = -1000;

class BandList : public SarnMonBandRequest {
public:
    using Entries = std::map<int, std::unique_ptr<BandMapEntry>>;

    // All three borrowed; the callback may be null.
    BandList(Sarn* sarn, SarnCallback* callback, const ChannelRegistry* registry);
    ~BandList() override;  // ceases the bands still monitored
    BandList(const BandList&) = delete;
    BandList& operator=(const BandList&) = delete;

    void notify(const SarnNotification* notification) override;

    // Monitors the ranges (replacing nothing: cease the old set first). useSensorBands: the
    // client is not the master, so it monitors the sensor's own radio bands whatever it asked.
    // The number of bands monitored.
    int setUp(const RfRange* ranges, int count, sarn::AntennaSelect antenna, bool useSensorBands);
    // Ends one band on the sensor; false for an unknown id.
    bool cease(int bandId);
    void ceaseAll();

    const Entries& entries() const { return entries_; }
    BandMapEntry* find(int bandId) const;
    int bandCount() const { return bandCount_; }
    int monitoredChannelCount() const { return monitoredChannelCount_; }

    // A band id (below 1) when that band exists, or the first band (ascending id) whose edges
    // strictly enclose the centre of channel id (1 or more); NO_BAND otherwise.
    int bandIdOfChannel(int channel) const;
    // The radio band whose edges hold the range's centre, or null.
    RadioBand* findRadioBand(const RfRange& range) const;

    // Copies, never more than max: band records in ascending id order; (channel, band) pairs
    // in registry order then id order, at most the monitored channel count.
    int cpyMonitoredBands(kestor::MonitoredBand* out, int max) const;
    int cpyMonitoredChannels(Channel* out, int max) const;

private:
    Sarn* sarn_;
    SarnCallback* callback_;
    const ChannelRegistry* registry_;
    Entries entries_;
    int bandCount_ = 0;
    int monitoredChannelCount_ = 0;
};

// "%u - %u KHz", "%u - %u MHz" or "%.2f - %.2f GHz" (language texts) for edges in kHz.
std::u16string bandRangeName(std::uint32_t leftKHz, std::uint32_t rightKHz);

}  // namespace kestor

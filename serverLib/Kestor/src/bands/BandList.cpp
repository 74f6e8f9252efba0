/*
 * Turns a list of frequency ranges into bands monitored on the sensor and answers lookups between
 * those bands and the session's channels. setUp finds a radio band for the centre of each range,
 * fills in the request fields this object inherits, passes itself to beginMonitoring and stores
 * the resulting band with its record and channels under an id. cease and ceaseAll take entries out
 * of the map and close their bands. The lookups and copies work from the edges in the stored
 * records and the channels in the registry.
 */
#include "bands/BandList.h"

#include "bands/ChannelRegistry.h"
#include "session/KestorStrings.h"
#include "support/KestorLog.h"
#include "support/TextFormat.h"

#include <Sarn/Sarn.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace kestor {

namespace {

constexpr std::int64_t LOW_BAND_LIMIT_HZ = 2000000000;   // below: the 900 MHz band
constexpr std::int64_t HIGH_BAND_LIMIT_HZ = 4900000000;  // above: the 5 GHz band
constexpr std::int64_t LOW_BAND_SPAN_PER_MS = 90000;     // Hz of low-band span swept per ms of update period
constexpr unsigned MIN_UPDATE_MS = 1000;
constexpr unsigned HIGH_BAND_UPDATE_MS = 2000;
constexpr unsigned HIGH_BAND_DWELL_MS = 21;
constexpr unsigned OTHER_DWELL_MS = 35;

// Widened before the multiplication: 5850000 kHz becomes 5850000000 Hz, which no longer fits in 32
// bits.
std::int64_t kHzToHz(std::uint32_t kHz) { return std::int64_t{kHz} * 1000; }

// Tells whether both edges can go into the request's unsigned kHz fields. Since the edges must be
// in order and not negative, testing the upper one against 4294967295 kHz covers the lower one
// too.
bool fitsInKHz(const RfRange& range) {
    return range.lowHz >= 0 && range.highHz >= range.lowHz &&
           range.highHz / 1000 <= std::int64_t{std::numeric_limits<std::uint32_t>::max()};
}

}  // namespace

// The upper edge alone picks the unit for both numbers. 902000 to 928000 kHz is shown as 902 and
// 928 in MHz, where the integer division drops fractions; from 1000000 kHz up the edges are passed
// as doubles, so 2400000 becomes 2.4.
std::u16string bandRangeName(std::uint32_t leftKHz, std::uint32_t rightKHz) {
    if (rightKHz < 1000)
        return formatText(loadKestorString(STR_RANGE_KHZ).c_str(), leftKHz, rightKHz);
    if (rightKHz < 1000000)
        return formatText(loadKestorString(STR_RANGE_MHZ).c_str(), leftKHz / 1000, rightKHz / 1000);
    return formatText(loadKestorString(STR_RANGE_GHZ).c_str(), leftKHz / 1000000.0, rightKHz / 1000000.0);
}

BandList::BandList(Sarn* sarn, SarnCallback* callback, const ChannelRegistry* registry)
    : sarn_(sarn), callback_(callback), registry_(registry) {}

BandList::~BandList() { ceaseAll(); }

void BandList::notify(const SarnNotification* notification) {
    if (callback_ != nullptr)
        callback_->notify(notification);
}

BandMapEntry* BandList::find(int bandId) const {
    auto found = entries_.find(bandId);
    return found == entries_.end() ? nullptr : found->second.get();
}

RadioBand* BandList::findRadioBand(const RfRange& range) const {
    RadioBand** radios = sarn_ != nullptr ? sarn_->getRadioBands(true) : nullptr;
    if (radios == nullptr)
        return nullptr;
    // Compared in whole kHz with both edges included, so a centre on the edge shared by two
    // adjoining radio bands goes to the one listed first.
    const std::int64_t centreKHz = range.centerFrequency() / 1000;
    for (RadioBand** radio = radios; *radio != nullptr; ++radio)
        if (std::int64_t{(*radio)->leftKHz} <= centreKHz && centreKHz <= std::int64_t{(*radio)->rightKHz})
            return *radio;
    return nullptr;
}

// A range that finds no radio band or cannot be started is logged and skipped, and its id stays
// unused: with three ranges of which the second is unsupported, the ids are 0 and -2 and the
// result is 2.
int BandList::setUp(const RfRange* ranges, int count, sarn::AntennaSelect antenna, bool useSensorBands) {
    bandCount_ = 0;
    monitoredChannelCount_ = 0;
    std::vector<RfRange> wanted;
    if (ranges != nullptr)
        wanted.assign(ranges, ranges + std::max(count, 0));
    // The list ends with a null pointer. Without a list the client's own ranges stay in force,
    // even when the sensor's bands were asked for.
    RadioBand** radios = sarn_ != nullptr ? sarn_->getRadioBands(true) : nullptr;
    if (useSensorBands && radios != nullptr) {
        wanted.clear();
        for (RadioBand** radio = radios; *radio != nullptr; ++radio)
            wanted.emplace_back(kHzToHz((*radio)->leftKHz), kHzToHz((*radio)->rightKHz), nullptr);
    }

    // The low band's update period grows with the span swept there.
    std::int64_t lowBandSpan = 0;
    for (const RfRange& range : wanted)
        if (range.centerFrequency() < LOW_BAND_LIMIT_HZ)
            lowBandSpan += range.frequencySpan();
    // A span of 180 MHz gives 180000000 / 90000 = 2000 ms, while 26 MHz gives 288 and is raised to
    // 1000. The upper bound keeps the cast to unsigned from wrapping.
    const unsigned lowBandUpdateMs =
        static_cast<unsigned>(std::clamp<std::int64_t>(lowBandSpan / LOW_BAND_SPAN_PER_MS, MIN_UPDATE_MS,
                                                        std::numeric_limits<std::uint32_t>::max()));

    // The fields set from here on belong to the one request object that the bands share, so they
    // must hold a band's values before its beginMonitoring call and are overwritten for the next
    // range.
    this->antenna = antenna;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const RfRange& range = wanted[i];
        const std::int64_t centre = range.centerFrequency();
        RadioBand* radio = findRadioBand(range);
        if (radio == nullptr) {
            kestorLog(LOG_LEVEL_WARNING, "Radio does not support a band that contains center freq %lld",
                      static_cast<long long>(centre));
            continue;
        }
        if (centre > HIGH_BAND_LIMIT_HZ) {
            updateMs = HIGH_BAND_UPDATE_MS;
            dwellMs = HIGH_BAND_DWELL_MS;
        } else if (centre < LOW_BAND_LIMIT_HZ) {
            updateMs = lowBandUpdateMs;
            dwellMs = OTHER_DWELL_MS;
        } else {
            updateMs = MIN_UPDATE_MS;
            dwellMs = OTHER_DWELL_MS;
        }
        // A range that does not fit leaves both edges at 0 and is never passed to the radio; the
        // warning below then shows 0 for it.
        leftKHz = fitsInKHz(range) ? static_cast<unsigned>(range.lowHz / 1000) : 0;
        rightKHz = fitsInKHz(range) ? static_cast<unsigned>(range.highHz / 1000) : 0;
        ::MonitoredBand* band = fitsInKHz(range) ? radio->beginMonitoring(this) : nullptr;
        if (band == nullptr) {
            kestorLog(LOG_LEVEL_WARNING, "Unable to monitor band %ldKHz - %ldKHz", static_cast<long>(leftKHz),
                      static_cast<long>(rightKHz));
            continue;
        }
        const int id = -static_cast<int>(i);
        // The record, the name and the channel lookup use the edges the started band reports, not
        // those of the requested range.
        const std::int64_t lowHz = kHzToHz(band->getLeftBandEdgeKHz());
        const std::int64_t highHz = kHzToHz(band->getRightBandEdgeKHz());
        const RadioBand* bandRadio = band->getRadioBand() != nullptr ? band->getRadioBand() : radio;
        auto entry = std::make_unique<BandMapEntry>();
        entry->protocolBand = band;
        // A snapshot: channels added to the registry later do not appear in it.
        entry->channels = registry_->strictlyInside(lowHz, highHz);
        const std::u16string name = bandRangeName(band->getLeftBandEdgeKHz(), band->getRightBandEdgeKHz());
        entry->record = kestor::MonitoredBand(id, band->getNumPoints(), band->updateMs, bandRadio->minRefAmplitude,
                                              bandRadio->maxRefAmplitude, band->getResBWHz(), lowHz, highHz,
                                              name.c_str());
        monitoredChannelCount_ += registry_->countStrictlyInside(lowHz, highHz);
        entries_[id] = std::move(entry);
        ++bandCount_;
    }
    kestorLog(LOG_LEVEL_INFO, "Number of monitored bands: %d", bandCount_);
    return bandCount_;
}

bool BandList::cease(int bandId) {
    auto found = entries_.find(bandId);
    if (found == entries_.end())
        return false;
    // Taken out of the map before the close, so a lookup made meanwhile no longer finds the band.
    // The entry itself is freed on return.
    std::unique_ptr<BandMapEntry> entry = std::move(found->second);
    entries_.erase(found);
    if (entry->protocolBand != nullptr)
        entry->protocolBand->close();
    return true;
}

void BandList::ceaseAll() {
    // cease erases the entry, so the loop asks for the first one again instead of keeping an
    // iterator.
    while (!entries_.empty())
        cease(entries_.begin()->first);
}

int BandList::bandIdOfChannel(int channel) const {
    // One number space serves both kinds of id: channels count up from 1, bands count down from 0.
    if (channel < 1)
        return find(channel) != nullptr ? channel : NO_BAND;
    const Channel* known = registry_->find(channel);
    if (known == nullptr)
        return NO_BAND;
    for (const auto& [id, entry] : entries_)
        if (strictlyBetween(known->centerFrequency(), entry->record.lowHz, entry->record.highHz))
            return id;
    return NO_BAND;
}

int BandList::cpyMonitoredBands(kestor::MonitoredBand* out, int max) const {
    int copied = 0;
    for (const auto& [id, entry] : entries_) {
        if (out == nullptr || copied >= max)
            break;
        out[copied++] = entry->record;
    }
    return copied;
}

int BandList::cpyMonitoredChannels(Channel* out, int max) const {
    // The count was summed per band at set-up, so a channel inside two overlapping bands counts
    // twice there and is also written twice below. The limit still holds if the registry has grown
    // since.
    const int limit = std::min(max, monitoredChannelCount_);
    int copied = 0;
    if (out == nullptr)
        return 0;
    for (const Channel& channel : registry_->channels())
        for (const auto& [id, entry] : entries_) {
            if (copied >= limit)
                return copied;
            if (strictlyBetween(channel.centerFrequency(), entry->record.lowHz, entry->record.highHz))
                out[copied++] = channel;
        }
    return copied;
}

}  // namespace kestor

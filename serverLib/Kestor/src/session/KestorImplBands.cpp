// The session's bands and channels (monitorBands is in session/KestorImplMonitoring.cpp).

#include "session/KestorImpl.h"

#include "bands/BandList.h"
#include "bands/ChannelRegistry.h"
#include "support/KestorLog.h"

#include <algorithm>

using kestor::LibStatus;

namespace {

// A band's maximum resolution in Hz per unit of the radio's resolution limit.
constexpr std::uint64_t RESOLUTION_UNIT_HZ = 500;

// The array carries no length: a null pointer ends it, and a null array counts as 0.
int countRadioBands(RadioBand** radios) {
    int count = 0;
    for (RadioBand** radio = radios; radio != nullptr && *radio != nullptr; ++radio)
        ++count;
    return count;
}

}  // namespace

int KestorImpl::getSensorBandCount() {
    // stopSensor sets sarn_ to null, so the count is 0 from then on.
    return sarn_ != nullptr ? countRadioBands(sarn_->getRadioBands(true)) : 0;
}

int KestorImpl::cpySensorBands(kestor::RfRange* out, int max) {
    if (sarn_ == nullptr || out == nullptr)
        return 0;
    RadioBand** radios = sarn_->getRadioBands(true);
    // Counts the radios again instead of relying on an earlier getSensorBandCount. With 2 radios,
    // a max of 5 copies 2, and a max of -1 copies none.
    const int count = std::max(0, std::min(max, countRadioBands(radios)));
    for (int i = 0; i < count; ++i) {
        // Widened to 64 bits before the multiplication: 2400000 kHz becomes 2400000000 Hz, which
        // no longer fits a signed 32-bit int.
        out[i].lowHz = std::int64_t{radios[i]->leftKHz} * 1000;
        out[i].highHz = std::int64_t{radios[i]->rightKHz} * 1000;
    }
    return count;
}

int KestorImpl::getMonitoredBandCount() {
    // Both conditions matter: the status can lag behind the list, and the list is null until bands
    // are set up and again after stopSensor.
    if (status_.get() < LibStatus::BANDS_MONITORED || bandList_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "ServerLib is not monitoring bands.");
        return 0;
    }
    return static_cast<int>(bandList_->entries().size());
}

int KestorImpl::cpyMonitoredBands(kestor::MonitoredBand* out, int max) {
    if (status_.get() < LibStatus::BANDS_MONITORED || bandList_ == nullptr) {
        kestorLog(kestor::LOG_LEVEL_WARNING, "ServerLib is not monitoring bands.");
        return 0;
    }
    return bandList_->cpyMonitoredBands(out, max);
}

void KestorImpl::ceaseMonitoring(int bandId) {
    if (bandList_ == nullptr || !bandList_->cease(bandId))
        kestorLog(kestor::LOG_LEVEL_WARNING, "ceaseMonitoring: bandId %d not found", bandId);
}

kestor::MonitoredBand* KestorImpl::getMonitoredBand(int bandId) {
    kestor::BandMapEntry* entry = bandList_ != nullptr ? bandList_->find(bandId) : nullptr;
    // Points into the list's own entry, not at a copy: the caller must not free it, nor use it
    // once the list is gone.
    return entry != nullptr ? &entry->record : nullptr;
}

bool KestorImpl::getBandResBw(int bandId, std::uint64_t* out) {
    const kestor::MonitoredBand* band = getMonitoredBand(bandId);
    if (band == nullptr || out == nullptr)
        return false;
    *out = band->resolutionBwHz;
    return true;
}

bool KestorImpl::getRadioRateHz(int bandId, std::uint64_t* out) {
    kestor::BandMapEntry* entry = bandList_ != nullptr ? bandList_->find(bandId) : nullptr;
    // Each link is tested before the next is followed, and on failure out is left unwritten. A
    // resolutionLimit of 40 gives 40 * 500 = 20000 Hz.
    if (entry == nullptr || entry->protocolBand == nullptr || entry->protocolBand->getRadioBand() == nullptr ||
        out == nullptr)
        return false;
    *out = std::uint64_t{entry->protocolBand->getRadioBand()->resolutionLimit} * RESOLUTION_UNIT_HZ;
    return true;
}

// Answers for the first band in the list only, in the radio's own units: a limit of 40 is returned
// as 40, where getRadioRateHz gives 20000. Without a band or its radio the result is 1, not 0.
int KestorImpl::getRadioRate() {
    if (bandList_ == nullptr || bandList_->entries().empty())
        return 1;
    const ::MonitoredBand* band = bandList_->entries().begin()->second->protocolBand;
    if (band == nullptr || band->getRadioBand() == nullptr)
        return 1;
    return static_cast<int>(band->getRadioBand()->resolutionLimit);
}

int KestorImpl::cpyMonitoredChannels(Channel* out, int max) {
    return bandList_ != nullptr ? bandList_->cpyMonitoredChannels(out, max) : 0;
}

int KestorImpl::getMonitoredChannelCount() {
    return bandList_ != nullptr ? bandList_->monitoredChannelCount() : 0;
}

int KestorImpl::cpyBandChannels(int bandId, Channel* out, int max) {
    kestor::BandMapEntry* entry = bandList_ != nullptr ? bandList_->find(bandId) : nullptr;
    if (entry == nullptr || out == nullptr)
        return 0;
    // The size is cast to int so that a negative max compares as negative and ends up as 0; copy_n
    // then never reads past the band's channels.
    const int count = std::max(0, std::min(max, static_cast<int>(entry->channels.size())));
    std::copy_n(entry->channels.begin(), count, out);
    return count;
}

int KestorImpl::getBandChannelCount(int bandId) {
    kestor::BandMapEntry* entry = bandList_ != nullptr ? bandList_->find(bandId) : nullptr;
    // An unknown band and a band without channels both give 0.
    return entry != nullptr ? static_cast<int>(entry->channels.size()) : 0;
}

void KestorImpl::addChannel(int channelNumber, std::int64_t lowHz, std::int64_t highHz, const char16_t* name) {
    // Needs no started sensor: the registry is made in the constructor, apart from the band list.
    channelRegistry_->add(channelNumber, lowHz, highHz, name);
}

int KestorImpl::bandIdOfChannel(int channel) const {
    return bandList_ != nullptr ? bandList_->bandIdOfChannel(channel) : kestor::NO_BAND;
}

ChannelMap* KestorImpl::channelMapForBand(const ::MonitoredBand* band) const {
    return channelRegistry_->channelMapForBand(band);
}

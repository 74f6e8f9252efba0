/*
 * Builds a summary per channel from three inputs: the interferer list, the 802.11 networks and
 * events, and the measured duty-cycle points. Notifications from the sources lead to a full
 * recount of interferers or networks, while a duty-cycle point updates just its own channel; each
 * change is made under lock_, and the listeners are told after that lock is released. The copy
 * methods hand out the summaries and a split of the duty cycle by category. A source's lock comes
 * before lock_, which is why the sources are opened and closed with lock_ free. save and restore
 * write and read the entries in a versioned layout.
 */
#include "caches/ChannelSummaryCache.h"

#include "events/StateReader.h"
#include "session/KestorStrings.h"

#include <Sarn/DiskIO.h>
#include <Sarn/StreamMsg.h>

#include <algorithm>
#include <cmath>

namespace kestor {

namespace {

constexpr float SATURATED_PERCENT = 95.0f;
constexpr float MICROWAVE_PERCENT = 43.0f;
constexpr double SHARE_WIDTH_HZ = 20000000.0;
constexpr int WIFI_CATEGORY = -3;
constexpr int IN_NETWORK = -6;
constexpr int KNOWN = -7;
constexpr std::uint32_t IDLE_EVENT_KIND = 2;

bool isAnalogVideo(int deviceType) { return deviceType >= 2 && deviceType <= 4; }

// An empty loaded text matches nothing, so it cannot pair with an empty category.
bool sameText(const char16_t* text, unsigned id) {
    const std::u16string wanted = loadKestorString(id);
    return !wanted.empty() && wanted == text;
}

// Int32 in files of major 1 up to minor 15, float afterwards.
bool readDuty(StateReader& reader, std::FILE* file, float& value) {
    if (reader.major() == 1 && reader.minor() <= 15) {
        std::int32_t whole = 0;
        if (std::fread(&whole, 4, 1, file) != 1)
            return reader.fail("duty sum");
        value = static_cast<float>(whole);
        return true;
    }
    if (std::fread(&value, 4, 1, file) != 1)
        return reader.fail("duty sum");
    return true;
}

}  // namespace

// Runs in four steps: list the channels, open the sources, store their buffers, then count what
// was already present. The pass counters show whether a notification got in between the last two
// steps.
ChannelSummaryCache::ChannelSummaryCache(SmcBufferMap* smcBuffers, Kestor* session)
    : smcBuffers_(smcBuffers), session_(session) {
    {
        std::lock_guard guard(lock_);
        const int n = session_->getMonitoredChannelCount();
        if (n > 0) {
            channelArray_.resize(static_cast<std::size_t>(n));
            // The array gets its final size before any pointer into it is stored in channels_; a
            // later resize would leave those pointers dangling. A channel listed twice, for two
            // bands, ends up as one map entry.
            const int m = std::clamp(session_->cpyMonitoredChannels(channelArray_.data(), n), 0, n);
            channelArray_.resize(static_cast<std::size_t>(m));
            for (const Channel& channel : channelArray_)
                channels_[channel.id] = &channel;
        }
        interfererNotification_ = std::make_unique<ChannelSummaryLocalNotification<ChannelSummaryCache>>(
            this, &ChannelSummaryCache::onInterferers);
        wifiNotification_ =
            std::make_unique<ChannelSummaryWifiNotification<ChannelSummaryCache>>(this, &ChannelSummaryCache::onWifi);
    }
    // Opened with our lock released, as they are closed: opening takes a source's lock, which
    // its delivery thread holds while it waits for ours. Until the buffers are stored here an
    // event finds none and changes nothing.
    InterfererBuffer* interferers = session_->openInterfererBuffer(interfererNotification_.get());
    BssBuffer* bss = session_->openBssBuffer(wifiNotification_.get());
    std::uint64_t interfererPassesBefore = 0;
    std::uint64_t bssPassesBefore = 0;
    {
        std::lock_guard guard(lock_);
        interfererBuffer_ = interferers;
        bssBuffer_ = bss;
        // Null when the buffer does not offer this interface; recomputeBss then works from a copy.
        activeBss_ = dynamic_cast<ActiveBssSource*>(bss);
        interfererPassesBefore = interfererPasses_;
        bssPassesBefore = bssPasses_;
    }
    // What the sensor announced before this cache listened is counted now: a steady device is
    // announced again only after a minute, a network after 20 s, and the channels would show
    // none till then. Copied with our lock released, as the delivery thread takes the source's
    // lock before ours; a pass it made meanwhile read the list later and stands.
    std::vector<Interferer> presentInterferers;
    const int interfererCount = interferers != nullptr ? copyInterferers(*interferers, presentInterferers) : 0;
    std::vector<Bss> presentBss;
    const int bssCount = bss != nullptr ? copyBss(*bss, presentBss) : 0;
    std::lock_guard guard(lock_);
    // An unchanged counter means no delivery has counted since the buffers were stored. Otherwise
    // the list copied here may be older than what is already counted, and is dropped.
    if (interfererCount > 0 && interfererPasses_ == interfererPassesBefore)
        countInterferers(presentInterferers.data(), interfererCount);
    if (bssCount > 0 && bssPasses_ == bssPassesBefore)
        countBss(presentBss.data(), bssCount);
}

ChannelSummaryCache::~ChannelSummaryCache() { disable(); }

void ChannelSummaryCache::close() { delete this; }

StreamStatus ChannelSummaryCache::status() {
    std::lock_guard guard(lock_);
    return static_cast<StreamStatus>(entries_.empty() ? 1 : 2);
}

int ChannelSummaryCache::size() { return getChannelSummaryCount(); }

// May run more than once: the swaps leave null pointers and an empty map behind, so a second call,
// such as the destructor's, closes nothing again.
void ChannelSummaryCache::disable() {
    // The sources are closed with our lock released: their delivery thread holds a source's
    // lock while it waits for ours.
    InterfererBuffer* interferers = nullptr;
    BssBuffer* bss = nullptr;
    SmcBufferMap smc;
    {
        std::lock_guard guard(lock_);
        std::swap(interferers, interfererBuffer_);
        std::swap(bss, bssBuffer_);
        activeBss_ = nullptr;
        // Empties the map that the cache was given, not a copy, so onAqPoint finds no buffer from
        // here on.
        if (smcBuffers_ != nullptr)
            smc.swap(*smcBuffers_);
    }
    for (auto& [channel, buffer] : smc)
        if (buffer != nullptr)
            buffer->close();
    if (interferers != nullptr)
        interferers->close();
    if (bss != nullptr)
        bss->close();
    // The notification objects are freed after the closes because the sources hold pointers to
    // them while open. channels_ is cleared before the array it points into.
    std::lock_guard guard(lock_);
    entries_.clear();
    interfererNotification_.reset();
    wifiNotification_.reset();
    channels_.clear();
    channelArray_.clear();
}

void ChannelSummaryCache::addListener(NotificationCallback* listener) {
    std::lock_guard guard(listenerLock_);
    listeners_.addBack(listener);
}

// Shares listenerLock_ with notifyAll, so a removal waits for a round in progress on another
// thread.
void ChannelSummaryCache::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(listenerLock_);
    listeners_.remove(listener);
}

// Called with lock_ released, so that a listener's reads of the cache do not wait on the thread
// that is notifying.
void ChannelSummaryCache::notifyAll() {
    std::lock_guard guard(listenerLock_);
    notifyListeners(listeners_, 0, 0);
}

// Creates the entry on first use, which also makes the channel show up in the summary count. A
// channel that is not among the monitored ones keeps the centre frequency its entry started with.
// The caller holds lock_.
ChannelEntry& ChannelSummaryCache::entryFor(int channel) {
    auto& slot = entries_[channel];
    if (!slot) {
        slot = std::make_unique<ChannelEntry>(channel);
        if (auto found = channels_.find(channel); found != channels_.end())
            slot->summary.centerFrequencyHz = found->second->centerFrequency();
    }
    return *slot;
}

// Must follow any change to the two power maxima or the in-network power. With an in-network
// access point at -50 and the strongest interference at -80, the margin is 30; without such an
// access point it is a fixed constant.
void ChannelSummaryCache::refreshDerived(ChannelEntry& entry) {
    ChannelSummary& s = entry.summary;
    s.maxInterferencePower = std::max(entry.maxWifiPower, entry.maxInterfererPower);
    s.signalMargin = s.inNetworkApCount == 0 ? ChannelSummary::NO_SIGNAL_MARGIN_DB
                                              : s.inNetworkApPower - s.maxInterferencePower;
}

int ChannelSummaryCache::getChannelSummaryCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

int ChannelSummaryCache::cpyChannelSummaries(ChannelSummary* out, int max) {
    std::lock_guard guard(lock_);
    int n = 0;
    for (auto it = entries_.begin(); it != entries_.end() && n < max; ++it)
        out[n++] = it->second->summary;
    return n;
}

// An upper bound for the copy below, which leaves out shares that come to 0. The extra one stands
// for duty cycle that the interferers do not account for.
int ChannelSummaryCache::getCategorySummaryCount() {
    std::lock_guard guard(lock_);
    int n = 0;
    for (const auto& [channel, entry] : entries_) {
        n += static_cast<int>(entry->categories.size());
        if (static_cast<float>(entry->summary.measuredDutyCycle) > entry->interfererDutySum)
            ++n;
    }
    return n;
}

// Splits the measured duty cycle among the categories. If the interferers claim more than was
// measured, they are scaled down: 40 and 20 against a measured 30 give a scale of 0.5, so 20 and
// 10. If they claim less, their values stand and the rest goes to the Wi-Fi category: a measured
// 50 with a sum of 20 leaves 30.
int ChannelSummaryCache::cpyCategorySummaries(ChannelCatagorySummary* out, int max) {
    std::lock_guard guard(lock_);
    int n = 0;
    for (const auto& [channel, entry] : entries_) {
        if (n >= max)
            break;
        const ChannelSummary& s = entry->summary;
        const float measured = static_cast<float>(s.measuredDutyCycle);
        const float spare = measured - entry->interfererDutySum;
        const float scale = (spare < 0 && entry->interfererDutySum != 0) ? measured / entry->interfererDutySum : 1.0f;
        for (const auto& [category, tally] : entry->categories) {
            const float v = scale * tally.dutySum;
            if (v > 0 && n < max)
                out[n++] = {channel, category, v, tally.count};
        }
        // The count given with the Wi-Fi share adds up the networks whose primary channel this is;
        // overlapping ones are left out.
        if (spare > 0 && n < max)
            out[n++] = {channel, WIFI_CATEGORY, spare,
                        s.inNetworkApCount + s.knownApCount + s.otherApCount + s.adHocBssCount};
    }
    return n;
}

// Gives the ratio of 20 MHz to the width covered by the interferer's known channels, merging
// neighbours that overlap or touch. Channels 2402-2422 and 2407-2427 MHz merge to 25 MHz and give
// 0.8; three separate 20 MHz channels give 20 / 60. The result exceeds 1 when the width is below
// 20 MHz, and is 0 when no listed channel is known.
float ChannelSummaryCache::channelShare(const Interferer& interferer) const {
    const int listed = std::clamp(interferer.channelCount, 0, NetworkDevice::MAX_CHANNELS);
    double total = 0;
    bool open = false;
    std::int64_t low = 0;
    std::int64_t high = 0;
    for (int i = 0; i < listed; ++i) {
        auto found = channels_.find(static_cast<int>(interferer.channelIds[i]));
        if (found == channels_.end())
            continue;
        const Channel& c = *found->second;
        // A gap ends the current run and adds its width to the total. A finished run is not
        // reopened, so overlap is recognised just against the run still being built.
        if (open && (c.lowHz > high || c.highHz < low)) {
            total += static_cast<double>(high - low);
            open = false;
        }
        if (!open) {
            low = c.lowHz;
            high = c.highHz;
            open = true;
        } else {
            low = std::min(low, c.lowHz);
            high = std::max(high, c.highHz);
        }
    }
    if (open)
        total += static_cast<double>(high - low);
    // A zero-width merge would divide by zero.
    return total > 0 ? static_cast<float>(SHARE_WIDTH_HZ / total) : 0.0f;
}

// Estimates the percentage of time an interferer takes up on one of its channels. Analog video is
// settled by device type, before the classifier is needed; the rest goes by the classifier's
// category text. A Bluetooth device with level 20 spread over 80 MHz comes to 20 / 80 * 20 = 5. An
// unknown classifier or category gives 0, which still leaves the device in the interferer count.
float ChannelSummaryCache::interfererDutyCycle(const Interferer& interferer) {
    if (isAnalogVideo(interferer.deviceType))
        return 100.0f;
    const Classifier* classifier = session_->getClassifier(interferer.templateId);
    if (classifier == nullptr)
        return 0.0f;
    const char16_t* category = classifier->category;
    const float level = interferer.hasLevel16 ? interferer.level16 : 0.0f;
    if (sameText(category, STR_CATEGORY_BLUETOOTH) || sameText(category, STR_CATEGORY_CORDLESS_PHONES))
        return interferer.hasLevel16 ? channelShare(interferer) * level : 0.0f;
    if (sameText(category, STR_CATEGORY_GENERIC_CONTINUOUS) || sameText(category, STR_CATEGORY_GENERIC_FIXED))
        return level;
    if (sameText(category, STR_CATEGORY_JAMMERS))
        return 100.0f * channelShare(interferer);
    if (sameText(category, STR_CATEGORY_MICROWAVE_OVENS))
        return MICROWAVE_PERCENT;
    return 0.0f;
}

void ChannelSummaryCache::onInterferers(std::uintptr_t) {
    {
        std::lock_guard guard(lock_);
        if (interfererBuffer_ == nullptr)
            return;
        const int copied = copyInterferers(*interfererBuffer_, interfererCopy_);
        countInterferers(interfererCopy_.data(), copied);
    }
    notifyAll();
}

// The count and the copy are two calls, so the list may change in between; the clamp keeps the
// result within the space made for it. The vector may be longer than the result, and callers must
// go by the returned number.
int ChannelSummaryCache::copyInterferers(InterfererBuffer& buffer, std::vector<Interferer>& into) {
    const int k = std::max(0, buffer.getInterfererCount());
    into.resize(static_cast<std::size_t>(k));
    return k == 0 ? 0 : std::clamp(buffer.cpyInterferers(into.data(), k), 0, k);
}

// Recounts from nothing, so a device that has gone needs no separate removal. The caller holds
// lock_. Entries stay even when no interferer is left on them, as they also carry the network and
// duty-cycle values.
void ChannelSummaryCache::countInterferers(const Interferer* present, int count) {
    ++interfererPasses_;
    for (auto& [channel, entry] : entries_) {
        entry->summary.interfererCount = 0;
        entry->interfererDutySum = 0;
        entry->saturated = false;
        entry->categories.clear();
        entry->maxInterfererPower = ChannelSummary::NO_INTERFERENCE_DBM;
    }
    for (int i = 0; i < count; ++i) {
        const Interferer& intf = present[i];
        // A device without transmitters keeps this floor value and so does not raise a channel's
        // maximum.
        float power = ChannelSummary::NO_INTERFERENCE_DBM;
        for (int t = 0; t < std::clamp(intf.transmitterCount, 0, Interferer::MAX_TRNSMIT_CNT); ++t)
            power = std::max(power, intf.transmitters[t].power);
        const int listed = std::clamp(intf.channelCount, 0, NetworkDevice::MAX_CHANNELS);
        for (int c = 0; c < listed; ++c) {
            ChannelEntry& entry = entryFor(static_cast<int>(intf.channelIds[c]));
            // Count and power are taken before the saturation test, so they cover devices whose
            // duty cycle is no longer added.
            ++entry.summary.interfererCount;
            entry.maxInterfererPower = std::max(entry.maxInterfererPower, power);
            if (entry.saturated)
                continue;
            const float d = interfererDutyCycle(intf);
            // One device above 95 % takes over the channel: earlier tallies are dropped and later
            // ones ignored. Devices at 30, 100 and 20 in that order leave a sum of 100, one
            // category and an interferer count of 3. Several smaller devices may add up to more
            // than 100 without triggering this.
            if (d > SATURATED_PERCENT) {
                entry.saturated = true;
                entry.interfererDutySum = d;
                entry.categories.clear();
                entry.categories[intf.category] = {d, 1};
            } else if (d > 0) {
                auto& tally = entry.categories[intf.category];
                tally.dutySum += d;
                ++tally.count;
                entry.interfererDutySum += d;
            }
        }
    }
    for (auto& [channel, entry] : entries_) {
        // Interferers are not shown as using more than was measured: a sum of 40.7 against a
        // measured 12 gives 12, against 50 it gives 40.
        entry->summary.interfererDutyCycle =
            std::min(entry->summary.measuredDutyCycle, static_cast<int>(std::trunc(entry->interfererDutySum)));
        refreshDerived(*entry);
    }
}

void ChannelSummaryCache::onWifi(std::uintptr_t word1, std::uintptr_t word2) {
    {
        std::lock_guard guard(lock_);
        // With a first word of 0, the second is a pointer to the data of an 802.11 event, read
        // here and not kept. Any other pair of words means the network list is to be counted
        // again.
        if (word1 == 0 && word2 != 0) {
            const auto* event = reinterpret_cast<const Wifi802EventData*>(word2);
            ChannelEntry& entry = entryFor(static_cast<int>(event->channelId));
            entry.summary.wifiEvent = event->kind != IDLE_EVENT_KIND ? 1 : 0;
            // The channel stays marked as long as a network has it as primary, even when the event
            // itself reports idle.
            entry.summary.wifiPresent = (entry.summary.bssPrimary || entry.summary.wifiEvent) ? 1 : 0;
        } else {
            recomputeBss();
        }
    }
    notifyAll();
}

void ChannelSummaryCache::recomputeBss() {
    if (bssBuffer_ == nullptr)
        return;
    // The request's lock is taken under ours, as for the copy: we get here from its
    // notification, on the thread that already holds it.
    if (activeBss_ != nullptr) {
        beginBssCount();
        activeBss_->forEachActiveBss([this](const Bss& bss) { addBss(bss); });
        endBssCount();
    } else {
        const int copied = copyBss(*bssBuffer_, bssCopy_);
        countBss(bssCopy_.data(), copied);
    }
}

int ChannelSummaryCache::copyBss(BssBuffer& buffer, std::vector<Bss>& into) {
    const int k = std::max(0, buffer.getBssCount());
    into.resize(static_cast<std::size_t>(k));
    return k == 0 ? 0 : std::clamp(buffer.cpyBss(into.data(), k), 0, k);
}

void ChannelSummaryCache::countBss(const Bss* present, int count) {
    beginBssCount();
    for (int i = 0; i < count; ++i)
        addBss(present[i]);
    endBssCount();
}

// Clears what the networks contributed and leaves the event flag alone, so wifiPresent falls back
// to it until addBss finds a network. The pass counter is raised here because both ways of
// counting come through this step.
void ChannelSummaryCache::beginBssCount() {
    ++bssPasses_;
    for (auto& [channel, entry] : entries_) {
        ChannelSummary& s = entry->summary;
        s.bssPrimary = 0;
        s.wifiPresent = s.wifiEvent;
        s.inNetworkApCount = s.knownApCount = s.otherApCount = s.adHocBssCount = s.overlappingBssCount = 0;
        s.inNetworkApPower = 0.0f;
        entry->maxWifiPower = ChannelSummary::NO_INTERFERENCE_DBM;
    }
}

// The derived values wait until the last network is in, since a later one may still change the
// maxima or the in-network power.
void ChannelSummaryCache::endBssCount() {
    for (auto& [channel, entry] : entries_)
        refreshDerived(*entry);
}

// Adds one network to its primary channel and to the others it covers. Must run between
// beginBssCount and endBssCount. Inactive networks are skipped here, which matters for the copied
// list.
void ChannelSummaryCache::addBss(const Bss& bss) {
    if (bss.active != 1)
        return;
    const float p = bss.rssi;
    const int primary = static_cast<int>(bss.channelId);
    ChannelEntry& entry = entryFor(primary);
    ChannelSummary& s = entry.summary;
    s.bssPrimary = 1;
    s.wifiPresent = 1;
    if (bss.flagA != 0) {
        ++s.adHocBssCount;
        entry.maxWifiPower = std::max(entry.maxWifiPower, p);
    } else if (bss.category == KNOWN) {
        ++s.knownApCount;
        entry.maxWifiPower = std::max(entry.maxWifiPower, p);
    } else if (bss.category == IN_NETWORK) {
        ++s.inNetworkApCount;
        // 0 marks that no in-network access point has been seen in this pass. One is kept as the
        // signal and the others count as interference: after -70, an access point at -55 becomes
        // the signal and -70 goes into the Wi-Fi maximum, for a margin of 15 if nothing stronger
        // is present.
        if (s.inNetworkApPower == 0.0f) {
            s.inNetworkApPower = p;
        } else if (std::trunc(p) <= s.inNetworkApPower) {
            entry.maxWifiPower = std::max(entry.maxWifiPower, p);
        } else {
            entry.maxWifiPower = std::max(entry.maxWifiPower, s.inNetworkApPower);
            s.inNetworkApPower = p;
        }
    } else {
        ++s.otherApCount;
        entry.maxWifiPower = std::max(entry.maxWifiPower, p);
    }
    const int listed = std::clamp(bss.channelCount, 0, NetworkDevice::MAX_CHANNELS);
    for (int c = 0; c < listed; ++c) {
        const int other = static_cast<int>(bss.channelIds[c]);
        // The channel list may include the primary, which is already counted above.
        if (other == primary)
            continue;
        // This may insert into entries_, but the references taken earlier stay valid because each
        // entry is a separate heap object.
        ChannelEntry& overlapped = entryFor(other);
        ++overlapped.summary.overlappingBssCount;
        // The power is asked for at the overlapped channel's centre in whole MHz, 2437 for
        // 2437000000 Hz, rather than taken from the network's overall rssi.
        const int mhz = static_cast<int>(overlapped.summary.centerFrequencyHz / 1000000);
        overlapped.maxWifiPower = std::max(overlapped.maxWifiPower, bss.getPower(mhz));
    }
}

// Takes the latest point from the channel's duty-cycle buffer; a channel without a buffer is
// ignored and nobody is notified.
void ChannelSummaryCache::onAqPoint(int channel, std::int64_t centerFrequencyHz) {
    {
        std::lock_guard guard(lock_);
        if (smcBuffers_ == nullptr)
            return;
        auto found = smcBuffers_->find(channel);
        if (found == smcBuffers_->end() || found->second == nullptr)
            return;
        // An empty buffer leaves the point untouched: it then reads as 0 % at time 0.
        SmcAqStats point;
        found->second->cpyLast(&point);
        ChannelEntry& entry = entryFor(channel);
        entry.summary.centerFrequencyHz = centerFrequencyHz;
        entry.summary.dutyCycleTime = point.time;
        entry.summary.measuredDutyCycle = static_cast<int>(std::trunc(point.floatValue));
        // Capped again because the measured value is the limit: with an interferer sum of 40, a
        // rise from 12 to 30 lifts the shown value from 12 to 30 without a new interferer pass.
        entry.summary.interfererDutyCycle =
            std::min(entry.summary.measuredDutyCycle, static_cast<int>(std::trunc(entry.interfererDutySum)));
    }
    // The readers are told of the new duty cycle too: without 802.11 traffic (the RFID band)
    // nothing else would, and a channels view would read 0 % until the next interferer change.
    // A duty-cycle report comes for every channel at once; the readers fold what comes close
    // together into one redraw.
    notifyAll();
}

// The order and sizes here must match what restore reads for version 1.18: the summary, a float
// sum, a one-byte flag, a category count, then 12 bytes per category.
void ChannelSummaryCache::save(std::FILE* file) {
    std::lock_guard guard(lock_);
    constexpr unsigned SAVE_MAJOR = 1;
    constexpr unsigned SAVE_MINOR = 18;
    std::uint32_t count = static_cast<std::uint32_t>(entries_.size());
    std::fwrite(&count, 4, 1, file);
    for (auto& [channel, entry] : entries_) {
        entry->summary.diskIO(sarn::fileWrite, file, SAVE_MAJOR, SAVE_MINOR);
        std::fwrite(&entry->interfererDutySum, 4, 1, file);
        const std::uint8_t saturated = entry->saturated ? 1 : 0;
        std::fwrite(&saturated, 1, 1, file);
        std::uint32_t categories = static_cast<std::uint32_t>(entry->categories.size());
        std::fwrite(&categories, 4, 1, file);
        for (const auto& [category, tally] : entry->categories) {
            const std::int32_t id = category;
            const std::int32_t n = tally.count;
            std::fwrite(&id, 4, 1, file);
            std::fwrite(&tally.dutySum, 4, 1, file);
            std::fwrite(&n, 4, 1, file);
        }
    }
}

// Replaces the current entries. When a read fails, the entries completed so far remain and the one
// in progress is dropped. The separate Wi-Fi and interferer power maxima are not in the file, so
// they keep their starting values until the next count.
void ChannelSummaryCache::restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    std::lock_guard guard(lock_);
    entries_.clear();
    StateReader reader(file, major, minor, "channel summary cache");
    // Files of major 1 below minor 7 hold just the summaries; the duty sum, flag and categories
    // keep their initial values.
    const bool extras = major > 1 || minor >= 7;
    // Version 1.18, as written by save, falls outside this range and has no such bytes.
    const bool ignored = major > 1 || (minor >= 9 && minor <= 14);
    std::uint32_t count = 0;
    if (!reader.count(count, reader.recordBytes<ChannelSummary>(), "entry count"))
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The channel is not known until the summary has been read, so the entry starts with 0 and
        // is filed under the summary's number at the end.
        auto entry = std::make_unique<ChannelEntry>(0);
        if (!reader.record(entry->summary, "channel summary"))
            return;
        if (extras) {
            std::uint8_t saturated = 0;
            if (!readDuty(reader, file, entry->interfererDutySum) || std::fread(&saturated, 1, 1, file) != 1) {
                reader.fail("saturated flag");
                return;
            }
            entry->saturated = saturated != 0;
            std::uint8_t skipped[16];
            if (ignored && std::fread(skipped, 1, sizeof skipped, file) != sizeof skipped) {
                reader.fail("reserved bytes");
                return;
            }
            std::uint32_t categories = 0;
            // 12 is the size of one stored category: id, duty sum and count at 4 bytes each, in
            // both forms of the duty sum.
            if (!reader.count(categories, 12, "category count"))
                return;
            for (std::uint32_t c = 0; c < categories; ++c) {
                std::int32_t id = 0;
                std::int32_t n = 0;
                ChannelCategoryTally tally;
                if (std::fread(&id, 4, 1, file) != 1 || !readDuty(reader, file, tally.dutySum) ||
                    std::fread(&n, 4, 1, file) != 1) {
                    reader.fail("category");
                    return;
                }
                tally.count = n;
                entry->categories[id] = tally;
            }
        }
        // A repeated channel replaces the earlier entry.
        const int channel = entry->summary.channelNumber;
        entries_[channel] = std::move(entry);
    }
}

}  // namespace kestor

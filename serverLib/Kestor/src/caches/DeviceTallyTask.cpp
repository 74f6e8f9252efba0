/*
 * Counts, on each run, the active networks and the interferers' transmitters per channel and per
 * band, and posts the counts to the statistics cache. Every count goes in twice, under its own
 * category and under the all-categories key. The two tallies are posted separately, so each keeps
 * its all-categories totals for the other to merge; that makes their order in run matter. The
 * cache's unavailable flag decides whether a run counts or only tries to open the buffers, and the
 * cache must outlive the task, whose destructor still sets that flag.
 */
#include "caches/DeviceTallyTask.h"

#include <algorithm>
#include <set>

namespace kestor {

namespace {
// Stands for "no band", both as a result of bandOfChannel_ and when no such function was given. It
// must differ from every real band id, as those are also numbers below 1.
constexpr int NO_BAND_ID = -1000;
}

DeviceTallyTask::DeviceTallyTask(Kestor* session, DeviceStatsCache* cache, std::function<int(int)> bandOfChannel)
    : cache_(cache), session_(session), bandOfChannel_(std::move(bandOfChannel)) {
    cache_->setTallyUnavailable(true);
    openBuffers();
}

DeviceTallyTask::~DeviceTallyTask() { closeBuffers(); }

void DeviceTallyTask::openBuffers() {
    // Opens only what is missing, so it can be called again after a partial success.
    if (interfererBuffer_ == nullptr)
        interfererBuffer_ = session_->openInterfererBuffer(&callback_);
    if (bssBuffer_ == nullptr)
        bssBuffer_ = session_->openBssBuffer(&callback_);
    // Without a Wi-Fi band there is no BSS buffer: the interferers alone are counted.
    cache_->setTallyUnavailable(interfererBuffer_ == nullptr);
}

void DeviceTallyTask::closeBuffers() {
    cache_->setTallyUnavailable(true);
    if (interfererBuffer_ != nullptr)
        interfererBuffer_->close();
    if (bssBuffer_ != nullptr)
        bssBuffer_->close();
    interfererBuffer_ = nullptr;
    bssBuffer_ = nullptr;
}

// Dropping the totals keeps counts from before the reset out of the next run's merge.
void DeviceTallyTask::reset(std::time_t) {
    skipNextRun_ = false;
    bssTotals_.clear();
    interfererTotals_.clear();
}

void DeviceTallyTask::run(std::time_t now) {
    if (skipNextRun_) {
        skipNextRun_ = false;
        return;
    }
    if (cache_->isTallyUnavailable()) {
        // Counting starts with the next run, even if the buffers open now.
        openBuffers();
        return;
    }
    // Tried again on each run while there is no BSS buffer; the tally goes on either way.
    if (bssBuffer_ == nullptr)
        openBuffers();
    tallyBss(static_cast<int>(now));
    tallyInterferers(static_cast<int>(now));
}

void DeviceTallyTask::tallyBss(int t) {
    // No BSS buffer counts as no networks.
    const int k = bssBuffer_ == nullptr ? 0 : std::max(0, bssBuffer_->getBssCount());
    bssCopy_.resize(static_cast<std::size_t>(k));
    // The table may change between the count and the copy, so the result is held within 0 to k and
    // the loop goes by copied, not by the vector's size.
    const int copied = k == 0 ? 0 : std::clamp(bssBuffer_->cpyBss(bssCopy_.data(), k), 0, k);
    TallyMap local;
    bssTotals_.clear();
    for (int i = 0; i < copied; ++i) {
        const Bss& bss = bssCopy_[static_cast<std::size_t>(i)];
        if (bss.active != 1)
            continue;
        const int p = static_cast<int>(bss.channelId);
        local.add(t, p, bss.category, 1);
        local.add(t, p, ALL_CATEGORIES, 1);
        bssTotals_.add(t, p, ALL_CATEGORIES, 1);
        const int band = bandOfChannel_ ? bandOfChannel_(p) : NO_BAND_ID;
        if (band != NO_BAND_ID) {
            local.add(t, band, bss.category, 1);
            local.add(t, band, ALL_CATEGORIES, 1);
            bssTotals_.add(t, band, ALL_CATEGORIES, 1);
        }
    }
    // With nothing counted nothing is posted.
    if (local.empty())
        return;
    // interfererTotals_ still holds the previous run's counts here. With 3 networks on a channel,
    // 2 transmitters last run and 4 now, this posts a total of 5, and tallyInterferers then posts
    // 4 + 3 = 7 for the same time.
    local.merge(interfererTotals_, t);
    cache_->addTally(local);
}

// Uses interfererBuffer_ unchecked, relying on run having returned early while the tally is
// unavailable.
void DeviceTallyTask::tallyInterferers(int t) {
    const int k = std::max(0, interfererBuffer_->getInterfererCount());
    interfererCopy_.resize(static_cast<std::size_t>(k));
    const int copied =
        k == 0 ? 0 : std::clamp(interfererBuffer_->cpyInterferers(interfererCopy_.data(), k), 0, k);
    TallyMap local;
    interfererTotals_.clear();
    for (int i = 0; i < copied; ++i) {
        const Interferer& intf = interfererCopy_[static_cast<std::size_t>(i)];
        const int n = intf.transmitterCount;
        std::set<int> bands;
        const int listed = std::clamp(intf.channelCount, 0, NetworkDevice::MAX_CHANNELS);
        for (int c = 0; c < listed; ++c) {
            const int channel = static_cast<int>(intf.channelIds[c]);
            local.add(t, channel, intf.category, n);
            local.add(t, channel, ALL_CATEGORIES, n);
            interfererTotals_.add(t, channel, ALL_CATEGORIES, n);
            const int band = bandOfChannel_ ? bandOfChannel_(channel) : NO_BAND_ID;
            // A band counts an interferer once, however many of its channels are hit: 2
            // transmitters over three channels of one band add 2 to each channel and 2, not 6, to
            // the band.
            if (band != NO_BAND_ID && bands.insert(band).second) {
                local.add(t, band, intf.category, n);
                local.add(t, band, ALL_CATEGORIES, n);
                interfererTotals_.add(t, band, ALL_CATEGORIES, n);
            }
        }
    }
    if (local.empty())
        return;
    // These totals are from this same run, as tallyBss has just rebuilt them. The merge also
    // creates total points for channels that have networks but no interferer.
    local.merge(bssTotals_, t);
    cache_->addTally(local);
}

}  // namespace kestor

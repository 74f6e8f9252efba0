#pragma once
// Per-channel digest of measured duty cycle, interferers and Wi-Fi networks, filled from the
// session's interferer and BSS buffers and the channels' duty-cycle plot buffers. Read by the
// console through ChannelSummaryBufferImpl; saved into recordings and restored in play-back.
#include "caches/ChannelSummaryNotifications.h"
#include "events/ActiveBssSource.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"

#include <Kestor/Kestor.h>
#include <Kestor/RecordedStreams.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace kestor {

struct ChannelCategoryTally {
    float dutySum = 0.0f;  // percent
    int count = 0;
};

struct ChannelEntry {
    explicit ChannelEntry(int channel) : summary(channel) {}
    ChannelSummary summary;
    float interfererDutySum = 0.0f;  // percent
    bool saturated = false;
    std::map<int, ChannelCategoryTally> categories;
    float maxWifiPower = ChannelSummary::NO_INTERFERENCE_DBM;
    float maxInterfererPower = ChannelSummary::NO_INTERFERENCE_DBM;
};

class ChannelSummaryCache : public KestorStream, public ServerStream {
public:
    static constexpr std::uint32_t STREAM_KEY = CHANNEL_SUMMARY_STREAM_KEY;
    using SmcBufferMap = std::map<int, SmcPlotBuffer*>;

    // smcBuffers: the session's duty-cycle plot buffers by channel; the cache closes them in
    // disable. Opens an interferer and a BSS buffer on the session.
    ChannelSummaryCache(SmcBufferMap* smcBuffers, Kestor* session);
    ~ChannelSummaryCache() override;
    ChannelSummaryCache(const ChannelSummaryCache&) = delete;
    ChannelSummaryCache& operator=(const ChannelSummaryCache&) = delete;

    // KestorStream
    void close() override;
    StreamStatus status() override;
    int size() override;
    void disable() override;

    // ServerStream
    int requestType() override { return CACHE_REQUEST_TYPE; }
    std::uint32_t streamKey() override { return STREAM_KEY; }
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;

    int getChannelSummaryCount();
    int cpyChannelSummaries(ChannelSummary* out, int max);
    int getCategorySummaryCount();
    int cpyCategorySummaries(ChannelCatagorySummary* out, int max);

    void onInterferers(std::uintptr_t word1);
    // word1: the updated Bss or 0; word2: the 802.11 event message.
    void onWifi(std::uintptr_t word1, std::uintptr_t word2);
    void onAqPoint(int channel, std::int64_t centerFrequencyHz);

    // Percent of the channel's air time an interferer takes, by its classifier's category.
    float interfererDutyCycle(const Interferer& interferer);
    // 20 MHz over the merged width of the interferer's monitored channels; 0 without one.
    float channelShare(const Interferer& interferer) const;

private:
    ChannelEntry& entryFor(int channel);
    // The buffer's current interferers into `into`; the count copied.
    static int copyInterferers(InterfererBuffer& buffer, std::vector<Interferer>& into);
    // Counts the interferers present into the channels' tallies (our lock held).
    void countInterferers(const Interferer* present, int count);
    void recomputeBss();
    // The buffer's current networks into `into`; the count copied.
    static int copyBss(BssBuffer& buffer, std::vector<Bss>& into);
    // Counts the networks present into the channels (our lock held).
    void countBss(const Bss* present, int count);
    void beginBssCount();
    void endBssCount();
    void addBss(const Bss& bss);
    void notifyAll();
    static void refreshDerived(ChannelEntry& entry);

    std::mutex lock_;
    std::map<int, std::unique_ptr<ChannelEntry>> entries_;
    std::map<int, const Channel*> channels_;
    std::vector<Channel> channelArray_;
    SmcBufferMap* smcBuffers_;
    std::mutex listenerLock_;
    ListenerList listeners_;
    Kestor* session_;
    InterfererBuffer* interfererBuffer_ = nullptr;
    BssBuffer* bssBuffer_ = nullptr;
    // The BSS buffer when it can be walked in place (the session's own), else null: the
    // update then copies the table, retired records and all.
    ActiveBssSource* activeBss_ = nullptr;
    std::unique_ptr<ChannelSummaryLocalNotification<ChannelSummaryCache>> interfererNotification_;
    std::unique_ptr<ChannelSummaryWifiNotification<ChannelSummaryCache>> wifiNotification_;
    std::vector<Interferer> interfererCopy_;
    // Passes counted since the cache began: the first counts, made outside the notifications,
    // stand only when none came in between.
    std::uint64_t interfererPasses_ = 0;
    std::uint64_t bssPasses_ = 0;
    std::vector<Bss> bssCopy_;
};

}  // namespace kestor

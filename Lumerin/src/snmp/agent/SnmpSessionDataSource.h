#pragma once
// The agent's and the traps' data source over the console's session holder. The worker calls
// the session through the holder (the session's buffers lock themselves against the library's
// threads). The band and channel manager belongs to the GUI thread, so the monitored channels
// are answered from a copy of their runtime ids that the GUI thread swaps in.

#include "agent/SnmpDataSource.h"
#include "bbc/BBCSessionSource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

class BBCManager;

class SnmpSessionDataSource : public SnmpDataSource {
public:
    // session: where the open session is found, borrowed; the session holder unless given.
    explicit SnmpSessionDataSource(const BBCSessionSource& session = BBCSessionSource::Holder());
    // The console's source on the session holder, shared by the agent's host and the traps.
    static const std::shared_ptr<SnmpSessionDataSource>& Program();

    // GUI thread: replaces the copy with the runtime ids of the manager's monitored channels;
    // a null manager leaves none.
    void UpdateMonitoredChannels(const BBCManager* manager);

    std::unique_ptr<SnmpChannelSummaryFeed> OpenChannelSummaries() override;
    std::unique_ptr<SnmpInterfererFeed> OpenInterferers() override;
    std::uint32_t GetStartTime() override;
    bool IsMonitoredChannel(std::uint32_t runtimeId) override;
    bool IsSessionOpen() override;
    std::unique_ptr<SnmpBssFeed> OpenBss() override;
    std::optional<SnmpClassifierInfo> GetClassifier(int classifierId) override;
    std::u16string GetDeviceCategoryName(int categoryId) override;

private:
    using RuntimeIds = std::unordered_set<std::uint16_t>;

    const BBCSessionSource& m_session;
    std::mutex m_lock;
    // Swapped whole, so a reader holds the lock only to take the pointer.
    std::shared_ptr<const RuntimeIds> m_monitored;
};

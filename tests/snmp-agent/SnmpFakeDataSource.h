#pragma once
// A data source over records held in memory, for the SNMP tests (the agent's and the traps')
// and the agent's benchmark: what it is given is what the agent sees, and it counts what the
// agent asks of it.

#include "agent/SnmpDataSource.h"

#include <map>
#include <mutex>
#include <set>

class SnmpFakeDataSource : public SnmpDataSource {
public:
    void SetChannelSummaries(std::vector<ChannelSummary> records);
    void SetInterferers(std::vector<Interferer> records);
    void SetMonitoredChannels(std::set<std::uint32_t> runtimeIds);
    void SetStartTime(std::uint32_t seconds);
    void SetBss(std::vector<Bss> records);
    void SetSessionOpen(bool open);
    void SetClassifier(int classifierId, SnmpClassifierInfo info);
    void SetDeviceCategoryName(int categoryId, std::u16string name);
    // While set, both feeds are refused.
    void SetRefuseFeeds(bool refuse);

    // Feeds open now, and copies taken since the source was made.
    int OpenFeeds() const;
    int Copies() const;

    std::unique_ptr<SnmpChannelSummaryFeed> OpenChannelSummaries() override;
    std::unique_ptr<SnmpInterfererFeed> OpenInterferers() override;
    std::uint32_t GetStartTime() override;
    bool IsMonitoredChannel(std::uint32_t runtimeId) override;
    bool IsSessionOpen() override;
    std::unique_ptr<SnmpBssFeed> OpenBss() override;
    std::optional<SnmpClassifierInfo> GetClassifier(int classifierId) override;
    std::u16string GetDeviceCategoryName(int categoryId) override;

private:
    template <typename Base, typename Record>
    class Feed;

    mutable std::mutex m_lock;
    std::vector<ChannelSummary> m_summaries;
    std::vector<Interferer> m_interferers;
    std::set<std::uint32_t> m_monitored;
    std::uint32_t m_startTime = 0;
    std::vector<Bss> m_bss;
    bool m_sessionOpen = true;
    std::map<int, SnmpClassifierInfo> m_classifiers;
    std::map<int, std::u16string> m_categoryNames;
    bool m_refuse = false;
    int m_openFeeds = 0;
    int m_copies = 0;
};

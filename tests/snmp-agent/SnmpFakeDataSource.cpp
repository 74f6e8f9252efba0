/*
 * Serves the agent's data from lists and maps that a test fills through the setters. The Open
 * methods hand out feeds that read the source's current list at every copy, so a change made after
 * opening shows in the next copy. One mutex guards all of the state, and the source counts open
 * feeds and copies so that tests can check how the agent uses them. Feeds refer back to the source
 * and must be destroyed before it.
 */
#include "snmp-agent/SnmpFakeDataSource.h"

#include <utility>

// One feed over one of the source's record lists.
template <typename Base, typename Record>
class SnmpFakeDataSource::Feed : public Base {
public:
    // Takes no lock and counts nothing: the Open methods construct it while they hold m_lock and
    // have already counted it.
    Feed(SnmpFakeDataSource& source, const std::vector<Record> SnmpFakeDataSource::*records)
        : m_source(source), m_records(records)
    {
    }
    // Undoes the count made by the Open method. It takes m_lock, so a feed must not be destroyed
    // by code that already holds it.
    ~Feed() override
    {
        const std::lock_guard lock(m_source.m_lock);
        --m_source.m_openFeeds;
    }
    void CopyAll(std::vector<Record>& records) override
    {
        const std::lock_guard lock(m_source.m_lock);
        // Replaces whatever the caller's vector held with a full copy, so later setter calls do
        // not touch records already handed out.
        records = m_source.*m_records;
        ++m_source.m_copies;
    }

private:
    SnmpFakeDataSource& m_source;
    // A pointer to member, which lets one template serve the channel, interferer and BSS lists.
    const std::vector<Record> SnmpFakeDataSource::*m_records;
};

void SnmpFakeDataSource::SetChannelSummaries(std::vector<ChannelSummary> records)
{
    const std::lock_guard lock(m_lock);
    m_summaries = std::move(records);
}

void SnmpFakeDataSource::SetInterferers(std::vector<Interferer> records)
{
    const std::lock_guard lock(m_lock);
    m_interferers = std::move(records);
}

void SnmpFakeDataSource::SetMonitoredChannels(std::set<std::uint32_t> runtimeIds)
{
    const std::lock_guard lock(m_lock);
    m_monitored = std::move(runtimeIds);
}

void SnmpFakeDataSource::SetStartTime(std::uint32_t seconds)
{
    const std::lock_guard lock(m_lock);
    m_startTime = seconds;
}

void SnmpFakeDataSource::SetRefuseFeeds(bool refuse)
{
    const std::lock_guard lock(m_lock);
    // Affects later Open calls only; a feed that is already open goes on copying.
    m_refuse = refuse;
}

int SnmpFakeDataSource::OpenFeeds() const
{
    const std::lock_guard lock(m_lock);
    return m_openFeeds;
}

int SnmpFakeDataSource::Copies() const
{
    const std::lock_guard lock(m_lock);
    return m_copies;
}

std::unique_ptr<SnmpChannelSummaryFeed> SnmpFakeDataSource::OpenChannelSummaries()
{
    const std::lock_guard lock(m_lock);
    // A refused open returns null and leaves the count of open feeds alone.
    if (m_refuse)
        return nullptr;
    ++m_openFeeds;
    return std::make_unique<Feed<SnmpChannelSummaryFeed, ChannelSummary>>(*this, &SnmpFakeDataSource::m_summaries);
}

std::unique_ptr<SnmpInterfererFeed> SnmpFakeDataSource::OpenInterferers()
{
    const std::lock_guard lock(m_lock);
    if (m_refuse)
        return nullptr;
    ++m_openFeeds;
    return std::make_unique<Feed<SnmpInterfererFeed, Interferer>>(*this, &SnmpFakeDataSource::m_interferers);
}

std::uint32_t SnmpFakeDataSource::GetStartTime()
{
    const std::lock_guard lock(m_lock);
    return m_startTime;
}

bool SnmpFakeDataSource::IsMonitoredChannel(std::uint32_t runtimeId)
{
    const std::lock_guard lock(m_lock);
    return m_monitored.count(runtimeId) != 0;
}

void SnmpFakeDataSource::SetBss(std::vector<Bss> records)
{
    const std::lock_guard lock(m_lock);
    m_bss = std::move(records);
}

void SnmpFakeDataSource::SetSessionOpen(bool open)
{
    const std::lock_guard lock(m_lock);
    m_sessionOpen = open;
}

void SnmpFakeDataSource::SetClassifier(int classifierId, SnmpClassifierInfo info)
{
    const std::lock_guard lock(m_lock);
    m_classifiers[classifierId] = std::move(info);
}

void SnmpFakeDataSource::SetDeviceCategoryName(int categoryId, std::u16string name)
{
    const std::lock_guard lock(m_lock);
    m_categoryNames[categoryId] = std::move(name);
}

bool SnmpFakeDataSource::IsSessionOpen()
{
    const std::lock_guard lock(m_lock);
    return m_sessionOpen;
}

std::unique_ptr<SnmpBssFeed> SnmpFakeDataSource::OpenBss()
{
    const std::lock_guard lock(m_lock);
    // Unlike the other two feeds, this one also needs an open session.
    if (m_refuse || !m_sessionOpen)
        return nullptr;
    ++m_openFeeds;
    return std::make_unique<Feed<SnmpBssFeed, Bss>>(*this, &SnmpFakeDataSource::m_bss);
}

std::optional<SnmpClassifierInfo> SnmpFakeDataSource::GetClassifier(int classifierId)
{
    const std::lock_guard lock(m_lock);
    const auto found = m_classifiers.find(classifierId);
    if (found == m_classifiers.end())
        return std::nullopt;
    // Returned by value, so the caller holds no reference into the map once the lock is released.
    return found->second;
}

std::u16string SnmpFakeDataSource::GetDeviceCategoryName(int categoryId)
{
    const std::lock_guard lock(m_lock);
    const auto found = m_categoryNames.find(categoryId);
    // An unknown category gives an empty name, whereas an unknown classifier gives no value at
    // all.
    return found == m_categoryNames.end() ? std::u16string() : found->second;
}

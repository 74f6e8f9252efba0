/*
 * Reads the open session on behalf of the agent and hands its data out as feeds, copies and plain
 * values. The session is asked for anew in each call that needs it, and a missing one gives a null
 * feed, an empty result, zero or false. A feed owns the session buffer it was opened on and closes
 * it when destroyed. Monitored channels take another path: UpdateMonitoredChannels builds a set of
 * 16-bit keys from the manager and swaps it in under m_lock, and IsMonitoredChannel looks ids up
 * in whichever set is current.
 */
#include "agent/SnmpSessionDataSource.h"

#include "bbc/BBCManager.h"
#include "session/SessionRecords.h"

#include <Kestor/Kestor.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The session notifies a BSS buffer's callback on its delivery thread; each feed keeps its own,
// so that no two buffers write into one sink.
class IgnoringCallback final : public NotificationCallback {
public:
    // Empty because the records are fetched when CopyAll is called, not when the session reports a
    // change.
    void notify() override {}
};

class SessionChannelSummaryFeed final : public SnmpChannelSummaryFeed {
public:
    // Takes an open, non-null buffer and owes it one close, made by the destructor; a copied feed
    // would close it twice, hence the deleted copies.
    explicit SessionChannelSummaryFeed(ChannelSummaryBuffer* buffer) : m_buffer(buffer) {}
    ~SessionChannelSummaryFeed() override { m_buffer->close(); }
    SessionChannelSummaryFeed(const SessionChannelSummaryFeed&) = delete;
    SessionChannelSummaryFeed& operator=(const SessionChannelSummaryFeed&) = delete;

    void CopyAll(std::vector<ChannelSummary>& records) override
    {
        CopyRecordsInto(
            records, [this] { return m_buffer->getChannelSummaryCount(); },
            [this](ChannelSummary* out, int max) { return m_buffer->cpyChannelSummaries(out, max); });
    }

private:
    ChannelSummaryBuffer* m_buffer;
};

class SessionInterfererFeed final : public SnmpInterfererFeed {
public:
    explicit SessionInterfererFeed(InterfererBuffer* buffer) : m_buffer(buffer) {}
    ~SessionInterfererFeed() override { m_buffer->close(); }
    SessionInterfererFeed(const SessionInterfererFeed&) = delete;
    SessionInterfererFeed& operator=(const SessionInterfererFeed&) = delete;

    // The current interferers and the history together.
    void CopyAll(std::vector<Interferer>& records) override
    {
        CopyRecordsInto(
            records, [this] { return m_buffer->getAllInterfererCount(); },
            [this](Interferer* out, int max) { return m_buffer->cpyAllInterferers(out, max); });
    }

private:
    InterfererBuffer* m_buffer;
};

// Opened in a second step, since the session is given the address of m_callback and the feed must
// already stand where it will stay.
class SessionBssFeed final : public SnmpBssFeed {
public:
    SessionBssFeed() = default;
    ~SessionBssFeed() override
    {
        // Closing here, in the destructor's body, happens while m_callback still exists, as
        // members are destroyed after it. A feed whose Open failed has nothing to close.
        if (m_buffer)
            m_buffer->close();
    }
    SessionBssFeed(const SessionBssFeed&) = delete;
    SessionBssFeed& operator=(const SessionBssFeed&) = delete;

    bool Open(Kestor& session)
    {
        m_buffer = session.openBssBuffer(&m_callback);
        return m_buffer != nullptr;
    }

    // Needs a successful Open first, as m_buffer is null until then.
    void CopyAll(std::vector<Bss>& records) override
    {
        CopyRecordsInto(
            records, [this] { return m_buffer->getBssCount(); },
            [this](Bss* out, int max) { return m_buffer->cpyBss(out, max); });
    }

private:
    IgnoringCallback m_callback;
    BssBuffer* m_buffer = nullptr;
};

// A fixed-size UTF-16 field up to its terminator.
template <std::size_t N>
std::u16string FieldText(const char16_t (&field)[N])
{
    // N comes from the array's type, so a full field without a terminator gives all N units and
    // the search never runs past it.
    return std::u16string(field, std::find(field, field + N, u'\0'));
}

}  // namespace

// Starts with an empty set and not a null pointer, so IsMonitoredChannel can answer before the
// first update.
SnmpSessionDataSource::SnmpSessionDataSource(const BBCSessionSource& session)
    : m_session(session), m_monitored(std::make_shared<const RuntimeIds>())
{
}

const std::shared_ptr<SnmpSessionDataSource>& SnmpSessionDataSource::Program()
{
    static const std::shared_ptr<SnmpSessionDataSource> source = std::make_shared<SnmpSessionDataSource>();
    return source;
}

void SnmpSessionDataSource::UpdateMonitoredChannels(const BBCManager* manager)
{
    auto ids = std::make_shared<RuntimeIds>();
    if (manager) {
        // The same question the manager answers: the channel its runtime-id index gives for the
        // id's low 16 bits is monitored.
        for (const BBCChannel* channel : manager->GetMonitoredChannels()) {
            std::int32_t runtimeId = 0;
            if (!channel->GetRuntimeId(runtimeId))
                continue;
            // Only the low 16 bits count: runtime id 65541 becomes key 5. When two channels share
            // a key, the one the manager's index returns decides, so a monitored channel behind an
            // unmonitored one adds nothing.
            const auto key = static_cast<std::uint16_t>(runtimeId);
            const BBCChannel* indexed = manager->GetChannelByRuntimeId(key);
            if (indexed && manager->IsMonitored(indexed->GetId()))
                ids->insert(key);
        }
    }
    // The set is complete before the lock is taken, so a reader never sees it half filled nor
    // waits for the manager's lookups.
    const std::lock_guard lock(m_lock);
    m_monitored = std::move(ids);
}

bool SnmpSessionDataSource::IsMonitoredChannel(std::uint32_t runtimeId)
{
    std::shared_ptr<const RuntimeIds> ids;
    {
        // The copied pointer keeps this set alive through the lookup even if an update replaces it
        // meanwhile.
        const std::lock_guard lock(m_lock);
        ids = m_monitored;
    }
    return ids->count(static_cast<std::uint16_t>(runtimeId)) != 0;
}

std::unique_ptr<SnmpChannelSummaryFeed> SnmpSessionDataSource::OpenChannelSummaries()
{
    Kestor* session = m_session.OpenSession();
    ChannelSummaryBuffer* buffer = session ? session->openChannelSummaryBuffer(nullptr) : nullptr;
    // Null covers both no open session and a buffer the session did not open, so a feed is never
    // built on a null one.
    if (!buffer)
        return nullptr;
    return std::make_unique<SessionChannelSummaryFeed>(buffer);
}

std::unique_ptr<SnmpInterfererFeed> SnmpSessionDataSource::OpenInterferers()
{
    Kestor* session = m_session.OpenSession();
    InterfererBuffer* buffer = session ? session->openInterfererBuffer(nullptr) : nullptr;
    if (!buffer)
        return nullptr;
    return std::make_unique<SessionInterfererFeed>(buffer);
}

std::unique_ptr<SnmpBssFeed> SnmpSessionDataSource::OpenBss()
{
    Kestor* session = m_session.OpenSession();
    if (!session)
        return nullptr;
    auto feed = std::make_unique<SessionBssFeed>();
    if (!feed->Open(*session))
        return nullptr;
    return feed;
}

std::uint32_t SnmpSessionDataSource::GetStartTime()
{
    Kestor* session = m_session.OpenSession();
    return session ? static_cast<std::uint32_t>(session->getStartTime()) : 0;
}

bool SnmpSessionDataSource::IsSessionOpen() { return m_session.OpenSession() != nullptr; }

std::optional<SnmpClassifierInfo> SnmpSessionDataSource::GetClassifier(int classifierId)
{
    Kestor* session = m_session.OpenSession();
    const kestor::Classifier* classifier = session ? session->getClassifier(classifierId) : nullptr;
    if (!classifier)
        return std::nullopt;
    // The fields are copied out, so the caller holds no pointer into the session's record.
    SnmpClassifierInfo info;
    info.category = FieldText(classifier->category);
    info.displayNetwork = classifier->displayNetwork != 0;
    info.showModulation = classifier->displayModulationType != 0;
    return info;
}

std::u16string SnmpSessionDataSource::GetDeviceCategoryName(int categoryId)
{
    Kestor* session = m_session.OpenSession();
    const char16_t* name = session ? session->getDeviceCategoryName(categoryId) : nullptr;
    // An empty text stands both for no open session and for a category the session gives no name
    // for.
    if (!name)
        return {};
    // The name is the session's fixed-size field; a full one has no terminator.
    return std::u16string(name, std::find(name, name + kestor::DeviceCategory::NAME_UNITS, u'\0'));
}

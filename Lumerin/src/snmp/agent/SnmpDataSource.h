#pragma once
// The agent's only door to the session's data. The worker thread calls every operation, so an
// implementation serialises against the session's threads and the GUI thread itself.

#include <Kestor/KestorDataSets.h>
#include <Kestor/KestorDevices.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The session's channel summaries; the destructor closes the session's buffer.
class SnmpChannelSummaryFeed {
public:
    virtual ~SnmpChannelSummaryFeed() = default;
    // Replaces records with every summary the session holds now, in the session's order.
    virtual void CopyAll(std::vector<ChannelSummary>& records) = 0;
};

// The session's interferers, the current ones and the history; the destructor closes the
// session's buffer.
class SnmpInterfererFeed {
public:
    virtual ~SnmpInterfererFeed() = default;
    // Replaces records with every interferer the session holds now, in the session's order.
    virtual void CopyAll(std::vector<Interferer>& records) = 0;
};

// The session's BSSes; the destructor closes the session's buffer.
class SnmpBssFeed {
public:
    virtual ~SnmpBssFeed() = default;
    // Replaces records with every BSS the session holds now, in the session's order.
    virtual void CopyAll(std::vector<Bss>& records) = 0;
};

// What the traps need of a classifier record.
struct SnmpClassifierInfo {
    std::u16string category;
    bool displayNetwork = false;
    bool showModulation = false;
};

class SnmpDataSource {
public:
    virtual ~SnmpDataSource() = default;

    // Null when the session refuses the buffer (no session, no monitored bands).
    virtual std::unique_ptr<SnmpChannelSummaryFeed> OpenChannelSummaries() = 0;
    virtual std::unique_ptr<SnmpInterfererFeed> OpenInterferers() = 0;
    // The session's start time, seconds since 1970.
    virtual std::uint32_t GetStartTime() = 0;
    // The channel with this runtime id is monitored. Answered from a copy of the monitored ids,
    // as the band and channel definitions belong to the GUI thread.
    virtual bool IsMonitoredChannel(std::uint32_t runtimeId) = 0;

    // Used by the traps only; the agent's tables never ask, hence the defaults.
    // False while no session is open.
    virtual bool IsSessionOpen() { return true; }
    virtual std::unique_ptr<SnmpBssFeed> OpenBss() { return nullptr; }
    // Nothing for an unknown classifier id.
    virtual std::optional<SnmpClassifierInfo> GetClassifier(int /*classifierId*/) { return std::nullopt; }
    // Empty for an unknown category id.
    virtual std::u16string GetDeviceCategoryName(int /*categoryId*/) { return {}; }
};

#pragma once
// The agent's only door to the session's data. The worker thread calls every operation, so an
// implementation serialises against the session's threads and the GUI thread itself.

#include <Kestor/KestorDataSets.h>
#include <Kestor/KestorDevices.h>

#include <cstdint>
#include <memory>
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
};

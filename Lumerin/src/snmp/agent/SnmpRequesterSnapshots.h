#pragma once
// One requester's snapshots: at most one per group, kept for the groups its last answered
// request read. A walk that runs on from one table into the next reads both in one request;
// a request about another group alone drops the snapshot of the first, so that a manager who
// moves on to another group comes back to fresh rows. A snapshot serves for a few seconds from
// when it was taken, so that a manager polling on one socket still reads current values; a walk
// that outlasts it goes on from its next object in a fresh one.

#include "agent/BSnmpBuffer.h"
#include "agent/SnmpMibGroups.h"

#include <array>
#include <chrono>
#include <memory>

class SnmpDataSource;
class SnmpTraceLimiter;

class SnmpRequesterSnapshots {
public:
    using Clock = BSnmpBuffer::Clock;

    // The oldest snapshot a request reads.
    static constexpr std::chrono::seconds kMaxAge{5};

    explicit SnmpRequesterSnapshots(Clock::time_point now) : m_lastUse(now) {}

    // Before each request at now: nothing read yet, and the snapshots taken kMaxAge or more
    // before it dropped.
    void BeginRequest(Clock::time_point now);
    // The group's snapshot (slot of SnmpMibGroups()), made when missing, as read by this request.
    BSnmpBuffer& Use(std::size_t slot, SnmpDataSource& source, SnmpTraceLimiter& traces);
    // True when this request has read the group's snapshot.
    bool WasRead(std::size_t slot) const { return m_read[slot]; }
    // After a request: the snapshots it did not read are dropped.
    void KeepOnlyRead();
    // Before a request about one group alone: the other groups' snapshots are dropped first.
    void KeepOnly(std::size_t slot);
    void Drop(std::size_t slot) { m_buffers[slot].reset(); }

    const BSnmpBuffer* Find(std::size_t slot) const { return m_buffers[slot].get(); }

    Clock::time_point GetLastUse() const { return m_lastUse; }
    void SetLastUse(Clock::time_point when) { m_lastUse = when; }

private:
    std::array<std::unique_ptr<BSnmpBuffer>, snmp_mib::kGroupCount> m_buffers;
    // When each snapshot was made; it takes its rows in the request that made it.
    std::array<Clock::time_point, snmp_mib::kGroupCount> m_made{};
    std::array<bool, snmp_mib::kGroupCount> m_read{};
    Clock::time_point m_now;
    Clock::time_point m_lastUse;
};

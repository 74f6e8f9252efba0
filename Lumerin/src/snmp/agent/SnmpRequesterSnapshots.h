#pragma once
// One requester's snapshots: at most one per group, kept for the groups its last answered
// request read. A walk that runs on from one table into the next reads both in one request;
// a request about another group alone drops the snapshot of the first, so that a manager who
// moves on to another group comes back to fresh rows.

#include "agent/BSnmpBuffer.h"
#include "agent/SnmpMibGroups.h"

#include <array>
#include <memory>

class SnmpDataSource;
class SnmpTraceLimiter;

class SnmpRequesterSnapshots {
public:
    using Clock = BSnmpBuffer::Clock;

    explicit SnmpRequesterSnapshots(Clock::time_point now) : m_lastUse(now) {}

    // Before each request: nothing read yet.
    void BeginRequest() { m_read = {}; }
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
    std::array<bool, snmp_mib::kGroupCount> m_read{};
    Clock::time_point m_lastUse;
};

/*
 * Makes a requester's snapshots on demand, ages them and drops those no longer wanted;
 * BeginRequest must run before Use, which stamps a new snapshot with the time set there.
 */
#include "agent/SnmpRequesterSnapshots.h"

void SnmpRequesterSnapshots::BeginRequest(Clock::time_point now)
{
    m_read = {};
    m_now = now;
    for (std::size_t slot = 0; slot < snmp_mib::kGroupCount; ++slot) {
        // Age counts from the making, not from the last read, so steady polling cannot keep old
        // rows: a snapshot made at 0 s goes at 5 s.
        if (m_buffers[slot] && now - m_made[slot] >= kMaxAge)
            m_buffers[slot].reset();
    }
}

BSnmpBuffer& SnmpRequesterSnapshots::Use(std::size_t slot, SnmpDataSource& source, SnmpTraceLimiter& traces)
{
    std::unique_ptr<BSnmpBuffer>& buffer = m_buffers[slot];
    if (!buffer) {
        buffer = SnmpMibGroups()[slot].create(source, traces);
        m_made[slot] = m_now;
    }
    m_read[slot] = true;
    return *buffer;
}

void SnmpRequesterSnapshots::KeepOnlyRead()
{
    for (std::size_t slot = 0; slot < snmp_mib::kGroupCount; ++slot) {
        if (!m_read[slot])
            m_buffers[slot].reset();
    }
}

void SnmpRequesterSnapshots::KeepOnly(std::size_t slot)
{
    for (std::size_t other = 0; other < snmp_mib::kGroupCount; ++other) {
        if (other != slot)
            m_buffers[other].reset();
    }
}

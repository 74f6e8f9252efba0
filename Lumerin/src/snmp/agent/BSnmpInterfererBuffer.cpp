/*
 * Serves the active interferers as table rows from a private copy of the session's list. Refresh
 * fills the copy through the feed and then collects pointers to the active records, and those
 * pointers define the row numbers. The getters are reached through Answer, which has already
 * checked the row. Row numbers belong to one snapshot: after a refresh the same number may mean
 * another device.
 */
#include "agent/BSnmpInterfererBuffer.h"

#include "agent/SnmpMibGroups.h"

#include <array>

namespace {

using namespace snmp_tag;

// The downcast relies on this getter being listed only in the interferer table. A negative id
// would wrap, -1 going out as 4294967295.
void GetDeviceId(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    const Interferer& record = static_cast<const BSnmpInterfererBuffer&>(group).Row(row);
    binding.SetUnsigned32(GAUGE32, static_cast<std::uint32_t>(record.uniqueId()));
}

// The other columns have declared types but no values yet.
void GetNothing(SnmpVarBind& binding, std::size_t, const BSnmpBuffer&) { binding.SetNullValue(); }

// Some columns have one arc more than the rest. Prepare tries a whole name before cutting it, so a
// bare "1.3.6.1.4.1.49307.1.4.1.1.19.2" is a column, not row 2 of "1.3.6.1.4.1.49307.1.4.1.1.19",
// which is not listed.
constexpr std::array<SnmpColumn, 34> kInterfererColumns = {{
    {"1.3.6.1.4.1.49307.1.4.1.1.1", GAUGE32, &GetDeviceId},
    {"1.3.6.1.4.1.49307.1.4.1.1.2", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.3", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.4", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.5", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.6", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.7", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.8", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.9", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.10", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.11", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.12", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.13", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.14", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.15", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.16", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.17", GAUGE32, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.18", GAUGE32, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.19.1", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.19.2", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.19.3", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.19.4", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.20.1", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.20.2", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.20.3", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.20.4", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.21.1", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.21.2", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.21.3", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.21.4", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.22.1", OCTET_STRING, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.22.2", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.22.3", INTEGER, &GetNothing},
    {"1.3.6.1.4.1.49307.1.4.1.1.22.4", INTEGER, &GetNothing},
}};

}  // namespace

BSnmpInterfererBuffer::BSnmpInterfererBuffer(SnmpDataSource& source, SnmpTraceLimiter& traces) : m_traces(traces)
{
    m_traces.Trace("BSnmpInterfererBuffer Creation.\n");
    // The source is needed only for this call and is not kept; the feed it returns may be null.
    m_feed = source.OpenInterferers();
}

BSnmpInterfererBuffer::~BSnmpInterfererBuffer()
{
    // Released before the trace, so the session's buffer is closed by the time the message is
    // written.
    m_feed.reset();
    m_traces.Trace("BSnmpInterfererBuffer Released.\n");
}

std::string_view BSnmpInterfererBuffer::GetPrefix() const { return snmp_mib::kInterfererTable; }

std::span<const SnmpColumn> BSnmpInterfererBuffer::Columns() { return kInterfererColumns; }

std::span<const SnmpColumn> BSnmpInterfererBuffer::GetColumnTable() const { return kInterfererColumns; }

void BSnmpInterfererBuffer::Refresh()
{
    // A refused feed leaves no rows, and a table request is then answered with endOfMibView.
    if (!m_feed)
        return;
    m_rows.clear();
    m_feed->CopyAll(m_records);
    // Counts inactive records too: a list of only inactive ones is held data with zero rows.
    m_hasRecords = !m_records.empty();
    for (const Interferer& record : m_records) {
        // With records active, inactive, active, row 1 is the third record. The pointer stays
        // valid until the next Refresh.
        if (record.active != 0)
            m_rows.push_back(&record);
    }
}

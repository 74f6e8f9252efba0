/*
 * Serves channel summaries as table rows, working on a private copy. Refresh copies the records
 * from the feed, then keeps pointers to those whose channel the source reports as monitored. A row
 * number indexes that filtered list, and each column's getter turns one field of the row into an
 * SNMP value or NULL. The pointers refer into the copied records, so the two vectors must change
 * together.
 */
#include "agent/BSnmpChannelBuffer.h"

#include "agent/SnmpColumnValues.h"
#include "agent/SnmpMibGroups.h"

#include <array>

namespace {

// The summary's floor of interference power is -93 dBm: below -92 there is nothing to report.
constexpr float kLowestInterferencePower = -92.0f;

// The cast is unchecked: it holds because Answer passes its own buffer to getters taken from that
// buffer's column table.
const ChannelSummary& RowOf(std::size_t row, const BSnmpBuffer& group)
{
    return static_cast<const BSnmpChannelBuffer&>(group).Row(row);
}

void SetIntegerOrNull(SnmpVarBind& binding, std::int32_t value, bool isNull)
{
    if (isNull)
        binding.SetNullValue();
    else
        binding.SetInteger(value);
}

void GetChannel(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    binding.SetUnsigned32(snmp_tag::GAUGE32, static_cast<std::uint32_t>(RowOf(row, group).channelNumber));
}

void GetFrequencyMHz(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    // 2412000000 Hz becomes 2412; anything under 1 MHz, zero included, becomes NULL.
    const std::int32_t mhz = TruncateToInt32(static_cast<double>(RowOf(row, group).centerFrequencyHz) / 1000000.0);
    SetIntegerOrNull(binding, mhz, mhz < 1);
}

void GetHasBss(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    // SNMP truth values are 1 for true and 2 for false, not 1 and 0.
    binding.SetInteger(RowOf(row, group).wifiPresent != 0 ? 1 : 2);
}

void GetTotalDutyCycle(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    const std::int32_t percent = RowOf(row, group).measuredDutyCycle;
    SetIntegerOrNull(binding, percent, percent < 1);
}

void GetTrustedBssMaxPower(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    // The test follows truncation, so -0.6 becomes 0 and is answered as NULL, while -57.8 gives
    // -57.
    const std::int32_t dbm = TruncateToInt32(RowOf(row, group).inNetworkApPower);
    SetIntegerOrNull(binding, dbm, dbm == 0);
}

void GetInterfererMaxPower(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    const float dbm = RowOf(row, group).maxInterferencePower;
    // The float is compared before truncation, as -92.5 would otherwise pass as -92. The negated
    // test also turns not-a-number into NULL.
    SetIntegerOrNull(binding, TruncateToInt32(dbm), !(dbm >= kLowestInterferencePower));
}

void GetSnr(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    const ChannelSummary& summary = RowOf(row, group);
    // The margin is reported only when at least one in-network access point was counted.
    SetIntegerOrNull(binding, TruncateToInt32(summary.signalMargin), summary.inNetworkApCount < 1);
}

// The field is a template argument, so each count column gets a plain function that fits
// SnmpColumnGetter.
template <int ChannelSummary::*Count>
void GetCount(SnmpVarBind& binding, std::size_t row, const BSnmpBuffer& group)
{
    binding.SetInteger(RowOf(row, group).*Count);
}

// Keep the OIDs distinct: the index in Prepare ignores a second column with the same text.
constexpr std::array<SnmpColumn, 13> kChannelColumns = {{
    {"1.3.6.1.4.1.49307.1.3.1.1.1", snmp_tag::GAUGE32, &GetChannel},
    {"1.3.6.1.4.1.49307.1.3.1.1.2", snmp_tag::INTEGER, &GetFrequencyMHz},
    {"1.3.6.1.4.1.49307.1.3.1.1.3", snmp_tag::INTEGER, &GetHasBss},
    {"1.3.6.1.4.1.49307.1.3.1.1.4", snmp_tag::INTEGER, &GetTotalDutyCycle},
    {"1.3.6.1.4.1.49307.1.3.1.1.5", snmp_tag::INTEGER, &GetTrustedBssMaxPower},
    {"1.3.6.1.4.1.49307.1.3.1.1.6", snmp_tag::INTEGER, &GetInterfererMaxPower},
    {"1.3.6.1.4.1.49307.1.3.1.1.7", snmp_tag::INTEGER, &GetSnr},
    {"1.3.6.1.4.1.49307.1.3.1.1.8", snmp_tag::INTEGER, &GetCount<&ChannelSummary::inNetworkApCount>},
    {"1.3.6.1.4.1.49307.1.3.1.1.9", snmp_tag::INTEGER, &GetCount<&ChannelSummary::knownApCount>},
    {"1.3.6.1.4.1.49307.1.3.1.1.10", snmp_tag::INTEGER, &GetCount<&ChannelSummary::otherApCount>},
    {"1.3.6.1.4.1.49307.1.3.1.1.11", snmp_tag::INTEGER, &GetCount<&ChannelSummary::interfererCount>},
    {"1.3.6.1.4.1.49307.1.3.1.1.12", snmp_tag::INTEGER, &GetCount<&ChannelSummary::adHocBssCount>},
    {"1.3.6.1.4.1.49307.1.3.1.1.13", snmp_tag::INTEGER, &GetCount<&ChannelSummary::overlappingBssCount>},
}};

}  // namespace

BSnmpChannelBuffer::BSnmpChannelBuffer(SnmpDataSource& source, SnmpTraceLimiter& traces)
    : m_source(source), m_traces(traces)
{
    m_traces.Trace("BSnmpChannelBuffer Creation.\n");
    m_feed = m_source.OpenChannelSummaries();
}

BSnmpChannelBuffer::~BSnmpChannelBuffer()
{
    m_feed.reset();
    m_traces.Trace("BSnmpChannelBuffer Released.\n");
}

std::string_view BSnmpChannelBuffer::GetPrefix() const { return snmp_mib::kChannelTable; }

std::span<const SnmpColumn> BSnmpChannelBuffer::Columns() { return kChannelColumns; }

std::span<const SnmpColumn> BSnmpChannelBuffer::GetColumnTable() const { return kChannelColumns; }

void BSnmpChannelBuffer::Refresh()
{
    // Without a feed the table stays empty and HasData stays false, so later requests come here
    // again to no effect.
    if (!m_feed)
        return;
    // The pointers go first, since CopyAll may move or replace the records they refer to.
    m_rows.clear();
    m_feed->CopyAll(m_records);
    // Taken before the filter, so a snapshot with no monitored channel still counts as held.
    m_hasRecords = !m_records.empty();
    for (const ChannelSummary& summary : m_records) {
        // If channels 1, 6 and 11 are copied and 6 is not monitored, rows 0 and 1 are channels 1
        // and 11.
        if (m_source.IsMonitoredChannel(static_cast<std::uint32_t>(summary.channelNumber)))
            m_rows.push_back(&summary);
    }
}

/*
 * Publishes the session's start time as a single scalar, with its one-entry column table.
 */
#include "agent/BSnmpSessionBuffer.h"

#include "agent/SnmpDataSource.h"
#include "agent/SnmpMibGroups.h"

#include <array>

namespace {

// The row is ignored because Answer lets only row 0 through; the source is asked anew for each
// answer, so no refresh is needed.
void GetStartTime(SnmpVarBind& binding, std::size_t, const BSnmpBuffer& group)
{
    binding.SetUnsigned32(snmp_tag::GAUGE32, static_cast<const BSnmpSessionBuffer&>(group).GetSource().GetStartTime());
}

constexpr std::array<SnmpColumn, 1> kSessionColumns = {{
    {"1.3.6.1.4.1.49307.1.2.1", snmp_tag::GAUGE32, &GetStartTime},
}};

}  // namespace

std::string_view BSnmpSessionBuffer::GetPrefix() const { return snmp_mib::kSessionGroup; }

std::span<const SnmpColumn> BSnmpSessionBuffer::Columns() { return kSessionColumns; }

std::span<const SnmpColumn> BSnmpSessionBuffer::GetColumnTable() const { return kSessionColumns; }

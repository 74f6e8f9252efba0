/*
 * Lists the object groups and finds the one a name belongs to by its OID prefix.
 */
#include "agent/SnmpMibGroups.h"

#include "agent/BSnmpChannelBuffer.h"
#include "agent/BSnmpInterfererBuffer.h"
#include "agent/BSnmpSessionBuffer.h"

#include <array>

namespace {

// Gives the group constructors one common signature, so the table can hold them as plain function
// pointers.
template <typename Group>
std::unique_ptr<BSnmpBuffer> Make(SnmpDataSource& source, SnmpTraceLimiter& traces)
{
    return std::make_unique<Group>(source, traces);
}

// No prefix lies below another, so at most one group can match a name.
constexpr std::array<SnmpMibGroup, snmp_mib::kGroupCount> kGroups = {{
    {snmp_mib::kChannelTable, true, &BSnmpChannelBuffer::Columns, &Make<BSnmpChannelBuffer>},
    {snmp_mib::kInterfererTable, true, &BSnmpInterfererBuffer::Columns, &Make<BSnmpInterfererBuffer>},
    {snmp_mib::kSessionGroup, false, &BSnmpSessionBuffer::Columns, &Make<BSnmpSessionBuffer>},
}};

}  // namespace

std::span<const SnmpMibGroup> SnmpMibGroups() { return kGroups; }

bool IsUnderPrefix(std::string_view name, std::string_view prefix)
{
    // The dot stops "1.3.6.1.4.1.49307.1.20" from matching prefix "1.3.6.1.4.1.49307.1.2"; the
    // size test keeps the index in range and excludes the bare prefix.
    return name.size() > prefix.size() && name.starts_with(prefix) && name[prefix.size()] == '.';
}

const SnmpMibGroup* FindMibGroup(std::string_view name)
{
    for (const SnmpMibGroup& group : kGroups) {
        if (IsUnderPrefix(name, group.prefix))
            return &group;
    }
    return nullptr;
}

#pragma once
// The agent's object groups under the console's enterprise sub-tree, and the table that finds
// a binding's group by its name.

#include "agent/BSnmpBuffer.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

class SnmpDataSource;
class SnmpTraceLimiter;

namespace snmp_mib {
// The traps own 1.1 below the root; the agent answers 1.2 to 1.4.
inline constexpr std::string_view kRoot = "1.3.6.1.4.1.49307.1";
inline constexpr std::string_view kSessionGroup = "1.3.6.1.4.1.49307.1.2";
inline constexpr std::string_view kChannelTable = "1.3.6.1.4.1.49307.1.3.1";
inline constexpr std::string_view kInterfererTable = "1.3.6.1.4.1.49307.1.4.1";
inline constexpr std::size_t kGroupCount = 3;
}  // namespace snmp_mib

struct SnmpMibGroup {
    std::string_view prefix;
    // False for the session group, whose object carries no instance suffix.
    bool isTable;
    // The group's columns in the order of their names.
    std::span<const SnmpColumn> (*columns)();
    // A requester's snapshot of the group; its creation and release are traced through traces.
    std::unique_ptr<BSnmpBuffer> (*create)(SnmpDataSource& source, SnmpTraceLimiter& traces);
};

// Searched in order: channel table, interferer table, session group.
std::span<const SnmpMibGroup> SnmpMibGroups();

// True when name lies below prefix: it begins with the prefix text followed by ".".
bool IsUnderPrefix(std::string_view name, std::string_view prefix);
// The first group the name lies below, or null.
const SnmpMibGroup* FindMibGroup(std::string_view name);

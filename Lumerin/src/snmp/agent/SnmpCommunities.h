#pragma once
// The community strings of the agent and the traps: registry values of the console (never
// traced, never shown, kept out of LocalSettings.xml, which every recording embeds).

#include <string>

namespace regvalue {
inline constexpr char kSnmpReadCommunity[] = "SNMPReadCommunity";
inline constexpr char kSnmpWriteCommunity[] = "SNMPWriteCommunity";
inline constexpr char kSnmpTrapCommunity[] = "SNMPTrapCommunity";
}  // namespace regvalue

inline constexpr char kDefaultSnmpCommunity[] = "tesvor";

struct SnmpCommunities {
    std::string read = kDefaultSnmpCommunity;
    std::string write = kDefaultSnmpCommunity;
};

// The named registry value as UTF-8 bytes; the default when it is missing or empty.
std::string ReadSnmpCommunity(const char* valueName);
// The read and write communities of the agent.
SnmpCommunities ReadSnmpCommunities();

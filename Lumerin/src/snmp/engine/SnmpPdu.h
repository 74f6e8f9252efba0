#pragma once
// One SNMP message: the version and community around one PDU and its variable bindings.

#include "engine/SnmpTypes.h"
#include "engine/SnmpVarBind.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SnmpPdu {
    // Set in flags after a failed decode.
    static constexpr std::uint8_t DECODE_FAILED = 0x80;

    std::int32_t version = SNMP_VERSION_2C;
    std::string community;
    std::uint8_t pduType = snmp_tag::GET_REQUEST;
    std::int32_t requestId = 0;    // in a 0xA4 Trap: the time-stamp
    std::int32_t errorStatus = 0;  // in a 0xA5: non-repeaters; in a 0xA4: generic-trap
    std::int32_t errorIndex = 0;   // in a 0xA5: max-repetitions; in a 0xA4: specific-trap
    std::vector<SnmpVarBind> varBinds;
    std::string enterprise;        // 0xA4 only: OID text
    SnmpIpAddress agentAddress{};  // 0xA4 only
    std::uint8_t flags = 0;

    // Appends the binding, after emptying the list when clearFirst is set.
    void AddVarBind(const SnmpVarBind& binding, bool clearFirst = false);
    // Throws InvalidArgument for an index outside the list.
    SnmpVarBind& VarBind(std::size_t index);
    const SnmpVarBind& VarBind(std::size_t index) const;

    bool operator==(const SnmpPdu&) const = default;
};

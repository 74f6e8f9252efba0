/*
 * Turns the engine's failure values into exceptions and fixed texts; callers raise them through
 * ThrowSnmp and tell them apart by value, not by text.
 */
#include "engine/SnmpTypes.h"

// Returns string literals, so it allocates nothing, even for OutOfMemory, and the pointer outlives
// the exception.
const char* SnmpException::what() const noexcept {
    switch (value_) {
    case SnmpExceptions::InvalidArgument: return "SNMP: invalid argument";
    case SnmpExceptions::MalformedData: return "SNMP: malformed message or OID";
    case SnmpExceptions::WrongType: return "SNMP: binding has another type";
    case SnmpExceptions::BufferExhausted: return "SNMP: encoding buffer exhausted";
    case SnmpExceptions::NoResources: return "SNMP: thread or descriptor could not be created";
    case SnmpExceptions::OutOfMemory: return "SNMP: out of memory";
    case SnmpExceptions::AlreadyStarted: return "SNMP: transport already started";
    case SnmpExceptions::HostLookupFailed: return "SNMP: local host address not found";
    case SnmpExceptions::NotStarted: return "SNMP: transport not started";
    case SnmpExceptions::WaitFailed: return "SNMP: waiting for a lock failed";
    }
    // Reached for a number cast to the enum that matches no enumerator.
    return "SNMP: error";
}

void ThrowSnmp(SnmpExceptions value) { throw SnmpException(value); }

#pragma once
// The ASN.1 tags the SNMP engine speaks, the PDU tags, and the one exception type that carries
// every engine failure to the agent and the trap generator (it never leaves the SNMP code).

#include <array>
#include <cstdint>
#include <exception>

namespace snmp_tag {
// Value tags; the tag byte is also the type of a variable binding.
constexpr std::uint8_t INTEGER = 0x02;
constexpr std::uint8_t BIT_STRING = 0x03;
constexpr std::uint8_t OCTET_STRING = 0x04;
constexpr std::uint8_t NULL_VALUE = 0x05;
constexpr std::uint8_t OBJECT_IDENTIFIER = 0x06;
constexpr std::uint8_t SEQUENCE = 0x30;
constexpr std::uint8_t IP_ADDRESS = 0x40;
constexpr std::uint8_t COUNTER32 = 0x41;
constexpr std::uint8_t GAUGE32 = 0x42;
constexpr std::uint8_t TIME_TICKS = 0x43;
constexpr std::uint8_t OPAQUE = 0x44;
constexpr std::uint8_t NSAP_ADDRESS = 0x45;
constexpr std::uint8_t COUNTER64 = 0x46;
constexpr std::uint8_t UINTEGER32 = 0x47;
constexpr std::uint8_t NO_SUCH_OBJECT = 0x80;
constexpr std::uint8_t NO_SUCH_INSTANCE = 0x81;
constexpr std::uint8_t END_OF_MIB_VIEW = 0x82;

// PDU tags.
constexpr std::uint8_t GET_REQUEST = 0xA0;
constexpr std::uint8_t GET_NEXT_REQUEST = 0xA1;
constexpr std::uint8_t RESPONSE = 0xA2;
constexpr std::uint8_t SET_REQUEST = 0xA3;
constexpr std::uint8_t TRAP_V1 = 0xA4;
constexpr std::uint8_t GET_BULK_REQUEST = 0xA5;
constexpr std::uint8_t INFORM_REQUEST = 0xA6;
constexpr std::uint8_t TRAP_V2 = 0xA7;
constexpr std::uint8_t REPORT = 0xA8;

constexpr bool isPdu(std::uint8_t tag) { return tag >= GET_REQUEST && tag <= REPORT; }
constexpr bool isUnsigned32(std::uint8_t tag) {
    return tag == COUNTER32 || tag == GAUGE32 || tag == TIME_TICKS || tag == UINTEGER32;
}
constexpr bool isInteger(std::uint8_t tag) { return tag == INTEGER || isUnsigned32(tag) || tag == COUNTER64; }
constexpr bool isOctetValue(std::uint8_t tag) { return tag == OCTET_STRING || tag == OPAQUE || tag == NSAP_ADDRESS; }
constexpr bool isNullLike(std::uint8_t tag) {
    return tag == NULL_VALUE || tag == NO_SUCH_OBJECT || tag == NO_SUCH_INSTANCE || tag == END_OF_MIB_VIEW;
}
}  // namespace snmp_tag

// The SNMP version number that stands for SNMPv2c on the wire.
constexpr std::int32_t SNMP_VERSION_2C = 1;

// An IPv4 address as its four octets in network order.
using SnmpIpAddress = std::array<std::uint8_t, 4>;

enum class SnmpExceptions : int {
    InvalidArgument = 1,    // null or over-long buffer, nothing to send, unknown local port, bad text, bad index
    MalformedData = 2,      // malformed BER, unsupported tag, invalid OID text
    WrongType = 4,          // a typed accessor used on a binding of another type
    BufferExhausted = 8,    // the encoder's work buffer ran out
    NoResources = 9,        // a thread or wake descriptor could not be created
    OutOfMemory = 12,
    AlreadyStarted = 23,    // a socket bound after the receive thread started
    HostLookupFailed = 25,  // the local host name or address could not be found
    NotStarted = 34,        // send or receive before the receive thread started
    WaitFailed = 35,        // waiting for a lock failed
};

class SnmpException : public std::exception {
public:
    explicit SnmpException(SnmpExceptions value) : value_(value) {}
    SnmpExceptions value() const noexcept { return value_; }
    int code() const noexcept { return static_cast<int>(value_); }
    const char* what() const noexcept override;

private:
    SnmpExceptions value_;
};

[[noreturn]] void ThrowSnmp(SnmpExceptions value);

#pragma once
// SNMP messages to BER bytes and back.

#include "engine/SnmpPdu.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The encoder's work buffer: a message larger than this throws BufferExhausted.
constexpr std::size_t SNMP_ENCODE_BUFFER_SIZE = 131072;
// The largest input the decoder accepts (InvalidArgument above it).
constexpr std::size_t SNMP_MAX_MESSAGE_SIZE = 65536;

// Exactly the message's bytes. Throws MalformedData (unknown value or PDU type, invalid OID
// text), BufferExhausted, InvalidArgument (an item longer than 65535 octets), OutOfMemory.
std::vector<std::uint8_t> EncodeMessage(const SnmpPdu& message);

// Replaces the message's contents. Throws InvalidArgument for null input or more than 65536
// bytes, MalformedData for anything that is not one well-formed message; after a failure the
// message's flags are SnmpPdu::DECODE_FAILED and its binding list holds what was read.
void DecodeMessage(const std::uint8_t* bytes, std::size_t count, SnmpPdu& message);

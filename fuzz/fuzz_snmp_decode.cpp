// Arbitrary bytes into the SNMP message decoder. A message that decodes must encode again and
// decode to an equal message; anything else must be refused with the engine's own exception.

#include "engine/SnmpCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so a read past the input is caught.
    const std::vector<std::uint8_t> input(data, data + size);
    SnmpPdu message;
    try {
        DecodeMessage(input.data(), input.size(), message);
    } catch (const SnmpException&) {
        if (message.flags != SnmpPdu::DECODE_FAILED)
            std::abort();
        return 0;
    }
    std::vector<std::uint8_t> again;
    try {
        again = EncodeMessage(message);
    } catch (const SnmpException& e) {
        // Only a message too long for two length octets may fail to encode again.
        if (e.value() != SnmpExceptions::InvalidArgument)
            std::abort();
        return 0;
    }
    SnmpPdu back;
    DecodeMessage(again.data(), again.size(), back);  // must not throw
    if (!(back == message))
        std::abort();
    return 0;
}

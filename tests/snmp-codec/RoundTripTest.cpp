// Decoding an encoding gives back an equal message, for every PDU type and every value type.

#include "SnmpTestSupport.h"

#include "engine/SnmpCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace snmp_test;

// Sends PDUs through the encoder and back through the decoder and compares what comes out with
// what went in. everyValue builds one list of bindings that covers the value types with their edge
// values, and the first test puts that whole list under each PDU type in turn. The second test
// also compares a message without bindings with bytes written by hand, which would show a mistake
// that encoder and decoder make alike.
std::vector<SnmpVarBind> everyValue() {
    std::vector<SnmpVarBind> all;
    auto add = [&](const char* name, auto set) {
        SnmpVarBind b(name);
        set(b);
        all.push_back(b);
    };
    add("1.3.6.1.2.1.1.1.0", [](SnmpVarBind& b) { b.SetInteger(0); });
    add("1.3.6.1.2.1.1.2.0", [](SnmpVarBind& b) { b.SetInteger(INT32_MIN); });
    add("1.3.6.1.2.1.1.3.0", [](SnmpVarBind& b) { b.SetInteger(INT32_MAX); });
    add("1.3.6.1.4.1.49307.1.3.1.1.1", [](SnmpVarBind& b) { b.SetUnsigned32(0x41, 0xFFFFFFFF); });
    add("1.3.6.1.4.1.49307.1.3.1.2.1", [](SnmpVarBind& b) { b.SetUnsigned32(0x42, 0x80); });
    add("1.3.6.1.4.1.49307.1.3.1.3.1", [](SnmpVarBind& b) { b.SetUnsigned32(0x43, 42); });
    add("1.3.6.1.4.1.49307.1.3.1.4.1", [](SnmpVarBind& b) { b.SetUnsigned32(0x47, 0x7FFFFFFF); });
    add("1.3.6.1.4.1.49307.1.3.1.5.1", [](SnmpVarBind& b) { b.SetCounter64(UINT64_MAX); });
    add("1.3.6.1.4.1.49307.1.3.1.6.1", [](SnmpVarBind& b) { b.SetCounter64(0x0123456789ABCDEFull); });
    // The length is given because the value holds a zero octet, at which a plain literal would
    // end.
    add("1.3.6.1.4.1.49307.1.4.1.1.7", [](SnmpVarBind& b) { b.SetOctetString(std::string("a\0b\xFF", 4)); });
    add("1.3.6.1.4.1.49307.1.4.1.2.7", [](SnmpVarBind& b) { b.SetOctetString(""); });
    // 300 octets are past the 127 that a one-octet length can express, so this value needs the
    // long form.
    add("1.3.6.1.4.1.49307.1.4.1.3.7", [](SnmpVarBind& b) { b.SetOctetValue(0x44, std::string(300, '\x01')); });
    add("1.3.6.1.4.1.49307.1.4.1.4.7", [](SnmpVarBind& b) { b.SetOctetValue(0x45, "\x47\x00\x05"); });
    add("1.3.6.1.4.1.49307.1.4.1.5.7", [](SnmpVarBind& b) { b.SetOid("1.3.6.1.4.1.49307.1"); });
    add("1.3.6.1.4.1.49307.1.4.1.6.7", [](SnmpVarBind& b) { b.SetOid("2.100.3"); });
    add("1.3.6.1.4.1.49307.1.4.1.7.7", [](SnmpVarBind& b) { b.SetIpAddress({127, 0, 0, 1}); });
    add("1.3.6.1.4.1.49307.1.4.1.8.7", [](SnmpVarBind& b) { b.SetBitString("\xF0", 4); });
    add("1.3.6.1.4.1.49307.1.4.1.9.7", [](SnmpVarBind& b) { b.SetBitString("", 0); });
    add("1.3.6.1.4.1.49307.1.4.1.10.7", [](SnmpVarBind& b) { b.SetNullValue(0x05); });
    add("1.3.6.1.4.1.49307.1.4.1.11.7", [](SnmpVarBind& b) { b.SetNullValue(0x80); });
    add("1.3.6.1.4.1.49307.1.4.1.12.7", [](SnmpVarBind& b) { b.SetNullValue(0x81); });
    add("1.3.6.1.4.1.49307.1.4.1.13.7", [](SnmpVarBind& b) { b.SetNullValue(0x82); });
    return all;
}

TEST(SnmpRoundTrip, EveryPduTypeWithEveryValueType) {
    const std::vector<SnmpVarBind> values = everyValue();
    for (std::uint8_t type = 0xA0; type <= 0xA8; ++type) {
        SnmpPdu pdu;
        pdu.community = std::string("pub\0lic", 7);
        pdu.pduType = type;
        // The types get different header values, so that negative numbers and the extremes of 32
        // bits pass through the header fields too.
        pdu.requestId = type == 0xA4 ? -5 : 0x7FFFFFFE;
        // In a GetBulkRequest (0xA5) these fields are non-repeaters and max-repetitions, so that
        // type gets small counts. The others get an error status and the lowest 32-bit number as
        // index.
        pdu.errorStatus = type == 0xA5 ? 1 : 6;
        pdu.errorIndex = type == 0xA5 ? 2 : INT32_MIN;
        // Only the Trap-PDU of SNMPv1 (0xA4) has an enterprise and an agent address on the wire,
        // so they are set for that type alone.
        if (type == 0xA4) {
            pdu.enterprise = "1.3.6.1.4.1.49307.1";
            pdu.agentAddress = {192, 168, 7, 9};
        }
        for (const SnmpVarBind& v : values)
            pdu.AddVarBind(v);

        const std::vector<std::uint8_t> bytes = EncodeMessage(pdu);
        SnmpPdu back;
        back.AddVarBind(SnmpVarBind("1.3"));  // replaced by the decode
        DecodeMessage(bytes.data(), bytes.size(), back);
        EXPECT_EQ(back, pdu) << "PDU type " << int(type);
        // Encoding the decoded PDU again compares the two without relying on the PDU's own
        // equality.
        EXPECT_EQ(EncodeMessage(back), bytes) << "PDU type " << int(type);
    }
}

TEST(SnmpRoundTrip, EmptyMessageAndEdgeHeaders) {
    SnmpPdu pdu;
    pdu.version = 0;
    pdu.pduType = 0xA2;
    pdu.requestId = -1;
    const std::vector<std::uint8_t> bytes = EncodeMessage(pdu);
    // The PDU holds three integers of 3 octets and an empty list of 2, which makes 11 (0x0B). With
    // the version (3), the empty community (2) and the PDU's own tag and length (2) the message is
    // 18 (0x12). The request id -1 takes the single octet FF.
    EXPECT_EQ(hex(bytes), "30 12 02 01 00 04 00 A2 0B 02 01 FF 02 01 00 02 01 00 30 00");
    SnmpPdu back;
    DecodeMessage(bytes.data(), bytes.size(), back);
    EXPECT_EQ(back, pdu);
}

}  // namespace

// Known byte vectors of the BER codec: value encodings, OID coding, and what the decoder
// accepts or refuses.

#include "SnmpTestSupport.h"

#include "engine/SnmpCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace snmp_test;

// Holds the codec to bytes written out by hand, in both directions. A value is set on a binding,
// encoded inside a whole message and compared with that message's last bytes, then decoded again.
// The decoder is fed messages put together from the byte builders, and thrownCode turns its
// exception into a number, with 0 for accepted. The other tests fix how decoded values read, what
// a failed decode leaves in the PDU, and which sizes and types each side refuses.
Bytes encodeOne(const SnmpVarBind& value) {
    SnmpPdu pdu;
    SnmpVarBind binding = value;
    binding.SetName("1.3.6.1.2.1.1.3.0");
    pdu.AddVarBind(binding);
    return EncodeMessage(pdu);
}

// The size test has to come first: with a tail longer than the message, the start of the
// comparison would lie before the message's first byte.
bool endsWith(const Bytes& all, const Bytes& tail) {
    return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - static_cast<long>(tail.size()));
}

// One row of the encoding table: set fills an empty binding, and what names the row when a check
// fails.
struct EncodeCase {
    const char* what;
    std::function<void(SnmpVarBind&)> set;
    Bytes valueBytes;  // the encoded value: the message's last bytes
};

// An integer drops leading octets as long as the top bit still tells its sign. So 128 is 00 80,
// because 80 alone would read as -128, and -129 is FF 7F. The unsigned types follow the same rule,
// which costs an extra octet once the top bit is set: the largest Gauge32 takes five octets and a
// Counter64 with bit 63 set takes nine.
TEST(SnmpCodecVectors, ValuesEncodeToTheirShortestForm) {
    const std::string twoHundred(200, 'x');
    // Only integer contents are kept short, not lengths: 200 octets are announced as 82 00 C8,
    // although the form 81 C8 could hold that length.
    Bytes twoHundredEncoded{0x04, 0x82, 0x00, 0xC8};
    twoHundredEncoded.insert(twoHundredEncoded.end(), twoHundred.begin(), twoHundred.end());
    // The first two arcs of an OID share one sub-identifier, 40 * first + second: 2.999 gives 1079
    // = 8 * 128 + 55, written 88 37. The first content octet of a BIT STRING counts the unused
    // bits at its end, so 10 bits in two octets give 16 - 10 = 6.
    const EncodeCase cases[] = {
        {"INTEGER 0", [](SnmpVarBind& b) { b.SetInteger(0); }, {0x02, 0x01, 0x00}},
        {"INTEGER -1", [](SnmpVarBind& b) { b.SetInteger(-1); }, {0x02, 0x01, 0xFF}},
        {"INTEGER 128", [](SnmpVarBind& b) { b.SetInteger(128); }, {0x02, 0x02, 0x00, 0x80}},
        {"INTEGER -129", [](SnmpVarBind& b) { b.SetInteger(-129); }, {0x02, 0x02, 0xFF, 0x7F}},
        {"INTEGER min", [](SnmpVarBind& b) { b.SetInteger(INT32_MIN); }, {0x02, 0x04, 0x80, 0x00, 0x00, 0x00}},
        {"Gauge32 max", [](SnmpVarBind& b) { b.SetUnsigned32(0x42, 0xFFFFFFFF); }, {0x42, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"Gauge32 127", [](SnmpVarBind& b) { b.SetUnsigned32(0x42, 127); }, {0x42, 0x01, 0x7F}},
        {"TimeTicks 0", [](SnmpVarBind& b) { b.SetUnsigned32(0x43, 0); }, {0x43, 0x01, 0x00}},
        {"Counter64 bit 63", [](SnmpVarBind& b) { b.SetCounter64(0x8000000000000001ull); },
         {0x46, 0x09, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0x01}},
        {"Counter64 256", [](SnmpVarBind& b) { b.SetCounter64(256); }, {0x46, 0x02, 0x01, 0x00}},
        {"200-octet string", [&](SnmpVarBind& b) { b.SetOctetString(twoHundred); }, twoHundredEncoded},
        {"OID value", [](SnmpVarBind& b) { b.SetOid("1.3.6.1.2.1.1.3.0"); }, NAME_SYS_UPTIME},
        {"OID with large arcs", [](SnmpVarBind& b) { b.SetOid("2.999.4294967295"); },
         {0x06, 0x07, 0x88, 0x37, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"16-bit BIT STRING", [](SnmpVarBind& b) { b.SetBitString("\xA5\x0F", 16); }, {0x03, 0x03, 0x00, 0xA5, 0x0F}},
        {"10-bit BIT STRING", [](SnmpVarBind& b) { b.SetBitString("\xA5\xC0", 10); }, {0x03, 0x03, 0x06, 0xA5, 0xC0}},
        {"NULL", [](SnmpVarBind& b) { b.SetNullValue(); }, {0x05, 0x00}},
        {"endOfMibView", [](SnmpVarBind& b) { b.SetNullValue(0x82); }, {0x82, 0x00}},
        {"IpAddress", [](SnmpVarBind& b) { b.SetIpAddress({10, 1, 2, 255}); }, {0x40, 0x04, 10, 1, 2, 255}},
    };
    for (const EncodeCase& c : cases) {
        SnmpVarBind binding;
        c.set(binding);
        const Bytes all = encodeOne(binding);
        // The value is the last item of a message with one binding, so comparing the tail checks
        // its tag, length and content without repeating the headers in every row.
        EXPECT_TRUE(endsWith(all, c.valueBytes)) << c.what << ": " << hex(all);
        SnmpPdu back;
        DecodeMessage(all.data(), all.size(), back);
        // This check must stop the test when it fails, because the lines after it index the first
        // binding.
        ASSERT_EQ(back.varBinds.size(), 1u) << c.what;
        EXPECT_EQ(back.varBinds[0].type(), binding.type()) << c.what;
        EXPECT_EQ(back.varBinds[0].number(), binding.number()) << c.what;
        EXPECT_EQ(back.varBinds[0].octets(), binding.octets()) << c.what;
    }
}

// All the nested lengths are checked at once. The binding is 10 octets of name and 2 of NULL
// (0x0C), the list around it 14 (0x0E), the PDU 6 + 3 + 3 + 16 = 28 (0x1C), and the message 3 + 8
// + 30 = 41 (0x29).
TEST(SnmpCodecVectors, WholeGetRequestMatchesTheWire) {
    // What snmpget sends for 1.3.6.1.2.1.1.3.0, request id 0x4E4C304D.
    const Bytes wire = {0x30, 0x29, 0x02, 0x01, 0x01, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c', 0xA0, 0x1C,
                        0x02, 0x04, 0x4E, 0x4C, 0x30, 0x4D, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E,
                        0x30, 0x0C, 0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00, 0x05, 0x00};
    // Version, PDU type and both error fields are left as constructed, so this vector also pins
    // those defaults: version 1, type 0xA0 and two zeros.
    SnmpPdu pdu;
    pdu.community = "public";
    pdu.requestId = 0x4E4C304D;
    SnmpVarBind binding("1.3.6.1.2.1.1.3.0");
    binding.SetNullValue();
    pdu.AddVarBind(binding);
    // Compared as hex text, so a failure prints both messages in a readable form.
    EXPECT_EQ(hex(EncodeMessage(pdu)), hex(wire));
}

// One input and the code DecodeMessage must throw for it. The table uses only 0 and 2, the code
// for malformed content.
struct DecodeCase {
    const char* what;
    Bytes input;
    int expectedCode;  // 0: accepted
};

// Each length is held against the item around it as well as against the input. Tags are treated
// differently by place: the request-id may carry another integer tag such as 0x41 or 0x43, while
// the version may not.
TEST(SnmpCodecVectors, DecoderAcceptsAndRefuses) {
    const Bytes good = oneBinding({0x05, 0x00});
    Bytes trailing = good;
    trailing.push_back(0x00);
    Bytes bigLength = oneBinding({0x04, 0x82, 0xFF, 0xFF});  // runs past the binding and the input

    // The binding list stops one binding short of where the PDU ends.
    const Bytes binding = item(0x30, cat({NAME_SYS_UPTIME, {0x05, 0x00}}));
    const Bytes listEndsEarly = message(0xA0, ZERO_HEADER, cat({item(0x30, binding), binding}));
    // The list claims two bindings' length but the input holds one.
    Bytes listTooLong = message(0xA0, ZERO_HEADER, item(0x30, binding));
    // The octet just before the binding is the list's length. The binding is 14 octets long, so
    // the length goes from 14 to 28, still in the short form, while the lengths further out stay
    // as they were.
    listTooLong[listTooLong.size() - binding.size() - 1] += static_cast<std::uint8_t>(binding.size());

    // A binding whose value claims more octets than the binding has, though the input has them.
    const Bytes pastBinding =
        message(0xA0, ZERO_HEADER,
                item(0x30, cat({item(0x30, cat({NAME_SYS_UPTIME, {0x04, 0x05, 'a'}})), {0x30, 0x02, 0x05, 0x00}})));

    // A first OID octet of 0x77 is 119 = 2 * 40 + 39 and passes, 0x78 alone is refused, yet 81 00
    // gives 128, which is 2.48, and passes. The octets 90 80 80 80 00 make 16 * 2^28 = 2^32, one
    // more than a sub-identifier can hold. Five octets for a 32-bit value, or nine for a
    // Counter64, pass when the first is 00 and are refused when it is 01. In pastBinding the value
    // claims 5 octets, which are 'a' and the four octets of the item after the binding.
    const DecodeCase cases[] = {
        {"plain GetRequest", good, 0},
        {"trailing byte", trailing, 2},
        {"binding list ends early", listEndsEarly, 2},
        {"binding list runs past the input", listTooLong, 2},
        {"value length 0x82 FFFF", bigLength, 2},
        {"value runs past its binding", pastBinding, 2},
        {"version tagged 0x41", message(0xA0, ZERO_HEADER, item(0x30, {}), {0x41, 0x01, 0x01}), 2},
        {"request-id tagged 0x41", message(0xA0, {0x41, 0x01, 0x07, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00}, item(0x30, {})), 0},
        {"request-id of five octets after 00", message(0xA0, {0x43, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00}, item(0x30, {})), 0},
        {"request-id of five octets", message(0xA0, {0x02, 0x05, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00}, item(0x30, {})), 2},
        {"empty integer", message(0xA0, {0x02, 0x00, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00}, item(0x30, {})), 2},
        {"PDU tag 0xA9", message(0xA9, ZERO_HEADER, item(0x30, {})), 2},
        {"length form 0x83", oneBinding({0x04, 0x83, 0x00, 0x00, 0x01, 'a'}), 2},
        {"length form 0x81", oneBinding({0x04, 0x81, 0x01, 'a'}), 0},
        {"length 0x80 reads as 0", oneBinding({0x04, 0x80}), 0},
        {"OID 06 00", oneBinding({0x06, 0x00}), 0},
        {"OID first octet 0x78", oneBinding({0x06, 0x01, 0x78}), 2},
        {"OID first octet 0x77", oneBinding({0x06, 0x01, 0x77}), 0},
        {"OID ends inside a sub-identifier", oneBinding({0x06, 0x02, 0x2B, 0x86}), 2},
        {"OID sub-identifier over 32 bits", oneBinding({0x06, 0x06, 0x2B, 0x90, 0x80, 0x80, 0x80, 0x00}), 2},
        {"OID padded first sub-identifier", oneBinding({0x06, 0x02, 0x80, 0x2B}), 2},
        {"OID padded first sub-identifier of 2.46", oneBinding({0x06, 0x02, 0x80, 0x7E}), 2},
        {"OID first sub-identifier 2.48", oneBinding({0x06, 0x02, 0x81, 0x00}), 0},
        {"Gauge32 of five octets after 00", oneBinding({0x42, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}), 0},
        {"Gauge32 of five octets", oneBinding({0x42, 0x05, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}), 2},
        {"Counter64 of nine octets after 00", oneBinding({0x46, 0x09, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 1}), 0},
        {"Counter64 of nine octets", oneBinding({0x46, 0x09, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 1}), 2},
        {"NULL with content", oneBinding({0x05, 0x01, 0x00}), 2},
        {"NULL with long-form zero length", oneBinding({0x05, 0x81, 0x00}), 2},
        {"IpAddress of 3 octets", oneBinding({0x40, 0x03, 1, 2, 3}), 2},
        {"BIT STRING without unused-bits octet", oneBinding({0x03, 0x00}), 2},
        {"BIT STRING with 8 unused bits", oneBinding({0x03, 0x02, 0x08, 0xFF}), 2},
        {"BIT STRING empty with unused bits", oneBinding({0x03, 0x01, 0x03}), 2},
        {"constructed value", oneBinding({0x30, 0x02, 0x05, 0x00}), 2},
        {"PDU-tagged value", oneBinding({0xA0, 0x00}), 2},
        {"unknown value tag 0x48", oneBinding({0x48, 0x01, 0x00}), 2},
        {"binding without a value", message(0xA0, ZERO_HEADER, item(0x30, item(0x30, NAME_SYS_UPTIME))), 2},
        {"binding with two values", message(0xA0, ZERO_HEADER, item(0x30, item(0x30, cat({NAME_SYS_UPTIME, {0x05, 0x00, 0x05, 0x00}})))), 2},
        {"name tagged 0x04", message(0xA0, ZERO_HEADER, item(0x30, item(0x30, {0x04, 0x00, 0x05, 0x00}))), 2},
        {"tag without length", {0x30}, 2},
    };
    for (const DecodeCase& c : cases) {
        // A new PDU for each row, so the flags checked below come from this decode alone.
        SnmpPdu pdu;
        const Bytes exact = c.input;  // an exact-size copy, so reads past the end are caught
        const int code = thrownCode([&] { DecodeMessage(exact.data(), exact.size(), pdu); });
        EXPECT_EQ(code, c.expectedCode) << c.what << ": " << hex(c.input);
        // The flag has to agree with the exception, so that a caller who caught it can still tell
        // from the PDU that its contents are incomplete.
        EXPECT_EQ(pdu.flags, c.expectedCode == 0 ? 0 : SnmpPdu::DECODE_FAILED) << c.what;
    }
}

TEST(SnmpCodecVectors, DecodedValuesKeepTheirMeaning) {
    SnmpPdu pdu;
    // The reference points into pdu, whose bindings the next decode replaces, so each result must
    // be used before decodeValue is called again.
    auto decodeValue = [&](const Bytes& value) -> const SnmpVarBind& {
        const Bytes bytes = oneBinding(value);
        DecodeMessage(bytes.data(), bytes.size(), pdu);
        return pdu.VarBind(0);
    };
    // An OID without content has no sub-identifier to split into two arcs, and reads as 0.0.
    EXPECT_EQ(decodeValue({0x06, 0x00}).AsText(), "0.0");
    EXPECT_EQ(decodeValue({0x06, 0x02, 0x88, 0x37}).AsText(), "2.999");
    EXPECT_EQ(decodeValue({0x02, 0x01, 0x80}).AsInteger(), -128);
    EXPECT_EQ(decodeValue({0x02, 0x05, 0x00, 0x80, 0x00, 0x00, 0x00}).AsInteger(), INT32_MIN);  // low 32 bits
    EXPECT_EQ(decodeValue({0x41, 0x01, 0xFF}).AsUnsigned32(), 255u);  // unsigned types never sign-extend
    EXPECT_EQ(decodeValue({0x46, 0x09, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).AsCounter64(), UINT64_MAX);
    const SnmpVarBind& bits = decodeValue({0x03, 0x03, 0x04, 0xAB, 0xC0});
    // Of the three content octets the first says that 4 bits are unused, which leaves 2 * 8 - 4 =
    // 12. For a BIT STRING number() is the count of bits, and octets() leaves out the unused-bits
    // octet.
    EXPECT_EQ(bits.number(), 12u);
    EXPECT_EQ(bits.octets(), "\xAB\xC0");
    EXPECT_EQ(decodeValue({0x40, 0x04, 192, 168, 0, 1}).AsIpAddress(), (SnmpIpAddress{192, 168, 0, 1}));

    const Bytes requestIdAsCounter = message(0xA0, {0x41, 0x01, 0x07, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00}, item(0x30, {}));
    DecodeMessage(requestIdAsCounter.data(), requestIdAsCounter.size(), pdu);
    EXPECT_EQ(pdu.requestId, 7);
    EXPECT_TRUE(pdu.varBinds.empty());
}

// The third of four bindings is malformed. The two before it stay in the PDU, the malformed one is
// not added, and the sound one after it is not read.
TEST(SnmpCodecVectors, FailedDecodeKeepsTheBindingsReadSoFar) {
    const Bytes good = item(0x30, cat({NAME_SYS_UPTIME, {0x02, 0x01, 0x05}}));
    const Bytes bad = item(0x30, cat({NAME_SYS_UPTIME, {0x05, 0x01, 0x00}}));
    const Bytes bytes = message(0xA0, ZERO_HEADER, item(0x30, cat({good, good, bad, good})));
    SnmpPdu pdu;
    // A binding from before the decode has to go even when the decode fails; if it stayed, the
    // count below would be 3.
    pdu.AddVarBind(SnmpVarBind("1.3.6"));
    EXPECT_EQ(thrownCode([&] { DecodeMessage(bytes.data(), bytes.size(), pdu); }), 2);
    EXPECT_EQ(pdu.flags, SnmpPdu::DECODE_FAILED);
    ASSERT_EQ(pdu.varBinds.size(), 2u);
    EXPECT_EQ(pdu.varBinds[1].AsInteger(), 5);
}

// Code 1 stands for arguments that cannot be used at all, a null pointer or too great a length,
// and code 2 for bytes that are no message. An empty input with a valid pointer belongs to the
// second kind.
TEST(SnmpCodecVectors, DecoderRefusesNullAndOversizedInput) {
    SnmpPdu pdu;
    EXPECT_EQ(thrownCode([&] { DecodeMessage(nullptr, 0, pdu); }), 1);
    const std::uint8_t one = 0x30;
    EXPECT_EQ(thrownCode([&] { DecodeMessage(&one, 0, pdu); }), 2);
    const Bytes huge(SNMP_MAX_MESSAGE_SIZE + 1, 0x30);
    // These bytes are malformed as well, so getting 1 and not 2 shows that the size is checked
    // before the content.
    EXPECT_EQ(thrownCode([&] { DecodeMessage(huge.data(), huge.size(), pdu); }), 1);
    // 65536 bytes is allowed in size; this one is refused for its shape only.
    EXPECT_EQ(thrownCode([&] { DecodeMessage(huge.data(), SNMP_MAX_MESSAGE_SIZE, pdu); }), 2);
}

TEST(SnmpCodecVectors, EncoderRefusesWhatItCannotWrite) {
    SnmpPdu pdu;
    // Only a name is given, so the type stays 0 and there is no tag to write for the value.
    SnmpVarBind untyped("1.3.6.1");
    pdu.AddVarBind(untyped);
    EXPECT_EQ(thrownCode([&] { EncodeMessage(pdu); }), 2) << "binding of type 0";

    SnmpPdu notAPdu;
    notAPdu.pduType = 0x30;
    EXPECT_EQ(thrownCode([&] { EncodeMessage(notAPdu); }), 2);

    SnmpPdu trap;
    trap.pduType = 0xA4;
    // The first arc of an OID can only be 0, 1 or 2, so this text has no encoding.
    trap.enterprise = "4.1";
    EXPECT_EQ(thrownCode([&] { EncodeMessage(trap); }), 2) << "invalid enterprise";

    SnmpPdu overLong;
    SnmpVarBind big("1.3.6.1");
    // The longest length the encoder writes is two octets after 0x82, which ends at 65535, so
    // 70000 cannot be expressed.
    big.SetOctetString(std::string(70000, 'z'));
    overLong.AddVarBind(big);
    EXPECT_EQ(thrownCode([&] { EncodeMessage(overLong); }), 1) << "item over 65535 octets";

    SnmpPdu overBuffer;
    // Each value now fits its own length field, but three of them come to 180000 octets. That is a
    // different failure from a single item that is too long, and has its own code.
    big.SetOctetString(std::string(60000, 'z'));
    for (int i = 0; i < 3; ++i)
        overBuffer.AddVarBind(big);
    EXPECT_EQ(thrownCode([&] { EncodeMessage(overBuffer); }), 8) << "work buffer exhausted";

    // The largest message still fits: one octet value of 65535 - headers.
    SnmpPdu largest;
    // This leaves 65535 - 65400 = 135 octets for the tags, lengths, name and header fields around
    // the value, which is more than they need.
    big.SetOctetString(std::string(65400, 'z'));
    largest.AddVarBind(big);
    EXPECT_EQ(thrownCode([&] { EncodeMessage(largest); }), 0);
}

}  // namespace

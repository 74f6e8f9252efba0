// Bindings and messages as records: OID text validation, typed accessors, list access.

#include "SnmpTestSupport.h"

#include "engine/SnmpOid.h"
#include "engine/SnmpPdu.h"

#include <gtest/gtest.h>

namespace {

using namespace snmp_test;

TEST(SnmpOidText, ValidationTable) {
    // "1.3" already holds two arcs and the loop adds 126 more, so arcs128 is the longest text
    // accepted; the table's extra ".1" makes 129 arcs and is refused.
    const std::string arcs128 = [] {
        std::string s = "1.3";
        for (int i = 2; i < 128; ++i)
            s += ".1";
        return s;
    }();
    // The first two arcs are encoded as one number, 40 * first + second, so the second stays below
    // 40 unless the first is 2: 1.39 gives 79, while 1.40 would give 80, the same as 2.0.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"1.3.6.1.2.1.1.3.0", true}, {"0.0", true}, {"2.999", true}, {"1.39", true},
        {"2.4294967215", true},       // 2 * 40 + second still fits 32 bits
        {"1.3.4294967295", true},
        {arcs128, true},              {arcs128 + ".1", false},
        {"", false},                  {"1", false},          {".1.3", false},       {"1.3.", false},
        {"1..3", false},              {"3.1", false},        {"1.40", false},       {"0.40", false},
        {"2.4294967216", false},      {"1.3.4294967296", false}, {"1.3.a", false},  {"1.3 .6", false},
        {"-1.3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidOidText(c.text), c.valid) << c.text;
        // The constructor has to agree with IsValidOidText on each text: code 2 for a refused one,
        // 0 when nothing is thrown.
        EXPECT_EQ(thrownCode([&] { SnmpVarBind b(c.text); }), c.valid ? 0 : 2) << c.text;
    }
}

TEST(SnmpVarBindRecord, TypedReadsCheckTheType) {
    SnmpVarBind b("1.3.6.1");
    // A binding that has only a name has type 0, and even an integer read is refused with code 4.
    EXPECT_EQ(b.type(), 0);
    EXPECT_EQ(thrownCode([&] { b.AsInteger(); }), 4);

    b.SetInteger(-7);
    EXPECT_EQ(b.AsInteger(), -7);
    EXPECT_EQ(thrownCode([&] { b.AsUnsigned32(); }), 4);
    EXPECT_EQ(thrownCode([&] { b.AsText(); }), 4);

    // These tags share one setter and one 32-bit accessor, and none of them may be widened through
    // AsCounter64.
    for (std::uint8_t t : {0x41, 0x42, 0x43, 0x47}) {
        b.SetUnsigned32(t, 9);
        EXPECT_EQ(b.AsUnsigned32(), 9u);
        EXPECT_EQ(thrownCode([&] { b.AsCounter64(); }), 4);
    }
    // Bit 40 lies outside 32 bits, so a value cut on the way in or out would show here.
    b.SetCounter64(1ull << 40);
    EXPECT_EQ(b.AsCounter64(), 1ull << 40);
    EXPECT_EQ(thrownCode([&] { b.AsUnsigned32(); }), 4);

    b.SetIpAddress({1, 2, 3, 4});
    EXPECT_EQ(b.AsIpAddress(), (SnmpIpAddress{1, 2, 3, 4}));
    EXPECT_EQ(thrownCode([&] { b.AsInteger(); }), 4);

    for (std::uint8_t t : {0x04, 0x44, 0x45}) {
        b.SetOctetValue(t, "abc");
        EXPECT_EQ(b.AsText(), "abc");
    }
    b.SetOid("1.3.6");
    EXPECT_EQ(b.AsText(), "1.3.6");
    b.SetBitString("\x80", 1);
    EXPECT_EQ(thrownCode([&] { b.AsText(); }), 4);
    EXPECT_EQ(thrownCode([&] { b.AsIpAddress(); }), 4);
}

TEST(SnmpVarBindRecord, SettersRefuseWhatCannotBeEncoded) {
    SnmpVarBind b("1.3.6.1");
    // Each setter takes only its own family of tags and answers a foreign one with code 1; code 2
    // is kept for bad OID text.
    EXPECT_EQ(thrownCode([&] { b.SetUnsigned32(0x02, 1); }), 1);
    EXPECT_EQ(thrownCode([&] { b.SetOctetValue(0x06, "1.3"); }), 1);
    EXPECT_EQ(thrownCode([&] { b.SetNullValue(0x04); }), 1);
    EXPECT_EQ(thrownCode([&] { b.SetBitString("\x01\x02", 8); }), 1);   // needs one octet only
    EXPECT_EQ(thrownCode([&] { b.SetBitString("\x01", 9); }), 1);       // needs two
    EXPECT_EQ(thrownCode([&] { b.SetBitString("", 1); }), 1);
    EXPECT_EQ(thrownCode([&] { b.SetName("1.3.6.1."); }), 2);
    EXPECT_EQ(b.name(), "1.3.6.1");  // a refused name leaves the old one

    // Octets set as text are validated as OID text only while the type is OBJECT IDENTIFIER.
    b.SetOid("1.3.6");
    // The refused text must leave the stored OID as it was, which the next read checks.
    EXPECT_EQ(thrownCode([&] { b.SetOctets("not an oid"); }), 2);
    EXPECT_EQ(b.AsText(), "1.3.6");
    b.SetOctets("1.3.6.1.4");
    EXPECT_EQ(b.AsText(), "1.3.6.1.4");
    // This changes the type away from OBJECT IDENTIFIER, so the text refused above is now
    // accepted.
    b.SetOctetString("x");
    b.SetOctets("not an oid");
    EXPECT_EQ(b.AsText(), "not an oid");
}

TEST(SnmpPduRecord, BindingListAccess) {
    SnmpPdu pdu;
    pdu.AddVarBind(SnmpVarBind("1.3.1"));
    pdu.AddVarBind(SnmpVarBind("1.3.2"));
    EXPECT_EQ(pdu.VarBind(1).name(), "1.3.2");
    // With two bindings the valid indexes are 0 and 1; an index equal to the size throws code 1.
    EXPECT_EQ(thrownCode([&] { pdu.VarBind(2); }), 1);

    // Clearing first, with one of the list's own bindings as the argument.
    pdu.AddVarBind(pdu.VarBind(1), true);
    // The binding passed in has to survive the clear: the list shrinks from two entries to one,
    // and 1.3.2 moves from index 1 to index 0.
    ASSERT_EQ(pdu.varBinds.size(), 1u);
    EXPECT_EQ(pdu.VarBind(0).name(), "1.3.2");
}

}  // namespace

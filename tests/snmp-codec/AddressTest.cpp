// IPv4 text for trap targets and the local host's address.

#include "SnmpTestSupport.h"

#include "engine/SnmpAddress.h"

#include <gtest/gtest.h>

namespace {

using namespace snmp_test;

// Checks that text is taken as an IPv4 address only when it is exactly four decimal parts of 0 to
// 255 with nothing around them, and that looking up the local host's address gives a usable one or
// a known error.
TEST(SnmpAddress, ParseIPv4Text) {
    EXPECT_EQ(ParseIPv4Address("127.0.0.1"), (SnmpIpAddress{127, 0, 0, 1}));
    EXPECT_EQ(ParseIPv4Address("255.255.255.255"), (SnmpIpAddress{255, 255, 255, 255}));
    EXPECT_EQ(ParseIPv4Address("0.0.0.0"), (SnmpIpAddress{0, 0, 0, 0}));
    for (const char* bad : {"", "1.2.3", "1.2.3.4.", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1..3.4",
                            "a.b.c.d", "1.2.3.-4", "localhost"})
        EXPECT_EQ(thrownCode([&] { ParseIPv4Address(bad); }), 1) << bad;
}

TEST(SnmpAddress, LocalHostAddressIsFoundOrReported) {
    const int code = thrownCode([] {
        const SnmpIpAddress address = GetLocalHostAddress();
        EXPECT_NE(address[0], 0);
    });
    // thrownCode gives 0 when nothing was thrown, so a machine where the lookup fails with code 25
    // passes too.
    EXPECT_TRUE(code == 0 || code == 25) << code;
}

}  // namespace

// Names of message types and statuses as log and notification texts show them.

#include "wire/NameTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using sarn::detail::classWord;
using sarn::detail::statusName;
using sarn::detail::typeName;

// The second hex digit of a type is its class: 0 is Command, 1 Response, 2 Stream, and others show
// as question marks. The name is looked up with that digit cleared, so 0x2111 finds the name of
// 0x2011, and the unknown 0x1234 prints as 1034.
TEST(NameTables, TypeNamesUseTheKeyOfAnyClass) {
    struct Case {
        std::uint16_t type;
        const char* name;
        const char* classText;
    } cases[] = {
        {0x0000, "Poll", "Command"},          {0x0100, "Poll", "Response"},
        {0x2111, "MonitorBand", "Response"},  {0x2219, "Interferer", "Stream"},
        {0x4202, "BSSRecord", "Stream"},      {0x4203, "STARecord", "Stream"},
        {0x4204, "NICStatus", "Stream"},      {0x201f, "SnapshotBuffer", "Command"},
        {0x2224, "TemplateList", "Stream"},   {0x1016, "DwnldClose", "Command"},
        {0x101a, "GetZip", "Command"},        {0x2124, "TemplateList", "Response"},
        {0x1234, "1034", "Stream"},             {0x201e, "201E", "Command"},
        {0x2f00, "2000", "????"},             {0xffff, "F0FF", "????"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeName(c.type), c.name) << std::hex << c.type;
        // classWord gives a C string, so the text has to be compared and not the pointers.
        EXPECT_STREQ(classWord(c.type), c.classText) << std::hex << c.type;
    }
}

// Statuses are looked up by all 16 bits, so 0x1f0b has a name while 0x0f0b does not. Unknown ones
// appear as four upper-case digits with none cleared.
TEST(NameTables, StatusNames) {
    struct Case {
        std::uint16_t status;
        const char* name;
    } cases[] = {
        {0x0000, "Command accepted"},      {0x0f01, "Session limit exceeded"},
        {0x0f0a, "Excessive VOV Backlog"}, {0x0f0b, "0F0B"},
        {0x1f0b, "Bad BIOS header"},       {0x2f12, "Unsupported Frequency"},
        {0x2f13, "Out of Resources"},      {0x2f19, "Invalid Instance ID"},
        {0x2f1a, "2F1A"},                  {0xffff, "Connection Closed"},
        {0xabcd, "ABCD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusName(c.status), c.name) << std::hex << c.status;
}

// Unknown values are formatted per call: threads naming different values at once each get
// their own text.
TEST(NameTables, UnknownNamesStayCorrectAcrossThreads) {
    // Each thread writes to its own vector, so the test needs no lock. The vectors are read after
    // both joins.
    auto name = [](unsigned base, std::vector<std::string>* mismatches) {
        for (unsigned i = 0; i < 2000; ++i) {
            // Cycles through 200 values per thread, 0x3000 to 0x30C7 and 0x5000 to 0x50C7. The
            // ranges do not overlap, so text leaking from the other thread is a mismatch.
            const auto status = static_cast<std::uint16_t>(base + (i % 200));
            char expected[8];
            std::snprintf(expected, sizeof expected, "%04X", static_cast<unsigned>(status));
            if (statusName(status) != expected)
                mismatches->push_back(expected);
        }
    };
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::thread a(name, 0x3000u, &first);
    std::thread b(name, 0x5000u, &second);
    a.join();
    b.join();
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
}

}  // namespace

/*
 * Checks the three lines that describe the host, first as returned and then as information entries
 * in the library log.
 */
#include "support/HostInfo.h"
#include "support/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(HostDescription, NamesSystemProcessorAndMemory) {
    const auto lines = sarn::detail::hostDescriptionLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Linux"), std::string::npos) << lines[0];
    // The singular is allowed for exactly one processor. The plural needs a first digit from 2 to
    // 9, or a 1 with more digits after it, so "(1 cpus)" fails while "(16 cpus)" passes.
    EXPECT_TRUE(std::regex_search(lines[1], std::regex(R"(\(1 cpu\)$|\([2-9]\d* cpus\)$|\(1\d+ cpus\)$)"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"([1-9]\d* MB RAM)"))) << lines[2];
}

TEST(HostDescription, GoesToTheLibraryLogAsInformation) {
    sarn::test::TempFolder folder;
    sarn::detail::openLibraryLog(folder.str());
    sarn::detail::logHostDescription();
    sarn::detail::closeLibraryLog();
    const std::string log = sarn::test::readWholeFile(folder.path() / "logs" / "sarnlib.txt");
    std::size_t count = 0;
    for (std::size_t at = log.find(" I:f0000000: "); at != std::string::npos; at = log.find(" I:f0000000: ", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << log;
    EXPECT_NE(log.find(" MB RAM\r\n"), std::string::npos);
}

}  // namespace

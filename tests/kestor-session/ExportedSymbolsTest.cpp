#include "common/ProgramRun.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// The shared library shows the console its entry points, records, callbacks and interfaces;
// none of the session's own machinery.
TEST(ExportedSymbols, OnlyTheInterfaceIsExported) {
    const testcommon::ProgramRun nm =
        testcommon::RunProgram({"nm", "-D", "--defined-only", "-C", std::string(TEST_BINARY_DIR) + "/bin/libKestor.so"});
    ASSERT_EQ(nm.status, 0) << nm.errors;
    std::set<std::string> symbols;
    std::istringstream lines(nm.output);
    for (std::string text; std::getline(lines, text);) {
        // "address type name"
        const auto first = text.find(' ');
        const auto second = text.find(' ', first + 1);
        if (second != std::string::npos)
            symbols.insert(text.substr(second + 1));
    }
    ASSERT_FALSE(symbols.empty());

    for (const char* entry : {"initKestor(NotificationCallback*, char16_t const*)", "shutdownKestor(Kestor*)",
                              "enterReplay(NotificationCallback*, char16_t const*, unsigned long, char16_t const* const*)",
                              "Kestor::isHdRtfftSupported()"})
        EXPECT_TRUE(symbols.count(entry)) << entry;

    const char* const internal[] = {
        "KestorImpl", "BandList", "BandMapEntry", "ChannelRegistry", "LibStatus", "StreamHandle",
        "StatusCallback", "SarnCallbackImpl", "kestorLog", "loadKestorString", "ResourceLibrary",
        "programFolder", "ModulePath", "ModuleState", "LiveBackgroundCallback", "BackgroundShutdown",
        "liveSession", "replaySession", "moveLiveToBackground", "formatText", "setProgramFolder"};
    // clang gives the standard library's hidden friends (an iterator's operator==) default
    // visibility whatever their template arguments, so some name the session's records; they are
    // the standard library's code, not the session's.
    for (const std::string& symbol : symbols) {
        if (symbol.starts_with("std::"))
            continue;
        for (const char* name : internal)
            EXPECT_EQ(symbol.find(name), std::string::npos) << symbol;
    }
}

}  // namespace

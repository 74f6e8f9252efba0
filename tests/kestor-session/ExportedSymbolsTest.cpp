#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The shared library shows the console its entry points, records, callbacks and interfaces;
// none of the session's own machinery.
TEST(ExportedSymbols, OnlyTheInterfaceIsExported) {
    const std::string command =
        "nm -D --defined-only -C '" + std::string(TEST_BINARY_DIR) + "/bin/libKestor.so' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        // "address type name"
        const auto first = text.find(' ');
        const auto second = text.find(' ', first + 1);
        if (second != std::string::npos)
            symbols.insert(text.substr(second + 1, text.size() - second - 2));
    }
    ASSERT_EQ(pclose(pipe), 0);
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
    for (const std::string& symbol : symbols)
        for (const char* name : internal)
            EXPECT_EQ(symbol.find(name), std::string::npos) << symbol;
}

}  // namespace

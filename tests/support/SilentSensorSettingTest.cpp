// How long a connected sensor may stay silent: the setting, else derived from the keep-alive.

#include "support/Config.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct SilenceCase {
    const char* settings;  // sarn.conf
    std::uint32_t debugMode;
    std::uint32_t expectedMs;
};

void PrintTo(const SilenceCase& c, std::ostream* out) {
    *out << '"' << c.settings << "\" debug " << c.debugMode;
}

class SilentSensorSetting : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(SilentSensorSetting, FollowsTheSettingOrThePingInterval) {
    sarn::test::TempFolder folder;
    folder.write("config/sarn.conf", GetParam().settings);
    sarn::detail::SarnPlatformSettings settings;
    sarn::detail::readPlatformSettings(folder.str(), settings, nullptr);
    SarnVSPConfigParams params;
    params.debugMode = GetParam().debugMode;
    EXPECT_EQ(sarn::detail::effectiveSilentSensorMs(settings, params), GetParam().expectedMs);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SilentSensorSetting,
    ::testing::Values(SilenceCase{"", 0, 3 * 6000 + 30000},                // the protocol's ping, default time-out
                      SilenceCase{"", 1, 3 * 300000 + 30000},              // debug mode pings every 300 s
                      SilenceCase{"pingIntervalMs = 200\ncommandTimeoutMs = 5000\n", 0, 5600},
                      SilenceCase{"silentSensorMs = 2000\npingIntervalMs = 200\n", 0, 2000},
                      SilenceCase{"silentSensorMs = 0\n", 0, 48000},       // 0 asks for the derived value
                      SilenceCase{"silentSensorMs = 4000000\n", 0, 48000}  // out of range: kept
                      ));

}  // namespace

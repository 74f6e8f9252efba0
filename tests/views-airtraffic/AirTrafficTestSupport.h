#pragma once
// Shared pieces of the air-traffic tests: the program's band/channel manager on the fake session
// with the Wi-Fi plans monitored (the views' texts tests' fixture), the 2.4 GHz band, and
// records on its channels.

#include "views-texts/TextsTestSupport.h"

#include "airtraffic/AirTrafficScene.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace airtraffictest {

inline constexpr char kWifi24[] = "12345678-1234-5678-9012-123456789014";

// An active interferer with one transmitter at -60 dBm on the channels.
inline Interferer InterfererOn(std::uint64_t instanceId, std::initializer_list<std::uint32_t> channels)
{
    return testcommon::MakeInterferer(instanceId, channels);
}

// An interferer with the power level and duty cycle it reports, or without them.
inline Interferer Coloured(std::optional<float> dbm, std::optional<float> dutyCycle)
{
    Interferer record = testcommon::MakeInterferer(1);
    record.hasDbm8 = dbm ? 1 : 0;
    record.dbm8 = dbm.value_or(0.0f);
    record.hasLevel16 = dutyCycle ? 1 : 0;
    record.level16 = dutyCycle.value_or(0.0f);
    return record;
}

class AirTrafficFixture : public ::testing::Test {
protected:
    const BBCBand* Band() const { return wifi.program.Manager().FindBand(QString::fromLatin1(kWifi24)); }
    std::uint32_t RuntimeId(const char* leastName) const { return wifi.RuntimeId(QString::fromLatin1(leastName)); }
    // A listed network at -50 dBm on the 2.4 GHz channel of that least name.
    Bss Network(std::string_view ssid, const char* leastName) const
    {
        return testcommon::MakeBss(ssid, 1, {RuntimeId(leastName)});
    }

    textstest::MonitoredWifi wifi;
};

}  // namespace airtraffictest

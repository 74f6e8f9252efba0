#include "common/StandInRunner.h"

#include <gtest/gtest.h>

#include <thread>

namespace testcommon {

brevind::StandIn& StandInRunner::start(brevind::Options options) {
    // Port 0 lets the system pick a free one; any port other than 37540 is kept.
    if (options.port == 37540)
        options.port = 0;
    auto standIn = std::make_unique<brevind::StandIn>(options);
    std::string error;
    EXPECT_TRUE(standIn->start(&error)) << error;
    // Kept even when the start failed, as EXPECT_TRUE does not return. The reference stays valid
    // as the vector grows, until stopAll.
    standIns_.push_back(std::move(standIn));
    return *standIns_.back();
}

void StandInRunner::stopAll() {
    for (auto& s : standIns_)
        s->stop();
    standIns_.clear();
}

brevind::Options everyRadioOptions() {
    brevind::Options options;
    options.radioBands = brevind::RADIO_BAND_ALL;
    return options;
}

std::vector<std::string> settingsFor(const brevind::StandIn& standIn) {
    return {"sensorPort = " + std::to_string(standIn.port()), "pingIntervalMs = 200", "handshakeTimeoutMs = 5000",
            "commandTimeoutMs = 5000", "discoveryTimeoutMs = 1000"};
}

std::size_t commandsOf(const brevind::StandIn& standIn, std::uint16_t type) {
    std::size_t n = 0;
    for (const auto& c : standIn.commandsReceived())
        n += c.type == type;
    return n;
}

bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look, for a change during the final sleep; a zero timeout still checks once.
    return predicate();
}

}  // namespace testcommon

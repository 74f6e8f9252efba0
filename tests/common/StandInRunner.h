#pragma once
// Sensor stand-ins run in-process for tests, each on a free port, stopped at the end.

#include "StandIn.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testcommon {

class StandInRunner {
public:
    StandInRunner() = default;
    ~StandInRunner() { stopAll(); }
    StandInRunner(const StandInRunner&) = delete;
    StandInRunner& operator=(const StandInRunner&) = delete;

    // Starts a stand-in on 127.0.0.2 (or as given); the sensor port becomes a free one.
    brevind::StandIn& start(brevind::Options options = {});
    void stopAll();
    brevind::StandIn* back() { return standIns_.empty() ? nullptr : standIns_.back().get(); }  // the latest

private:
    std::vector<std::unique_ptr<brevind::StandIn>> standIns_;
};

// A sensor with every radio, Wi-Fi and RFID, unlike any real one: the libraries' tests drive
// both kinds of band in one session.
brevind::Options everyRadioOptions();

// sarn.conf lines that point the library at the stand-in, with short keep-alive intervals.
std::vector<std::string> settingsFor(const brevind::StandIn& standIn);
// How many commands of that type the stand-in has received.
std::size_t commandsOf(const brevind::StandIn& standIn, std::uint16_t type);

// Waits until the predicate holds, polling; false when the time ran out.
bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace testcommon

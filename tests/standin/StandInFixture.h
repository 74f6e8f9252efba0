#pragma once
// Starting an in-process stand-in and clients that have finished their handshake.

#include "RawClient.h"
#include "StandIn.h"

#include <gtest/gtest.h>

#include <memory>

namespace standin_test {

// A network sensor on 127.0.0.2 with a port of its own.
// The protocol tests speak to a sensor with all three radios, so that one stand-in answers for
// both bands' commands.
inline brevind::Options remoteOptions() {
    brevind::Options options;
    options.port = 0;
    options.radioBands = brevind::RADIO_BAND_ALL;
    return options;
}

inline std::unique_ptr<brevind::StandIn> startStandIn(const brevind::Options& options) {
    auto standIn = std::make_unique<brevind::StandIn>(options);
    std::string error;
    EXPECT_TRUE(standIn->start(&error)) << error;
    return standIn;
}

// A client past its handshake, found by discovery as the library finds a sensor; null (with
// a failed expectation) otherwise.
inline std::unique_ptr<RawClient> connectClient(const brevind::StandIn& standIn, ConnectSettings settings = {}) {
    settings.sign = standIn.address() != LOCALHOST;
    const std::optional<Bytes> discovery = discover(standIn.address(), standIn.port());
    auto client = std::make_unique<RawClient>();
    if (!discovery || !client->connect(standIn.address(), standIn.port())) {
        ADD_FAILURE() << "no sensor found";
        return nullptr;
    }
    const HandshakeResult result = client->handshake(settings, macOf(*discovery));
    if (!result.replied || result.status != 0 || (settings.sign && !result.sig1Valid)) {
        ADD_FAILURE() << "handshake failed, status " << std::hex << result.status;
        return nullptr;
    }
    return client;
}

}  // namespace standin_test

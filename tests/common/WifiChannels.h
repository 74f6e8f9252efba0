#pragma once
// The console's Wi-Fi channels 1-11 (22 MHz wide) and 36-48 (20 MHz), added to a session with
// ids 1-15 (the channel number equal to the id), and the two Wi-Fi bands that hold them.

#include <Kestor/Kestor.h>

namespace testcommon {

inline void addWifiChannels(Kestor& session) {
    int id = 0;
    const auto add = [&](std::int64_t centreMHz, std::int64_t halfMHz) {
        ++id;
        session.addChannel(id, (centreMHz - halfMHz) * 1000000, (centreMHz + halfMHz) * 1000000, u"");
    };
    for (int n = 1; n <= 11; ++n)
        add(2407 + 5 * n, 11);
    for (int n = 36; n <= 48; n += 4)
        add(5000 + 5 * n, 10);
}

inline const kestor::RfRange WIFI_BANDS[] = {{2400000000, 2483500000, nullptr}, {5150000000, 5850000000, nullptr}};

}  // namespace testcommon

// The update from the request's active records walked in place gives the same summaries as
// the update from a copy of the whole table, retired records and all.
#include "RequestCacheFixture.h"

#include "caches/ChannelSummaryCache.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace cachestest;

namespace {

constexpr auto UP = kestor::Wifi802RequestImpl::KIND_UP;
constexpr auto DOWN = kestor::Wifi802RequestImpl::KIND_DOWN;
constexpr auto UPDATE = kestor::Wifi802RequestImpl::KIND_UPDATE;
constexpr int IN_NETWORK = -6;
constexpr int KNOWN = -7;
constexpr int OTHER = 5;

// A tuple gives the rows equality for the whole-table comparison. The test also reads positions 0
// and 5 to 10 with std::get, so a field added or moved before those shifts what it checks.
auto fields(const ChannelSummary& s) {
    return std::make_tuple(s.channelNumber, s.centerFrequencyHz, s.wifiPresent, s.bssPrimary, s.wifiEvent,
                           s.inNetworkApCount, s.knownApCount, s.otherApCount, s.adHocBssCount,
                           s.overlappingBssCount, s.maxInterferencePower, s.inNetworkApPower, s.signalMargin);
}

// The buffer starts at 32 entries and is cut to the count the cache returns, so default entries
// past the end never enter the comparison.
std::vector<decltype(fields(ChannelSummary()))> summaries(kestor::ChannelSummaryCache& cache) {
    std::vector<ChannelSummary> out(32);
    out.resize(static_cast<std::size_t>(cache.cpyChannelSummaries(out.data(), 32)));
    std::vector<decltype(fields(ChannelSummary()))> rows;
    for (const ChannelSummary& s : out)
        rows.push_back(fields(s));
    return rows;
}

TEST(ChannelSummaryWalk, SameSummariesAsFromTheCopiedTable) {
    eventstest::FakeLinks links;
    links.addWifiChannels();
    eventstest::FakeSarn sarn;
    kestor::Wifi802RequestImpl request(links, &sarn, nullptr, ChannelMap{});
    RequestSession walking(links.channels);
    RequestSession copying(links.channels);
    // The session reads request and copyOnly when a buffer is opened, so both are set before the
    // caches are constructed.
    walking.request = copying.request = &request;
    copying.copyOnly = true;
    kestor::ChannelSummaryCache::SmcBufferMap noSmc;
    auto* walked = new kestor::ChannelSummaryCache(&noSmc, &walking);
    auto* copied = new kestor::ChannelSummaryCache(&noSmc, &copying);

    struct Network {
        std::uint8_t tail;
        int channel;
        float rssi;
        int category;
        bool adHoc;
        bool retired;
    } networks[] = {
        // Two in-network APs on 6, the stronger second: the order of the walk matters.
        {1, 6, -50.0f, IN_NETWORK, false, false},
        {2, 6, -45.0f, IN_NETWORK, false, false},
        {3, 1, -70.0f, KNOWN, false, false},
        {4, 11, -65.0f, OTHER, false, false},
        {5, 6, -75.0f, OTHER, true, false},
        // Retired, and stronger than any active one: they must not count.
        {6, 6, -20.0f, IN_NETWORK, false, true},
        {7, 1, -10.0f, KNOWN, false, true},
        {8, 3, -15.0f, OTHER, true, true},
    };
    for (const Network& n : networks) {
        Wifi802EventData up = wifiEvent(UP, n.tail, n.channel, n.rssi, 100 + n.tail);
        // The category is keyed by the same MAC the event carries, and is stored before that event
        // is written.
        links.networks[NetworkDevice::makeBSSId(up.mac, 0)] = n.category;
        up.flagA = n.adHoc ? 1 : 0;
        request.writeStreamMsg(&up);
        if (n.retired) {
            // Same MAC and a later time than the first event: network 6 comes up at 106 and goes
            // down at 206.
            Wifi802EventData down = wifiEvent(DOWN, n.tail, n.channel, n.rssi, 200 + n.tail);
            request.writeStreamMsg(&down);
        }
    }
    // Network 1 rises from -50 to -48, still below network 2 at -45, so the stronger in-network AP
    // remains the second one.
    Wifi802EventData update = wifiEvent(UPDATE, 1, 6, -48.0f, 300);
    request.writeStreamMsg(&update);

    const auto expected = summaries(*copied);
    EXPECT_EQ(summaries(*walked), expected);
    int inNetwork = 0, known = 0, other = 0, adHoc = 0, overlapping = 0;
    for (const auto& row : expected) {
        inNetwork += std::get<5>(row);
        known += std::get<6>(row);
        other += std::get<7>(row);
        adHoc += std::get<8>(row);
        overlapping += std::get<9>(row);
    }
    // Network 5 has category OTHER but is counted only as ad hoc. Were the retired three included,
    // the sums would be 3, 2, 1 and 2.
    EXPECT_EQ(std::make_tuple(inNetwork, known, other, adHoc), std::make_tuple(2, 1, 1, 1));
    EXPECT_GT(overlapping, 0);
    // The strongest active network is at -45 and the weakest retired one at -20, so -30 separates
    // them.
    for (const auto& row : expected)
        EXPECT_LT(std::get<10>(row), -30.0f) << "channel " << std::get<0>(row);

    // Both caches are closed while the request and sessions they were built on are still in scope.
    walked->close();
    copied->close();
}

}  // namespace

// The event requests on a live session against the sensor stand-in, opened directly as the
// session's monitoring start opens them.
#include "EventFakes.h"

#include "kestor-session/KestorFixture.h"

#include "bands/ChannelRegistry.h"
#include "events/EventSessionLinks.h"
#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace eventstest {
namespace {

using kestortest::RecordingCallback;

class StandInEventsTest : public kestortest::KestorTest {
protected:
    // Wi-Fi channels 1-11 and 36-48 as the console defines them, the channel number equal to
    // the id; both Wi-Fi bands monitored.
    KestorImpl* monitoringBothWifiBands(RecordingCallback& callback) {
        brevind::Options options;
        options.churnSecs = 3;  // access points and interferers come and go within seconds
        startStandIn(options);
        KestorImpl* session = startedSession(callback);
        int id = 0;
        const auto add = [&](std::int64_t centreMHz, std::int64_t halfMHz) {
            ++id;
            session->addChannel(id, (centreMHz - halfMHz) * 1000000, (centreMHz + halfMHz) * 1000000, u"");
        };
        for (int n = 1; n <= 11; ++n)
            add(2407 + 5 * n, 11);
        for (int n = 36; n <= 48; n += 4)
            add(5000 + 5 * n, 10);
        const kestor::RfRange ranges[] = {{2400000000, 2483500000, nullptr}, {5150000000, 5850000000, nullptr}};
        // The bands alone: the session's own event requests would hold the streams.
        EXPECT_EQ(session->setUpBands(ranges, 2), 2);
        return session;
    }

    static ChannelMap channelsOf(KestorImpl* session) {
        ChannelMap* built = session->channelMapForBand(nullptr);
        ChannelMap copy(*built);
        built->release();
        return copy;
    }
};

std::vector<Interferer> everyInterferer(kestor::InterfererRequestImpl& request) {
    std::vector<Interferer> out(600);
    out.resize(static_cast<std::size_t>(request.cpyAllInterferers(out.data(), 600)));
    return out;
}

std::vector<Bss> everyBss(kestor::Wifi802RequestImpl& request) {
    std::vector<Bss> out(100);
    out.resize(static_cast<std::size_t>(request.cpyBss(out.data(), 100)));
    return out;
}

std::string ssidOf(const Bss& bss) { return std::string(reinterpret_cast<const char*>(bss.ssid), bss.ssidLength); }

TEST_F(StandInEventsTest, SceneInterferersBecomeRecordsWithTheirCategories) {
    RecordingCallback callback;
    KestorImpl* session = monitoringBothWifiBands(callback);
    kestor::SessionEventLinks links(*session);
    Listener<Interferer> listener;
    auto request = std::make_unique<kestor::InterfererRequestImpl>(links, session->protocolSession(),
                                                                   &session->statusForwarder(), channelsOf(session));
    ASSERT_EQ(request->state(), 0);
    ASSERT_NE(request->channels, nullptr);
    EXPECT_EQ(request->channels->count(), 15u);
    request->addListener(&listener);

    // Both event layouts: the flag form (no address) and the tag form (an address, or a
    // device type such as the analog video sender's).
    ASSERT_TRUE(testcommon::eventually([&] {
        const auto records = everyInterferer(*request);
        const bool flagForm = std::any_of(records.begin(), records.end(), [](const Interferer& r) {
            return r.addressLength == 0 && r.deviceType == -1;
        });
        const bool tagForm = std::any_of(records.begin(), records.end(),
                                         [](const Interferer& r) { return r.addressLength > 0; });
        return flagForm && tagForm;
    }));
    for (const Interferer& r : everyInterferer(*request)) {
        SCOPED_TRACE(r.templateId);
        EXPECT_GE(r.templateId, 0);
        EXPECT_GE(r.transmitterCount, 1);
        EXPECT_GE(r.instanceNumber, 1);
        EXPECT_LE(r.firstSeen, r.lastSeen);
        const int expected = r.deviceType >= 2 && r.deviceType <= 4 ? -5 : links.categoryOfTemplate(r.templateId);
        EXPECT_EQ(r.category, expected);
        EXPECT_NE(r.category, -1);  // every scene device has a category in the set
    }
    request->closeStream();
    EXPECT_EQ(request->state(), 1);
    const int told = [&] {
        std::lock_guard guard(listener.mutex);
        return listener.count;
    }();
    EXPECT_GT(told, 0);
}

TEST_F(StandInEventsTest, SceneAccessPointsBecomeNetworksWithChannelLists) {
    RecordingCallback callback;
    KestorImpl* session = monitoringBothWifiBands(callback);
    kestor::SessionEventLinks links(*session);
    auto request = std::make_unique<kestor::Wifi802RequestImpl>(links, session->protocolSession(),
                                                                &session->statusForwarder(), channelsOf(session));
    ASSERT_FALSE(request->isClosed());
    Listener<Bss> client;
    auto* buffer = new kestor::BssBufferImpl(request.get(), &client);

    // The busy office access point on channel 6, and the visitor network at 5220 MHz that
    // comes and goes: once gone it stays under its retired key.
    ASSERT_TRUE(testcommon::eventually([&] {
        const auto table = everyBss(*request);
        const bool office = std::any_of(table.begin(), table.end(),
                                        [](const Bss& b) { return ssidOf(b) == "Brevind-Office" && b.active == 1; });
        const bool visitorGone = std::any_of(table.begin(), table.end(),
                                             [](const Bss& b) { return ssidOf(b) == "Visitor-5G" && b.active == 0; });
        return office && visitorGone;
    }));
    for (const Bss& b : everyBss(*request)) {
        SCOPED_TRACE(ssidOf(b));
        if (ssidOf(b) == "Brevind-Office") {
            EXPECT_EQ(b.channelMHz, 2437u);
            EXPECT_EQ(b.channelId, 6u);
            EXPECT_EQ(std::vector<std::uint32_t>(b.channelIds, b.channelIds + b.channelCount),
                      (std::vector<std::uint32_t>{3, 4, 5, 6, 7, 8, 9}));
            EXPECT_EQ(b.category, -6);  // in-network: no category set for it
        }
        if (ssidOf(b) == "Visitor-5G") {
            EXPECT_EQ(b.channelMHz, 5220u);
            EXPECT_EQ(std::vector<std::uint32_t>(b.channelIds, b.channelIds + b.channelCount),
                      (std::vector<std::uint32_t>{14}));  // 5200 and 5240 MHz lie beyond 15 MHz
        }
        if (b.active == 0)
            EXPECT_NE(NetworkDevice::makeBSSId(b.mac, 0), b.uniqueId());
    }
    EXPECT_EQ(buffer->status(), kestor::STREAM_OPEN_NO_DATA);
    EXPECT_GT(buffer->size(), 0);

    // Reclassification through the session's categories tells the office network's change.
    // The stream is closed first: the session's network categories have no lock of their own
    // and the delivery thread reads them.
    buffer->disable();
    request->closeStream();
    Bss office;
    for (const Bss& b : everyBss(*request))
        if (ssidOf(b) == "Brevind-Office" && b.active == 1)
            office = b;
    ASSERT_EQ(office.category, -6);
    Listener<Bss> reclassified;
    request->addListener(&reclassified);
    const NetworkCategory known(office.geigerId(), -7);
    session->addNetworkCategories(&known, 1);
    request->reclassify();
    ASSERT_EQ(reclassified.count, 1);
    EXPECT_EQ(ssidOf(reclassified.records[0]), "Brevind-Office");
    EXPECT_EQ(reclassified.records[0].category, -7);

    buffer->close();
    request->closeStream();
    EXPECT_TRUE(request->isClosed());
}

}  // namespace
}  // namespace eventstest

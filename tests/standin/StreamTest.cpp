// The stand-in's streams over a raw socket: every message kind arrives with the length, type
// and id its layout gives, triggered sweeps wait for their arming, interferer events follow
// the loaded templates, and nothing more is sent once a stream, band, monitor or client ends.

#include "Commands.h"
#include "StandInFixture.h"
#include "TestBands.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace standin_test {
namespace {

constexpr std::uint32_t OVEN_ID = 0x10000;  // the scene's first device in its first appearance
constexpr std::uint16_t WIFI_EVENT = 0x221B;
// The oven as a time sweep at 2450 MHz hears it through the sensor's default resolution of
// 156.25 kHz (its radio span over 128); the trigger lies between it and the rest heard there.
const float OVEN_IN_POINT_DBM = static_cast<float>(plateauDbm(-50, 156.25, OVEN_EQUIVALENT_KHZ));
constexpr float OVEN_TRIGGER_DBM = -75.0f;

// The sweep point that holds 2437 MHz, the busy access point of channel 6.
std::size_t channel6Point(std::uint32_t centreKHz, std::uint32_t spanKHz, std::size_t points) {
    const double step = static_cast<double>(spanKHz) / static_cast<double>(points);
    return static_cast<std::size_t>((2437000.0 - (centreKHz - spanKHz / 2.0)) / step);
}

// A point of the 12-bit form, read as the client reads it.
float highDefinitionPoint(const Bytes& data, std::size_t i) {
    const std::size_t k = 3 * i / 2;
    const unsigned w = data.at(k) * 256u + data.at(k + 1);
    const auto v = static_cast<std::int16_t>(i % 2 ? (w << 4) & 0xFFFF : w & 0xFFF0);
    return static_cast<float>(v) / 256.0f - 48.0f;
}

std::int8_t signedAt(const Bytes& m, std::size_t offset) { return static_cast<std::int8_t>(m.at(offset)); }

float sweepPoint(const Bytes& m, std::size_t i) {
    return static_cast<float>(static_cast<std::int16_t>(get16(m, m.at(16) + 2 * i))) / 128.0f;
}

std::string templateBody(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/serverLib/Sarn/classifiers/set/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stream messages of streams with ids of their own, keyed by type and id.
using StreamKey = std::pair<std::uint16_t, std::uint32_t>;

class StandInStreams : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWith(remoteOptions())); }

    void startWith(const brevind::Options& options) {
        standIn = startStandIn(options);
        client = connectClient(*standIn);
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->receiveType(0x0206));
    }

    void monitor24(std::uint32_t updateUs) {
        const std::optional<Bytes> reply =
            client->request(monitorBand(1, BAND24_CENTRE, BAND24_SPAN, 0, updateUs));
        ASSERT_EQ(statusOf(reply), 0);
        ASSERT_EQ(get16(*reply, 24), BAND24_POINTS);
    }

    // Reads until `enough` holds for what was read, or the time is up.
    std::vector<Bytes> readUntil(const std::function<bool(const std::vector<Bytes>&)>& enough,
                                 std::chrono::milliseconds timeout = 10s) {
        std::vector<Bytes> read;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!enough(read)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            std::optional<Bytes> next = left > 0ms ? client->receive(left) : std::nullopt;
            if (!next)
                break;
            read.push_back(std::move(*next));
        }
        return read;
    }

    // The newest message of each stream, once every one of `wanted` has sent one.
    std::map<StreamKey, Bytes> newestOf(const std::set<StreamKey>& wanted) {
        std::map<StreamKey, Bytes> newest;
        readUntil([&](const std::vector<Bytes>& read) {
            if (!read.empty() && read.back().size() >= 8) {
                const StreamKey key{get16(read.back(), 2), get32(read.back(), 4)};
                if (wanted.count(key))
                    newest[key] = read.back();
            }
            return newest.size() == wanted.size();
        });
        return newest;
    }

    // Reads until a message of `replyType` comes, however late a busy machine brings it behind
    // the streams' messages, then for `after` more: what came in that time, or nullopt when the
    // reply never came.
    std::optional<std::vector<Bytes>> readPast(std::uint16_t replyType, std::chrono::milliseconds after) {
        const std::vector<Bytes> untilReply = readUntil([&](const std::vector<Bytes>& read) {
            return !read.empty() && get16(read.back(), 2) == replyType;
        });
        if (untilReply.empty() || get16(untilReply.back(), 2) != replyType)
            return std::nullopt;
        return readUntil([](const std::vector<Bytes>&) { return false; }, after);
    }

    // The next data message of that type from stream `id`; those of other streams are dropped.
    std::optional<Bytes> sweepOf(std::uint16_t type, std::uint32_t id, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            std::optional<Bytes> next = left > 0ms ? client->receiveType(type, left) : std::nullopt;
            if (!next || get32(*next, 4) == id)
                return next;
        }
    }

    std::unique_ptr<brevind::StandIn> standIn;
    std::unique_ptr<RawClient> client;
};

// A stand-in whose hoppers are silenced: the piconet and the cordless phone land on the access
// point of channel 6 at some instants, and which sweep a test reads depends on how long it ran.
// What channel 6 holds then is the access point with its stations alone, the oven's lower edge
// across the range of its channel at most.
class StandInStreamsWithoutHoppers : public StandInStreams {
protected:
    void SetUp() override {
        brevind::Options options = remoteOptions();
        options.silenced = testcommon::HOPPERS;
        ASSERT_NO_FATAL_FAILURE(startWith(options));
    }
};

TEST_F(StandInStreamsWithoutHoppers, EveryBandStreamSendsItsLayoutAtTheBandsRate) {
    ASSERT_NO_FATAL_FAILURE(monitor24(FAST_UPDATE_US));
    for (std::uint8_t subType = 0; subType <= 4; ++subType)
        ASSERT_EQ(statusOf(client->request(hwFft(1, 10 + subType, subType))), 0);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges = {
        {2400000, 2483500}, {2402000, 2422000}, {2427000, 2447000}, {2452000, 2472000}};
    ASSERT_EQ(statusOf(client->request(aq(1, 20, 0x7F, 1, ranges))), 0);
    ASSERT_EQ(statusOf(client->request(pvf(30, 2437000, 40000, 200, FAST_UPDATE_US))), 0);
    ASSERT_EQ(statusOf(client->request(pvt(31, 2450000, 20000, 100, FAST_UPDATE_US))), 0);
    ASSERT_EQ(statusOf(client->request(geiger(40, OVEN_ID))), 0);
    ASSERT_EQ(statusOf(client->request(snapshot(50, 2437000, 1000))), 0);

    std::set<StreamKey> wanted = {{0x2215, 20}, {0x2220, 30}, {0x2221, 31}, {0x221C, 40}, {0x221F, 50}};
    for (std::uint32_t id = 10; id <= 14; ++id)
        wanted.insert({0x2213, id});
    std::map<StreamKey, Bytes> newest = newestOf(wanted);
    ASSERT_EQ(newest.size(), wanted.size());

    const std::size_t ch6 = channel6Point(BAND24_CENTRE, BAND24_SPAN, BAND24_POINTS);
    for (std::uint32_t subType = 0; subType <= 4; ++subType) {
        SCOPED_TRACE(subType);
        const Bytes& fft = newest[{0x2213, 10 + subType}];
        ASSERT_EQ(fft[16], 20) << "data offset";
        const Bytes data(fft.begin() + 20, fft.end());
        switch (subType) {
        case 0:
            ASSERT_EQ(data.size(), BAND24_POINTS);
            EXPECT_GE(data[ch6], 100) << "channel 6 busy most of the time, in half-percent steps";
            EXPECT_EQ(data.back(), 0) << "nothing left reaches the band's top edge";
            break;
        case 1:
            ASSERT_EQ(data.size(), BAND24_POINTS);
            EXPECT_NEAR(static_cast<std::int8_t>(data[ch6]), plateauDbm(-45, BAND24_POINT_KHZ), 1) << "peak";
            break;
        case 2:
            ASSERT_EQ(data.size(), BAND24_POINTS);
            EXPECT_NEAR(static_cast<std::int8_t>(data[ch6]), plateauDbm(-46.5, BAND24_POINT_KHZ), 2) << "average";
            break;
        default: {
            ASSERT_EQ(data.size(), (3 * BAND24_POINTS + 1) / 2);
            const double expected = plateauDbm(subType == 3 ? -45.0 : -46.5, BAND24_POINT_KHZ);
            EXPECT_NEAR(highDefinitionPoint(data, ch6), expected, 1.5);
            EXPECT_NEAR(highDefinitionPoint(data, ch6 + 1), expected, 1.5);
            break;
        }
        }
    }

    // Seven measurements of four values: bytes packed, 16-bit ones from even offsets.
    const Bytes& duty = newest[{0x2215, 20}];
    ASSERT_EQ(duty.size(), 64u);
    EXPECT_EQ(duty[16], 20);
    EXPECT_EQ(get32(duty, 12), 0x7Fu);
    EXPECT_GE(signedAt(duty, 20 + 2), 50) << "channel 6, measurement 0: busy most of the time";
    EXPECT_NEAR(duty[32 + 2], 2 * signedAt(duty, 20 + 2), 1) << "measurement 2 in half-percent steps";
    // Measurement 5, the peak: the access point's flat top, with the oven's lower edge on it
    // while the oven wanders low.
    EXPECT_GE(signedAt(duty, 52 + 2), plateauDbm(-45, BAND24_POINT_KHZ) - 1);
    EXPECT_LE(signedAt(duty, 52 + 2), plateauDbm(-45, BAND24_POINT_KHZ) + 3);
    EXPECT_GE(get16(duty, 44 + 2 * 2), 1) << "measurement 4: transmitters heard on channel 6";

    const Bytes& sweep = newest[{0x2220, 30}];
    ASSERT_EQ(sweep.size(), 20u + 2 * 200);
    EXPECT_EQ(get32(sweep, 8), 2437000u);
    // 200 kHz points against the band's 156 kHz: a little more of the access point's power each.
    EXPECT_NEAR(sweepPoint(sweep, 100), plateauDbm(-45, 40000.0 / 200), 1.0);

    // 20 ms at the oven: on for half of each mains cycle.
    const Bytes& time = newest[{0x2221, 31}];
    ASSERT_EQ(time.size(), 20u + 2 * 100);
    int on = 0;
    for (std::size_t i = 0; i < 100; ++i)
        on += sweepPoint(time, i) > OVEN_IN_POINT_DBM - 8 ? 1 : 0;
    EXPECT_GT(on, 30);
    EXPECT_LT(on, 70);

    const Bytes& reading = newest[{0x221C, 40}];
    ASSERT_EQ(reading.size(), 28u);
    EXPECT_EQ(reading[16], 20);
    EXPECT_EQ(reading[17], 1);
    EXPECT_EQ(reading[18], 8);
    EXPECT_EQ(reading[24], 1) << "the oven is heard";
    EXPECT_EQ(static_cast<std::int16_t>(get16(reading, 20)), -50 * 128);
    EXPECT_EQ(static_cast<std::int16_t>(get16(reading, 22)), 0) << "a steady level does not spread";

    const Bytes& capture = newest[{0x221F, 50}];
    ASSERT_EQ(capture.size(), 40u + 2 * 2000) << "1 ms of 8-bit I and Q at 2 MS/s";
    EXPECT_EQ(capture[8] & 0x80, 0) << "a single, last piece";
}

// A single-shot sweep fires once per arming; a continuous one stays armed and fires again.
TEST_F(StandInStreams, TriggeredSweepsFireOncePerArmingOnlyInSingleShot) {
    ASSERT_NO_FATAL_FAILURE(monitor24(FAST_UPDATE_US));
    struct Case {
        const char* text;
        std::uint16_t dataType;
        Bytes open;
        bool singleShot;
    };
    const SweepTrigger oven{OVEN_TRIGGER_DBM, SINGLE_SHOT};
    const SweepTrigger ovenContinuous{OVEN_TRIGGER_DBM, CONTINUOUS};
    const Case cases[] = {
        {"single-shot time sweep", 0x2221, pvt(31, 2450000, 5000, 50, FAST_UPDATE_US, oven), true},
        {"continuous time sweep", 0x2221, pvt(32, 2450000, 5000, 50, FAST_UPDATE_US, ovenContinuous), false},
        {"single-shot frequency sweep", 0x2220, pvf(33, 2450000, 20000, 100, FAST_UPDATE_US, oven), true},
        {"continuous frequency sweep", 0x2220, pvf(34, 2450000, 20000, 100, FAST_UPDATE_US, ovenContinuous), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Bytes> reply = client->request(c.open);
        ASSERT_EQ(statusOf(reply), 0);
        const std::uint32_t id = get32(c.open, 4);
        for (int arming = 0; arming < 2; ++arming) {
            SCOPED_TRACE(arming);
            const std::optional<Bytes> sweep = sweepOf(c.dataType, id);
            ASSERT_TRUE(sweep);
            EXPECT_EQ((*sweep)[17], 1) << "made by the trigger";
            if (c.dataType == 0x2221) {
                EXPECT_GE(sweepPoint(*sweep, 0), OVEN_TRIGGER_DBM) << "the sweep starts where the level reached the trigger";
            }
            if (c.singleShot) {
                EXPECT_EQ(sweepOf(c.dataType, id, 300ms), std::nullopt) << "one sweep per arming";
                ASSERT_EQ(statusOf(client->request(idCommand(0x2023, id))), 0);
            }
        }
        ASSERT_EQ(statusOf(client->request(idCommand(0x2012, id))), 0);
    }
}

// The trigger hears the noise as the receiver does: a level below the floor fires even where
// nothing transmits (5300 MHz lies between the 5 GHz access points' skirts and the jammer).
TEST_F(StandInStreams, ATriggerBelowTheNoiseFloorFires) {
    ASSERT_EQ(statusOf(client->request(monitorBand(2, 5300000, 40000, 0, FAST_UPDATE_US))), 0);
    const std::uint32_t id = 36;
    ASSERT_EQ(statusOf(client->request(
                  pvt(id, 5300000, 5000, 50, FAST_UPDATE_US, SweepTrigger{-110.0f, SINGLE_SHOT}))),
              0);
    const std::optional<Bytes> sweep = sweepOf(0x2221, id);
    ASSERT_TRUE(sweep);
    EXPECT_EQ((*sweep)[17], 1) << "made by the trigger";
    EXPECT_GE(sweepPoint(*sweep, 0), -110.0f);
    ASSERT_EQ(statusOf(client->request(idCommand(0x2012, id))), 0);
}

// A triggered time sweep starts the request's delay after the trigger instant: half a sweep
// before it puts the instant at the middle point, whatever the trigger mode.
TEST_F(StandInStreams, TriggeredTimeSweepStartsItsDelayAfterTheTrigger) {
    ASSERT_NO_FATAL_FAILURE(monitor24(FAST_UPDATE_US));
    const std::uint32_t id = 35;
    ASSERT_EQ(statusOf(client->request(
                  pvt(id, 2450000, 5000, 50, FAST_UPDATE_US, SweepTrigger{OVEN_TRIGGER_DBM, CONTINUOUS}, -2500))),
              0);
    for (int sweepNumber = 0; sweepNumber < 3; ++sweepNumber) {
        const std::optional<Bytes> sweep = sweepOf(0x2221, id);
        ASSERT_TRUE(sweep);
        EXPECT_GE(sweepPoint(*sweep, 25), OVEN_TRIGGER_DBM) << "the trigger instant, sweep " << sweepNumber;
    }
    ASSERT_EQ(statusOf(client->request(idCommand(0x2012, id))), 0);
}

TEST_F(StandInStreams, SnapshotCapturesWhenItsTriggerFires) {
    ASSERT_EQ(statusOf(client->request(classLoad(10, {}, templateBody("classifier.microwave.10.1.0")))), 0);
    struct Case {
        const char* what;
        std::uint8_t mode;
        float triggerDbm;
        bool captures;
    };
    const Case cases[] = {
        {"no trigger", 0, 0, true},
        {"the oven reaches the level", 2, -60, true},
        {"a level nothing reaches", 2, -20, false},
        {"a classified device on the frequency", 3, 0, true},
    };
    std::uint32_t id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(statusOf(client->request(snapshot(++id, 2450000, 2000, c.mode, c.triggerDbm))), 0);
        const std::optional<Bytes> capture = client->receiveType(0x221F, c.captures ? 5s : 300ms);
        ASSERT_EQ(capture.has_value(), c.captures);
        if (capture) {
            EXPECT_EQ(get32(*capture, 4), id);
            EXPECT_EQ(get32(*capture, 12), 2450000u);
            EXPECT_EQ((*capture)[33], c.mode);
            EXPECT_EQ(capture->size(), 40u + 2 * 4000);
        }
    }
}

struct Element {
    std::uint8_t tag;
    Bytes value;
};

std::vector<Element> elementsOf(const Bytes& event) {
    std::vector<Element> elements;
    for (std::size_t at = event.at(21); at + 2 <= event.size();) {
        const std::size_t length = event[at + 1];
        EXPECT_LE(at + 2 + length, event.size()) << "an element runs past the end";
        elements.push_back({event[at], Bytes(event.begin() + at + 2, event.begin() + at + 2 + length)});
        at += 2 + length;
    }
    return elements;
}

TEST_F(StandInStreams, InterfererEventsFollowTheLoadedTemplates) {
    ASSERT_NO_FATAL_FAILURE(monitor24(1000000));
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> channels = {
        {2401000, 2423000}, {2426000, 2448000}, {2451000, 2473000}};
    ASSERT_EQ(statusOf(client->request(classLoad(10, channels, templateBody("classifier.microwave.10.1.0")))), 0);
    // A reader at 900 MHz is on air, but no monitored band hears it.
    ASSERT_EQ(statusOf(client->request(classLoad(60, {}, templateBody("classifier.rfidreader.60.1.0"), 200000))), 0);

    const std::optional<Bytes> up = client->receiveType(0x2219);
    ASSERT_TRUE(up);
    EXPECT_EQ(get32(*up, 4), OVEN_ID);
    EXPECT_EQ((*up)[20], 0) << "Up";
    EXPECT_EQ((*up)[21], 24);
    EXPECT_EQ(get32(*up, 16), 0x3FFu) << "flags: template to transmitters, then the channel set";
    EXPECT_EQ(get32(*up, 24), 10u);
    EXPECT_EQ(static_cast<std::int16_t>(get16(*up, 44)), -50 * 256) << "the transmitter's level";
    EXPECT_EQ(get16(*up, 46), 50 * 256) << "on half the time";
    EXPECT_EQ(get32(*up, 51), 0x6u) << "heard on channels 1 and 2 (2443-2457 MHz)";
    EXPECT_EQ(up->size(), 55u);

    // Loaded with a period of a minute; an update of the template brings the next report closer.
    ASSERT_EQ(statusOf(client->request(classHeader(10, 200000, 1))), 0);
    const std::optional<Bytes> update = client->receiveType(0x2219);
    ASSERT_TRUE(update);
    EXPECT_EQ((*update)[20], 1) << "Update after the template's new period";
    EXPECT_EQ(get32(*update, 4), OVEN_ID);

    // A piconet has an address and two transmitters: the tag form.
    ASSERT_EQ(statusOf(client->request(classLoad(20, {}, templateBody("classifier.bluetooth.20.1.2")))), 0);
    const std::optional<Bytes> piconet = client->receiveType(0x221E);
    ASSERT_TRUE(piconet);
    EXPECT_EQ(get32(*piconet, 16), 20u);
    EXPECT_EQ((*piconet)[20], 0);
    std::map<std::uint8_t, Bytes> tags;
    for (Element& e : elementsOf(*piconet))
        tags[e.tag] = std::move(e.value);
    ASSERT_EQ(tags[4].size(), 4u) << "two levels";
    EXPECT_EQ(static_cast<std::int16_t>(get16(tags[4], 0)), -60 * 128);
    EXPECT_EQ(static_cast<std::int16_t>(get16(tags[4], 2)), -66 * 128);
    EXPECT_EQ(tags[17], (Bytes{1, 2})) << "master and slave";
    EXPECT_EQ(tags[8].size(), 6u) << "the piconet's address";
    EXPECT_EQ(tags.count(7), 0u) << "no channels loaded with the template, no channel set";

    // The oven goes Down before the unload is answered, and is heard of no more.
    ASSERT_TRUE(client->send(classHeader(10, 200000, 0)));
    bool down = false;
    std::vector<Bytes> read = readUntil([&](const std::vector<Bytes>& r) {
        if (r.empty())
            return false;
        const Bytes& m = r.back();
        if (get16(m, 2) == 0x2219 && m[20] == 2 && get32(m, 4) == OVEN_ID)
            down = true;
        return get16(m, 2) == 0x2119;
    });
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(statusOf(read.back()), 0);
    EXPECT_TRUE(down);
    read = readUntil([](const std::vector<Bytes>&) { return false; }, 500ms);
    for (const Bytes& m : read)
        EXPECT_NE(get16(m, 2), 0x2219) << "template " << get32(m, 24);
}

TEST_F(StandInStreams, ChannelSetsCarryTheFirstChannelsLast) {
    ASSERT_NO_FATAL_FAILURE(monitor24(1000000));
    // Channels 0-31 at 5 GHz, 32-39 across the oven: it is heard on 33-39, the piconet on 32-39.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> channels;
    for (std::uint32_t i = 0; i < 32; ++i)
        channels.push_back({5200000 + 1000 * i, 5200500 + 1000 * i});
    for (std::uint32_t i = 0; i < 8; ++i)
        channels.push_back({2440000 + 2000 * i, 2441000 + 2000 * i});
    ASSERT_EQ(statusOf(client->request(classLoad(10, channels, templateBody("classifier.microwave.10.1.0")))), 0);
    ASSERT_EQ(statusOf(client->request(classLoad(20, channels, templateBody("classifier.bluetooth.20.1.2")))), 0);

    const std::optional<Bytes> oven = client->receiveType(0x2219);
    ASSERT_TRUE(oven);
    ASSERT_EQ(oven->size(), 59u) << "two set words";
    EXPECT_EQ(get32(*oven, 51), 0xFEu) << "channels 32-39 first";
    EXPECT_EQ(get32(*oven, 55), 0u) << "channels 0-31 last";

    const std::optional<Bytes> piconet = client->receiveType(0x221E);
    ASSERT_TRUE(piconet);
    const std::vector<Element> elements = elementsOf(*piconet);
    auto set = std::find_if(elements.begin(), elements.end(), [](const Element& e) { return e.tag == 7; });
    ASSERT_NE(set, elements.end());
    EXPECT_EQ(set->value, (Bytes{0xFF, 0, 0, 0, 0})) << "the byte of channels 32-39 first";
}

TEST_F(StandInStreams, WifiMonitorReportsAccessPointsStationsAndChannels) {
    const std::optional<Bytes> monitor = client->request(protoMonitor(1, {2437, 2412, 5180}));
    ASSERT_EQ(statusOf(monitor), 0);
    EXPECT_EQ((*monitor)[6], 1) << "capabilities: extra record fields, traffic counters present";
    ASSERT_EQ(statusOf(client->request(wifiDetect({2437000}))), 0);

    std::set<std::uint16_t> bssChannels;
    bool ownRecord = false;
    bool stationRecord = false;
    bool nicStatus = false;
    bool channelEvent = false;
    readUntil([&](const std::vector<Bytes>& read) {
        if (!read.empty()) {
            const Bytes& m = read.back();
            switch (get16(m, 2)) {
            case 0x4202:
                EXPECT_EQ(m.size(), 60u);
                EXPECT_EQ(m[4] & 1, 1) << "up";
                bssChannels.insert(get16(m, 44));
                break;
            case 0x4203: {
                EXPECT_EQ(m.size(), 44u);
                const bool own = std::equal(m.begin() + 8, m.begin() + 14, m.begin() + 14);
                ownRecord |= own;
                stationRecord |= !own;
                EXPECT_EQ(get32(m, 32), 1000u) << "traffic over one record period";
                break;
            }
            case 0x4204:
                EXPECT_EQ(m.size(), 8u);
                EXPECT_EQ(m[4], 1) << "one NIC";
                nicStatus = true;
                break;
            case WIFI_EVENT:
                EXPECT_EQ(m.size(), 20u);
                EXPECT_EQ(get32(m, 4), 2437000u);
                EXPECT_EQ(m[8], channelEvent ? 1 : 0) << "seen, then updates";
                EXPECT_EQ(m[9], 16);
                EXPECT_EQ(m[10], 4);
                channelEvent = true;
                break;
            default:
                break;
            }
        }
        return bssChannels.size() == 3 && ownRecord && stationRecord && nicStatus && channelEvent;
    });
    EXPECT_EQ(bssChannels, (std::set<std::uint16_t>{2412, 2437, 5180}));
    EXPECT_TRUE(ownRecord);
    EXPECT_TRUE(stationRecord);
    EXPECT_TRUE(nicStatus);
    EXPECT_TRUE(channelEvent);

    // Every access point on air, each entry a whole BSS record.
    const std::optional<Bytes> list = client->request(simpleCommand(0x4005));
    ASSERT_EQ(statusOf(list), 0);
    ASSERT_EQ((*list)[6], 12);
    ASSERT_EQ((*list)[8], 60);
    EXPECT_EQ((list->size() - 12) % 60, 0u);
    EXPECT_GE((list->size() - 12) / 60, 5u);
    for (std::size_t at = 12; at + 60 <= list->size(); at += 60) {
        EXPECT_EQ(get16(*list, at), 60);
        EXPECT_EQ(get16(*list, at + 2), 0x4202);
    }

    // A slave that asked for the list hears the master's monitoring.
    std::unique_ptr<RawClient> slave = connectClient(*standIn);
    ASSERT_TRUE(slave);
    ASSERT_EQ(statusOf(slave->request(simpleCommand(0x4005))), 0);
    EXPECT_TRUE(slave->receiveType(0x4203));

    // Monitoring ended: once both replies are in, no more 802.11 messages.
    ASSERT_TRUE(client->send(protoMonitor(0, {})));
    ASSERT_TRUE(client->send(wifiDetect({})));
    const std::optional<std::vector<Bytes>> afterReply = readPast(0x211B, 1500ms);
    ASSERT_TRUE(afterReply) << "monitoring's end is never answered";
    for (const Bytes& m : *afterReply) {
        const std::uint16_t type = get16(m, 2);
        EXPECT_TRUE(type != WIFI_EVENT && (type & 0xFF00) != 0x4200) << std::hex << type;
    }
}

// A stand-in whose options fix the streams' interval, as the live benchmark's does.
class StandInFixedRateStreams : public StandInStreams {
protected:
    void SetUp() override {
        brevind::Options options = remoteOptions();
        options.streamUpdateUs = brevind::FASTEST_UPDATE_US;
        ASSERT_NO_FATAL_FAILURE(startWith(options));
    }
};

TEST_F(StandInFixedRateStreams, BandStreamsSendAtTheFixedIntervalWhateverTheClientAsks) {
    constexpr std::uint32_t kAskedUs = 1000 * 1000;
    ASSERT_NO_FATAL_FAILURE(monitor24(kAskedUs));
    ASSERT_EQ(statusOf(client->request(hwFft(1, 10, 0))), 0);
    ASSERT_EQ(statusOf(client->request(pvf(30, 2437000, 40000, 200, kAskedUs))), 0);
    std::size_t streams = 0;
    for (const brevind::ClientStreams& open : standIn->openStreams()) {
        for (const brevind::StreamInfo& stream : open.streams) {
            EXPECT_EQ(stream.updateUs, brevind::FASTEST_UPDATE_US);
            ++streams;
        }
    }
    EXPECT_EQ(streams, 2u);
    // Sweep times lie on the stream's grid: two of the FFT's are whole intervals apart, well
    // within the second the client asked for (a busy machine may skip a grid point).
    const std::optional<Bytes> first = sweepOf(0x2213, 10);
    const std::optional<Bytes> second = sweepOf(0x2213, 10);
    ASSERT_TRUE(first && second);
    const std::uint32_t apartMs = get32(*second, 12) - get32(*first, 12);
    EXPECT_GT(apartMs, 0u);
    EXPECT_EQ(apartMs % (brevind::FASTEST_UPDATE_US / 1000), 0u);
    EXPECT_LT(apartMs, kAskedUs / 1000);
}

TEST_F(StandInStreams, NothingMoreOnceAStreamItsBandOrItsClientEnds) {
    ASSERT_NO_FATAL_FAILURE(monitor24(20000));
    ASSERT_EQ(statusOf(client->request(hwFft(1, 10))), 0);
    ASSERT_EQ(statusOf(client->request(pvf(30, 2437000, 20000, 100, 20000))), 0);
    ASSERT_EQ(newestOf({{0x2213, 10}, {0x2220, 30}}).size(), 2u);

    const auto closeAndWatch = [&](std::uint32_t id, std::uint16_t silencedType) {
        ASSERT_TRUE(client->send(idCommand(0x2012, id)));
        const std::optional<std::vector<Bytes>> afterReply = readPast(0x2112, 300ms);
        ASSERT_TRUE(afterReply) << "closing " << id << " is never answered";
        for (const Bytes& m : *afterReply)
            EXPECT_NE(get16(m, 2), silencedType) << "after closing " << id;
    };
    closeAndWatch(30, 0x2220);
    closeAndWatch(1, 0x2213);

    // A second client with streams of its own leaves while they run; then the sensor stops
    // while the first one's stream runs and nobody reads.
    ASSERT_NO_FATAL_FAILURE(monitor24(20000));
    std::unique_ptr<RawClient> slave = connectClient(*standIn);
    ASSERT_TRUE(slave);
    ASSERT_EQ(statusOf(slave->request(hwFft(1, 77))), 0);
    ASSERT_TRUE(slave->receiveType(0x2213));
    slave->close();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (standIn->clientCount() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(standIn->clientCount(), 1u);
    ASSERT_EQ(statusOf(client->request(hwFft(1, 10))), 0);
    standIn->stop();
    EXPECT_TRUE(client->waitClosed());
}

}  // namespace
}  // namespace standin_test

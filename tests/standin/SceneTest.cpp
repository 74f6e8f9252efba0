// The stand-in's radio scene as a plain model: levels, timing and hopping of its transmitters,
// their coming and going, what a sweep makes of them, and which templates classify them.

#include "RadioScene.h"
#include "SweepMeasure.h"
#include "TemplateBody.h"
#include "TestBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace standin_test {
namespace {

using brevind::Emission;
using brevind::FrequencyGrid;
using brevind::RadioScene;
using brevind::SceneTime;

constexpr SceneTime MS = 1000;
constexpr SceneTime SECOND = 1000 * MS;

std::size_t deviceOfKind(const RadioScene& scene, const std::string& kind) {
    const auto& devices = scene.devices();
    auto it = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.kind == kind; });
    EXPECT_NE(it, devices.end()) << kind;
    return static_cast<std::size_t>(it - devices.begin());
}

std::vector<Emission> emissionsFrom(const RadioScene& scene, SceneTime t, int source) {
    std::vector<Emission> all;
    scene.emissionsAt(t, all);
    std::vector<Emission> from;
    std::copy_if(all.begin(), all.end(), std::back_inserter(from), [&](const Emission& e) { return e.source == source; });
    return from;
}

std::size_t pointNearest(const FrequencyGrid& grid, double frequencyKHz) {
    return static_cast<std::size_t>(std::lround((frequencyKHz - grid.firstKHz) / grid.stepKHz));
}

TEST(StandInScene, NoiseFloorAwayFromEveryTransmitter) {
    const RadioScene scene(1, 60);
    // 5280-5320 MHz: between the 5 GHz access points' skirts and the jammer.
    const FrequencyGrid grid = FrequencyGrid::across(5300000, 40000, 256);
    const auto sweep = brevind::measureSweep(scene, grid, 0, SECOND, 1, 48);
    double sum = 0;
    for (std::size_t i = 0; i < grid.count; ++i) {
        EXPECT_NEAR(sweep.averageDbm[i], -95.0, 2.01) << i;
        EXPECT_EQ(sweep.dutyPercent[i], 0.0f);
        sum += sweep.averageDbm[i];
    }
    EXPECT_NEAR(sum / static_cast<double>(grid.count), -95.0, 0.5);
    std::set<float> distinct(sweep.averageDbm.begin(), sweep.averageDbm.end());
    EXPECT_GT(distinct.size(), grid.count / 2) << "the floor varies from point to point";
}

double plateauShareDb(double pointKHz) { return plateauDbm(0, pointKHz); }

// The power of the points whose middle lies in [lowKHz, highKHz), as the console sums a channel.
double powerWithin(const std::vector<float>& levels, const FrequencyGrid& grid, double lowKHz, double highKHz) {
    double milliwatts = 0;
    for (std::size_t i = 0; i < grid.count; ++i) {
        const double f = grid.frequencyKHz(i);
        if (f >= lowKHz && f < highKHz)
            milliwatts += std::pow(10.0, levels[i] / 10.0);
    }
    return 10 * std::log10(milliwatts);
}

TEST(StandInScene, AccessPointLevelsOnTheirChannels) {
    const RadioScene scene(1, 60);
    const FrequencyGrid grid = FrequencyGrid::across(BAND24_CENTRE, BAND24_SPAN, BAND24_POINTS);
    const auto sweep = brevind::measureSweep(scene, grid, 0, SECOND, 1, 48);
    const std::size_t channel6 = pointNearest(grid, 2437000);
    const double plateau = -45.0 + plateauShareDb(grid.stepKHz);
    EXPECT_NEAR(sweep.peakDbm[channel6], plateau, 1.0);
    EXPECT_NEAR(sweep.averageDbm[channel6], plateau + 10 * std::log10(0.7), 1.0)
        << "a busy access point: on air 70 % of the time";
    EXPECT_NEAR(sweep.dutyPercent[channel6], 70.0f, 20.0f);
    EXPECT_NEAR(powerWithin(sweep.peakDbm, grid, 2426000, 2448000), -45.0, 1.0) << "channel 6 holds all of it";
    // The OFDM shoulders: -20 dB at 11 MHz from the centre, -28 dB at 20 MHz. In the sweep the
    // shoulders stand only a few dB above the floor and the hoppers, so they are checked on the
    // shape and on what a point holds of it.
    const Emission ofdm{2437000, 20000, -45, brevind::Shape::Ofdm, 0};
    const auto pointShare = [&](double offsetKHz) {
        return 10 * std::log10(brevind::powerShare(ofdm, offsetKHz - 78.125, offsetKHz + 78.125));
    };
    EXPECT_NEAR(pointShare(-11000) - pointShare(0), -20.0, 0.2);
    EXPECT_EQ(brevind::shapeDb(ofdm, 5000), 0.0f);
    EXPECT_FLOAT_EQ(brevind::shapeDb(ofdm, -11000), -20.0f);
    EXPECT_FLOAT_EQ(brevind::shapeDb(ofdm, 20000), -28.0f);
    EXPECT_NEAR(brevind::powerShare(ofdm, -40000, 40000), 1.0, 1e-9);
    EXPECT_NEAR(brevind::powerShare(ofdm, -78.125, 78.125), 156.25 / OFDM_EQUIVALENT_KHZ, 1e-4);
    // Channels 1 and 11 are weaker, and so is anything hopping across them.
    EXPECT_LT(sweep.peakDbm[pointNearest(grid, 2412000)], plateau - 5);
    EXPECT_LT(sweep.peakDbm[pointNearest(grid, 2462000)], plateau - 5);
    EXPECT_LT(sweep.averageDbm[pointNearest(grid, 2462000)], sweep.averageDbm[channel6] - 10);
}

// However finely or coarsely the span is cut, the channel holds the signal's power; each point
// holds its share of it, and of the noise.
TEST(StandInScene, AChannelHoldsTheSignalsPowerAtEveryPointWidth) {
    const RadioScene scene(1, 60);
    for (const std::size_t points : {16u, 40u, 151u, 534u, 1024u, 4096u}) {
        SCOPED_TRACE(points);
        const FrequencyGrid grid = FrequencyGrid::across(2437000, 30000, points);
        const auto sweep = brevind::measureSweep(scene, grid, 0, SECOND, 1, 48);
        EXPECT_NEAR(powerWithin(sweep.peakDbm, grid, 2426000, 2448000), -45.0, 1.0);
        if (grid.stepKHz < 8000)
            EXPECT_NEAR(sweep.peakDbm[pointNearest(grid, 2437000)], -45.0 + plateauShareDb(grid.stepKHz), 1.0);
    }
    // Nothing on air: 10 dB less noise in a point a tenth as wide.
    for (const double pointKHz : {15.625, 156.25, 1562.5}) {
        const FrequencyGrid grid = FrequencyGrid::across(5300000, 40000, static_cast<std::size_t>(40000 / pointKHz));
        const auto sweep = brevind::measureSweep(scene, grid, 0, SECOND, 1, 48);
        double sum = 0;
        for (const float level : sweep.averageDbm)
            sum += level;
        EXPECT_NEAR(sum / static_cast<double>(grid.count), -95.0 + 10 * std::log10(pointKHz / 156.25), 0.5)
            << pointKHz;
    }
}

// A reader dwells on one channel for a while: over a moment of its dwell the channel it reports
// holds its reported level, at the RFID band's own point width and at others.
TEST(StandInScene, AReadersChannelHoldsTheLevelItReports) {
    const RadioScene scene(1, 60);
    const std::size_t reader = deviceOfKind(scene, "rfidreader");
    for (const std::size_t points : {26u, 555u, 2000u}) {
        SCOPED_TRACE(points);
        const FrequencyGrid grid = FrequencyGrid::across(915000, 26000, points);
        const SceneTime at = 100 * MS;
        const brevind::DeviceReport report = scene.deviceReport(reader, at);
        const auto sweep = brevind::measureSweep(scene, grid, at, at + MS, 1, 4);
        const double centre = report.transmitters.front().centreKHz;
        // A point as wide as the channel or wider: the two points nearest the reader hold it.
        const double half = std::max(250.0, grid.stepKHz);
        EXPECT_NEAR(powerWithin(sweep.peakDbm, grid, centre - half, centre + half),
                    report.transmitters.front().levelDbm, 0.5);
    }
}

TEST(StandInScene, AChannelIsBusyOnlyWithTheSignalsOnIt) {
    // The 5 GHz band as the duty-cycle stream measures it, on the 20 MHz channels 36-48 and
    // 149-153: access points on 36, 44 and 149; 40, 48 and 153 hear only their neighbours' skirts.
    const RadioScene scene(1, 60);
    const FrequencyGrid grid = FrequencyGrid::across(5500000, 700000, 4480);
    const auto channel = [](std::uint32_t number) {
        const std::uint32_t centre = 5000000 + 5000 * number;
        return brevind::FrequencyRange{centre - 10000, centre + 10000};
    };
    const std::vector<brevind::FrequencyRange> ranges = {channel(36), channel(40),  channel(44),
                                                         channel(48), channel(149), channel(153)};
    double busy[6] = {};
    double sources[6] = {};
    constexpr int SWEEPS = 10;
    for (int sweep = 0; sweep < SWEEPS; ++sweep) {
        const auto stats = brevind::measureSweep(scene, grid, sweep * SECOND, (sweep + 1) * SECOND,
                                                 static_cast<std::uint64_t>(sweep), 96, ranges);
        ASSERT_EQ(stats.ranges.size(), ranges.size());
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            busy[r] += stats.ranges[r].busyPercent / SWEEPS;
            sources[r] += static_cast<double>(stats.ranges[r].sources) / SWEEPS;
        }
    }
    for (const std::size_t empty : {1u, 3u, 5u}) {
        EXPECT_EQ(busy[empty], 0.0) << "range " << empty;
        EXPECT_EQ(sources[empty], 0.0) << "range " << empty;
    }
    for (const std::size_t occupied : {0u, 2u, 4u})
        EXPECT_GT(busy[occupied], 20.0) << "range " << occupied;
    // Where the skirts of the neighbours meet, the spectrum still shows them.
    const auto sweep = brevind::measureSweep(scene, grid, 0, SECOND, 0, 96, ranges);
    EXPECT_GT(sweep.peakDbm[pointNearest(grid, 5190500)],
              RadioScene::noiseFloorDbm(grid.stepKHz) + brevind::BUSY_ABOVE_NOISE_DB);
}

TEST(StandInScene, MicrowaveOvenIsOnForHalfOfEveryMainsCycleAndWanders) {
    const RadioScene scene(1, 60);
    const std::size_t oven = deviceOfKind(scene, "microwave");
    int on = 0;
    double lowest = 1e9;
    double highest = 0;
    constexpr int SAMPLES = 2000;
    for (int i = 0; i < SAMPLES; ++i) {
        const SceneTime t = i * 2437;  // 4.9 s, not in step with the mains
        const auto emissions = emissionsFrom(scene, t, static_cast<int>(oven));
        EXPECT_EQ(!emissions.empty(), t % (20 * MS) < 10 * MS) << t;
        on += emissions.empty() ? 0 : 1;
        for (const Emission& e : emissions) {
            lowest = std::min(lowest, e.centreKHz);
            highest = std::max(highest, e.centreKHz);
        }
    }
    EXPECT_NEAR(on, SAMPLES / 2, SAMPLES / 20);
    EXPECT_GE(lowest, 2447000 - 1);
    EXPECT_LE(highest, 2453000 + 1);
    EXPECT_GT(highest - lowest, 4000) << "the magnetron drifts a few MHz";
}

TEST(StandInScene, BluetoothHopsSixteenHundredTimesASecondInsideItsBand) {
    const RadioScene scene(1, 60);
    const std::size_t piconet = deviceOfKind(scene, "bluetooth");
    std::set<double> channels;
    for (SceneTime slot = 0; slot < 1600; ++slot) {
        const auto emissions = emissionsFrom(scene, slot * 625 + 100, static_cast<int>(piconet));
        ASSERT_EQ(emissions.size(), 1u) << slot;
        const double centre = emissions.front().centreKHz;
        EXPECT_GE(centre, 2402000);
        EXPECT_LE(centre, 2480000);
        EXPECT_EQ(std::fmod(centre, 1000.0), 0.0);
        EXPECT_EQ(emissions.front().widthKHz, 1000);
        channels.insert(centre);
        EXPECT_TRUE(emissionsFrom(scene, slot * 625 + 500, static_cast<int>(piconet)).empty()) << "between bursts";
    }
    EXPECT_GT(channels.size(), 70u) << "a second of hops covers nearly all 79 channels";
}

TEST(StandInScene, SameSeedSameSceneOtherSeedOtherNoise) {
    const RadioScene a(7, 60);
    const RadioScene b(7, 60);
    const RadioScene c(8, 60);
    const FrequencyGrid grid = FrequencyGrid::across(BAND24_CENTRE, BAND24_SPAN, BAND24_POINTS);
    const auto first = brevind::measureSweep(a, grid, 3 * SECOND, 4 * SECOND, 4, 48);
    const auto again = brevind::measureSweep(b, grid, 3 * SECOND, 4 * SECOND, 4, 48);
    const auto other = brevind::measureSweep(c, grid, 3 * SECOND, 4 * SECOND, 4, 48);
    EXPECT_EQ(first.averageDbm, again.averageDbm);
    EXPECT_EQ(first.peakDbm, again.peakDbm);
    EXPECT_EQ(first.dutyPercent, again.dutyPercent);
    EXPECT_NE(first.averageDbm, other.averageDbm);
    EXPECT_EQ(a.stations().front().mac, b.stations().front().mac);
}

TEST(StandInScene, TransmittersComeAndGoAndAreHeardFromTheStart) {
    const RadioScene scene(3, 2);  // a two-second churn
    for (std::size_t d = 0; d < scene.devices().size(); ++d) {
        EXPECT_TRUE(scene.devicePresence(d, 0).onAir) << d;
        std::set<std::uint32_t> appearances;
        bool wentAway = false;
        for (SceneTime t = 0; t < 20 * SECOND; t += 100 * MS) {
            const brevind::Presence p = scene.devicePresence(d, t);
            wentAway |= !p.onAir;
            if (p.onAir)
                appearances.insert(p.appearance);
        }
        EXPECT_TRUE(wentAway) << d;
        EXPECT_GT(appearances.size(), 3u) << d;
        EXPECT_NE(RadioScene::deviceId(d, 0), RadioScene::deviceId(d, 1));
    }
    for (std::size_t ap = 0; ap < scene.accessPoints().size(); ++ap) {
        if (scene.accessPoints()[ap].permanent) {
            EXPECT_TRUE(scene.accessPointPresence(ap, 19 * SECOND).onAir);
        }
    }
}

// A silenced transmitter is never on air, nor are the stations of a silenced network; everything
// else sends exactly what it sends in the whole scene, under the same ids.
TEST(StandInScene, SilencedTransmittersLeaveTheRestAsTheyAre) {
    const RadioScene whole(1, 60);
    const RadioScene quiet(1, 60, {"bluetooth", "Brevind-Office"});
    const std::size_t piconet = deviceOfKind(whole, "bluetooth");
    const std::size_t office = 0;
    ASSERT_EQ(whole.accessPoints()[office].ssid, "Brevind-Office");
    for (SceneTime t = 0; t < 2 * SECOND; t += 7 * MS + 3) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(quiet.devicePresence(piconet, t).onAir);
        EXPECT_FALSE(quiet.accessPointPresence(office, t).onAir);
        std::vector<Emission> expected;
        whole.emissionsAt(t, expected);
        std::erase_if(expected, [&](const Emission& e) {
            const bool officeStation = e.source >= brevind::STATION_SOURCES &&
                                       whole.stations()[static_cast<std::size_t>(e.source - brevind::STATION_SOURCES)]
                                               .accessPoint == office;
            return e.source == brevind::DEVICE_SOURCES + static_cast<int>(piconet) ||
                   e.source == brevind::ACCESS_POINT_SOURCES + static_cast<int>(office) || officeStation;
        });
        std::vector<Emission> heard;
        quiet.emissionsAt(t, heard);
        ASSERT_EQ(heard.size(), expected.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].source, expected[i].source);
            EXPECT_EQ(heard[i].centreKHz, expected[i].centreKHz);
            EXPECT_EQ(heard[i].levelDbm, expected[i].levelDbm);
        }
    }
    EXPECT_TRUE(quiet.devicePresence(deviceOfKind(quiet, "microwave"), 0).onAir);
}

// The phone's handset joins and leaves its base with calls: as often as the churn lets
// transmitters come and go, so a scene whose transmitters stay keeps every device's shape.
// Between calls the base beacons alone and is still reported as the base.
TEST(StandInScene, ThePhonesCallsFollowTheChurn) {
    struct Case {
        unsigned churnSecs;
        bool callsChange;
    } cases[] = {{60, true}, {86400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.churnSecs);
        const RadioScene scene(7, c.churnSecs);
        const std::size_t phone = deviceOfKind(scene, "dectphone");
        std::set<std::size_t> shapes;
        for (SceneTime t = 0; t < 10 * 60 * SECOND; t += 500 * MS) {
            const brevind::DeviceReport report = scene.deviceReport(phone, t);
            shapes.insert(report.transmitters.size());
            ASSERT_FALSE(report.transmitters.empty());
            EXPECT_EQ(report.transmitters[0].kind, 1);
            if (report.transmitters.size() > 1)
                EXPECT_EQ(report.transmitters[1].kind, 2);
        }
        EXPECT_EQ(shapes.size() > 1, c.callsChange);
    }
}

std::string templateFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(PROJECT_SOURCE_DIR) / "serverLib/Sarn/classifiers/set" / name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

brevind::TemplateBody bodyOf(const std::string& text) {
    return brevind::parseTemplateBody({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(StandInScene, TheProjectsTemplatesClassifyTheirDevices) {
    const RadioScene scene(1, 60);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"classifier.microwave.10.1.0", {"microwave"}},
        {"classifier.bluetooth.20.1.2", {"bluetooth"}},
        {"classifier.dectphone.30.1.1", {"dectphone"}},
        {"classifier.fhssphone.31.1.0", {}},
        {"classifier.analogvideo.40.1.0", {"analogvideo"}},
        {"classifier.jammer24.50.1.0", {}},
        {"classifier.jammer5.51.1.0", {"jammer5"}},
        {"classifier.rfidreader.60.1.0", {"rfidreader", "rfidreader"}},
        {"classifier.fixedfreq.70.1.0", {"fixedfreq"}},
        {"classifier.continuous.71.1.0", {"continuous"}},
    };
    for (const auto& [file, kinds] : expected) {
        const brevind::TemplateBody body = bodyOf(templateFile(file));
        ASSERT_TRUE(body.usable()) << file;
        std::vector<std::string> classified;
        for (const auto& device : scene.devices())
            if (brevind::describes(body, device))
                classified.push_back(device.kind);
        EXPECT_EQ(classified, kinds) << file;
    }
}

TEST(StandInScene, TemplateBodiesTheStandInCannotRead) {
    const char* const cases[] = {
        "kind=microwave\nlowKHz=2440000\nhighKHz=2480000\n",                       // no format
        "format=2\nkind=microwave\nlowKHz=2440000\nhighKHz=2480000\n",             // a later format
        "format=1\nkind=microwave\nlowKHz=24x0000\nhighKHz=2480000\n",             // not a number
        "format=1\nkind=microwave\nlowKHz=2480000\nhighKHz=2440000\n",             // upside down
        "format=1\nlowKHz=2440000\nhighKHz=2480000\n",                             // no kind
        "",
    };
    for (const char* text : cases)
        EXPECT_FALSE(bodyOf(text).usable()) << text;
    // Comments, CR LF line ends, unknown keys and the zero padding before the ranges are fine.
    const std::string padded = std::string("# oven\r\nformat=1\r\nkind=microwave\r\ncolour=blue\r\nlowKHz=2440000\r\n"
                                           "highKHz=2480000\r\n") + std::string(3, '\0');
    const brevind::TemplateBody body = bodyOf(padded);
    EXPECT_TRUE(body.usable());
    EXPECT_EQ(body.kind, "microwave");
    EXPECT_EQ(body.highKHz, 2480000u);
}

}  // namespace
}  // namespace standin_test

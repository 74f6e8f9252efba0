/*
 * Checks how ChannelSummaryCache turns interferers, networks and measured duty cycles into one
 * summary per channel and rows per category. A test sets the fake session's records and delivers
 * them, reports a measured point through onAqPoint, and reads back copies with summary() and
 * rows(). The measured duty cycle is the limit: interferers that add up to more are cut down to
 * fit, and what they leave over becomes the Wi-Fi row, category -3. The last tests write
 * recordings by hand or with save() and read them back with restore(). The resource library is
 * loaded once for the whole suite.
 */
#include "CacheFakes.h"
#include "../kestor-session/KestorFixture.h"

#include "caches/ChannelSummaryBufferImpl.h"
#include "caches/ChannelSummaryCache.h"
#include "session/KestorStrings.h"

#include <Sarn/DiskIO.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>

using namespace cachestest;
using kestor::ChannelSummaryCache;

namespace {

class CountingListener final : public NotificationCallback {
public:
    void notify() override { ++count; }
    std::atomic<int> count{0};
};

class ChannelSummaryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kestor::setLibraryModulePath(kestortest::binaryFolder() + "/libKestor.so");
        ASSERT_TRUE(kestor::loadResourceLibrary());
    }
    static void TearDownTestSuite() {
        kestor::freeResourceLibrary();
        kestor::setLibraryModulePath({});
    }
    void SetUp() override {
        smc[1] = &smc1;
        smc[6] = &smc6;
        // Channels 1 and 6 have a duty-cycle buffer, while 11 is monitored without one. The
        // tear-down closes cache, so a test that closes it must put a new one in its place.
        cache = new ChannelSummaryCache(&smcMap(), &session);
    }
    void TearDown() override { cache->close(); }
    ChannelSummaryCache::SmcBufferMap& smcMap() { return smc; }

    void interferers(std::vector<Interferer> records) {
        session.interferers.records = std::move(records);
        session.deliverInterferers();
    }
    void measured(FakeSmcBuffer& buffer, int channel, float percent) {
        // onAqPoint is given the channel and a centre frequency of 0 but no percentage, so the
        // value must stand in the buffer before the call.
        buffer.last.floatValue = percent;
        buffer.last.time = 1000;
        cache->onAqPoint(channel, 0);
    }
    ChannelSummary summary(int channel) {
        ChannelSummary out[16];
        const int n = cache->cpyChannelSummaries(out, 16);
        for (int i = 0; i < n; ++i)
            if (out[i].channelNumber == channel)
                return out[i];
        ADD_FAILURE() << "no entry for channel " << channel;
        return ChannelSummary(channel);
    }
    std::vector<ChannelCatagorySummary> rows() {
        // One slot more than counted: if the copy yields more rows than the count promised, the
        // extra row shows up in the size and is not cut off.
        std::vector<ChannelCatagorySummary> out(static_cast<std::size_t>(cache->getCategorySummaryCount()) + 1);
        out.resize(static_cast<std::size_t>(cache->cpyCategorySummaries(out.data(), static_cast<int>(out.size()))));
        return out;
    }
    static Interferer continuous(int category, float level, std::vector<int> channels) {
        Interferer i = makeInterferer(CONTINUOUS, category, std::move(channels));
        i.level16 = level;
        i.hasLevel16 = 1;
        return i;
    }

    CacheSession session;
    FakeSmcBuffer smc1, smc6;
    ChannelSummaryCache::SmcBufferMap smc;
    ChannelSummaryCache* cache = nullptr;
};

TEST_F(ChannelSummaryTest, EveryCategoryTextNamesACategoryOfTheClassifierSet) {
    std::set<std::u16string> categories;
    for (const auto& [type, category] : classifierCategories())
        categories.insert(category);
    for (unsigned id : {2096u, 2098u, 2099u, 2100u, 2101u, 2102u})
        EXPECT_TRUE(categories.count(kestor::loadKestorString(id))) << "text " << id;
}

TEST_F(ChannelSummaryTest, NoDataYet) {
    EXPECT_EQ(cache->status(), 1);
    EXPECT_EQ(cache->size(), 0);
    ChannelSummary summaries[4];
    ChannelCatagorySummary categories[4];
    EXPECT_EQ(cache->cpyChannelSummaries(summaries, 4), 0);
    EXPECT_EQ(cache->cpyCategorySummaries(categories, 4), 0);
}

TEST_F(ChannelSummaryTest, DutyCycleOfEachKind) {
    Interferer video = makeInterferer(999, -5, {11});
    video.deviceType = 3;
    Interferer bluetoothNoLevel = makeInterferer(BLUETOOTH, 4, {1});
    // A jammer's 100 is divided over its channels, which gives 50 for channels 1 and 6 together. A
    // microwave's 43 stays undivided however many channels it lists. A continuous device on one
    // channel counts with the level it reports.
    struct Case {
        Interferer interferer;
        float expected;
    } cases[] = {
        {makeInterferer(MICROWAVE, 1, {1, 6}), 43.0f},
        {makeInterferer(JAMMER, 2, {1, 6}), 50.0f},
        {makeInterferer(JAMMER, 2, {6}), 100.0f},
        {makeInterferer(JAMMER, 2, {1, 99}), 100.0f},  // the unmonitored channel is skipped
        {makeInterferer(JAMMER, 2, {99}), 0.0f},
        {continuous(3, 37.5f, {6}), 37.5f},
        {bluetoothNoLevel, 0.0f},
        {video, 100.0f},
        {makeInterferer(60, 7, {1}), 0.0f},   // RFID readers take no share
        {makeInterferer(4242, 7, {1}), 0.0f}, // unknown classifier
    };
    Interferer bluetooth = makeInterferer(BLUETOOTH, 4, {1, 6});
    bluetooth.level16 = 30.0f;
    bluetooth.hasLevel16 = 1;
    // Level 30 over two equally wide channels: 30 x 0.5 = 15.
    EXPECT_FLOAT_EQ(cache->interfererDutyCycle(bluetooth), 15.0f);
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cache->interfererDutyCycle(c.interferer), c.expected) << "template " << c.interferer.templateId;
}

TEST_F(ChannelSummaryTest, ChannelShareMergesOverlapsAndAvoidsZeroWidth) {
    // Channels 1 and 2 overlap (2402-2422 and 2407-2427): one 25 MHz range.
    session.channels.emplace_back(2, 2, 2407 * MHZ, 2427 * MHZ, u"");
    session.channels.emplace_back(20, 20, 2500 * MHZ, 2500 * MHZ, u"");
    ChannelSummaryCache local(nullptr, &session);
    // One channel's 20 MHz over the 25 MHz from 2402 to 2427. Without merging, the width would be
    // 40 and the share 0.5.
    EXPECT_FLOAT_EQ(local.channelShare(makeInterferer(JAMMER, 2, {1, 2})), 20.0f / 25.0f);
    EXPECT_FLOAT_EQ(local.channelShare(makeInterferer(JAMMER, 2, {1, 6})), 0.5f);
    // A width of 0, whether from a channel without extent or from an empty list, gives a share of
    // 0 and no division by it.
    EXPECT_FLOAT_EQ(local.channelShare(makeInterferer(JAMMER, 2, {20})), 0.0f);
    EXPECT_FLOAT_EQ(local.channelShare(makeInterferer(JAMMER, 2, {})), 0.0f);
}

TEST_F(ChannelSummaryTest, MicrowaveAddsToEachOfItsChannelsAndListenersAreTold) {
    CountingListener listener;
    auto* buffer = new kestor::ChannelSummaryBufferImpl(&listener, cache);
    interferers({makeInterferer(MICROWAVE, 1, {1, 6}, -55.0f)});
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(buffer->getChannelSummaryCount(), 2);
    EXPECT_EQ(cache->status(), 2);
    measured(smc1, 1, 90.0f);
    measured(smc6, 6, 90.0f);
    EXPECT_EQ(listener.count, 3);  // a new duty cycle is news too: nothing else may follow it
    for (int channel : {1, 6}) {
        const ChannelSummary s = summary(channel);
        EXPECT_EQ(s.interfererCount, 1);
        // 43 fits within the measured 90, so it is not scaled.
        EXPECT_EQ(s.interfererDutyCycle, 43);
        EXPECT_EQ(s.measuredDutyCycle, 90);
        EXPECT_FLOAT_EQ(s.maxInterferencePower, -55.0f);
        // -1000 stands where no in-network access point gives a signal to compare.
        EXPECT_FLOAT_EQ(s.signalMargin, -1000.0f);
        EXPECT_EQ(s.centerFrequencyHz, 0);  // onAqPoint sets what it is given
    }
    buffer->close();
    interferers({});
    measured(smc1, 1, 80.0f);
    EXPECT_EQ(listener.count, 3);  // a closed buffer is no longer told
}

TEST_F(ChannelSummaryTest, WhatWasAnnouncedBeforeTheCacheOpenedIsCountedAtOnce) {
    // A steady device is announced again only a minute later, a network 20 s later: the cache
    // that opens after their announcements counts them without waiting for the next.
    cache->close();
    // Put in place without a delivery: the new cache has to read the buffers itself when it opens.
    session.interferers.records = {makeInterferer(MICROWAVE, 1, {6})};
    session.bss.records = {makeBss(6, -6, -50.0f)};
    smc[6] = &smc6;
    cache = new ChannelSummaryCache(&smcMap(), &session);
    measured(smc6, 6, 90.0f);
    const ChannelSummary s = summary(6);
    EXPECT_EQ(s.interfererCount, 1);
    EXPECT_EQ(s.interfererDutyCycle, 43);
    EXPECT_EQ(s.inNetworkApCount, 1);
    EXPECT_FLOAT_EQ(s.inNetworkApPower, -50.0f);
    const auto r = rows();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].category, 1);
    EXPECT_FLOAT_EQ(r[0].dutyCycle, 43.0f);
}

TEST_F(ChannelSummaryTest, SaturationKeepsOnlyTheSaturatingCategory) {
    interferers({makeInterferer(MICROWAVE, 1, {6}, -70.0f), continuous(3, 96.0f, {6}),
                 makeInterferer(MICROWAVE, 1, {6}, -40.0f)});
    measured(smc6, 6, 100.0f);
    const ChannelSummary s = summary(6);
    EXPECT_EQ(s.interfererCount, 3);
    EXPECT_FLOAT_EQ(s.maxInterferencePower, -40.0f);
    // The two microwaves would add 86 to the 96. They are left out, since the continuous device
    // alone already fills the channel.
    EXPECT_EQ(s.interfererDutyCycle, 96);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);  // the continuous category and the 4 % Wi-Fi row
    EXPECT_EQ(r[0].category, 3);
    EXPECT_FLOAT_EQ(r[0].dutyCycle, 96.0f);
    EXPECT_EQ(r[0].count, 1);
    EXPECT_EQ(r[1].category, -3);
}

TEST_F(ChannelSummaryTest, CategoryRowsAreScaledToTheMeasuredDutyCycle) {
    // Channel 1: measured 40, interferers 80. Channel 6: measured 60, interferers 20.
    interferers({makeInterferer(MICROWAVE, 1, {1}), continuous(3, 37.0f, {1}), continuous(3, 20.0f, {6})});
    session.bss.records = {makeBss(6, -6, -50.0f), makeBss(6, -7, -60.0f), makeBss(6, -3, -65.0f)};
    // One notification is enough: the count of 3 below shows that the other two records are read
    // from the buffer as well.
    session.deliverBss(&session.bss.records[0]);
    measured(smc1, 1, 40.0f);
    measured(smc6, 6, 60.0f);
    // 43 + 37 = 80 against a measured 40, so each share is halved.
    EXPECT_EQ(summary(1).interfererDutyCycle, 40);
    // Two rows for channel 1, where nothing is left for Wi-Fi, and two for channel 6.
    EXPECT_EQ(cache->getCategorySummaryCount(), 4);
    const auto r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].channelNumber, 1);
    EXPECT_FLOAT_EQ(r[0].dutyCycle, 21.5f);  // microwave 43 x 0.5
    EXPECT_FLOAT_EQ(r[1].dutyCycle, 18.5f);
    EXPECT_EQ(r[2].channelNumber, 6);
    EXPECT_FLOAT_EQ(r[2].dutyCycle, 20.0f);
    EXPECT_EQ(r[3].category, -3);
    // 60 measured less 20 from the interferer, which fits and stays unscaled.
    EXPECT_FLOAT_EQ(r[3].dutyCycle, 40.0f);
    EXPECT_EQ(r[3].count, 3);
    // Rows stop at max.
    ChannelCatagorySummary two[2];
    EXPECT_EQ(cache->cpyCategorySummaries(two, 2), 2);
}

TEST_F(ChannelSummaryTest, BssCountsPowersAndSignalMargin) {
    interferers({makeInterferer(MICROWAVE, 1, {6}, -80.0f)});
    Bss adHoc = makeBss(6, -3, -75.0f);
    // The flag is what makes it ad hoc: the same category without it counts as another access
    // point, as on channel 1.
    adHoc.flagA = 1;
    Bss retired = makeBss(6, -6, -20.0f);
    // Must drop out entirely; at -20 it would otherwise be the strongest signal on the channel.
    retired.active = 2;
    session.bss.records = {makeBss(6, -6, -50.0f), makeBss(6, -6, -45.0f), makeBss(6, -7, -70.0f), adHoc,
                           retired, makeBss(1, -3, -30.0f, {1, 6})};
    session.deliverBss(&session.bss.records[0]);
    const ChannelSummary s = summary(6);
    EXPECT_EQ(s.inNetworkApCount, 2);
    EXPECT_EQ(s.knownApCount, 1);
    EXPECT_EQ(s.adHocBssCount, 1);
    EXPECT_EQ(s.otherApCount, 0);
    // The network on channel 1 that also lists 6. Its -30 does not enter channel 6's interference
    // power.
    EXPECT_EQ(s.overlappingBssCount, 1);
    EXPECT_EQ(s.bssPrimary, 1);
    EXPECT_EQ(s.wifiPresent, 1);
    EXPECT_FLOAT_EQ(s.inNetworkApPower, -45.0f);
    // The weaker in-network AP (-50) is the strongest interference.
    EXPECT_FLOAT_EQ(s.maxInterferencePower, -50.0f);
    // Own signal less the strongest interference: -45 - (-50) = 5.
    EXPECT_FLOAT_EQ(s.signalMargin, 5.0f);
    EXPECT_EQ(summary(1).otherApCount, 1);
    EXPECT_FLOAT_EQ(summary(1).signalMargin, -1000.0f);
}

TEST_F(ChannelSummaryTest, EventWithoutBssSetsTheEventFlag) {
    Wifi802EventData event;
    event.channelId = 11;
    event.kind = 1;
    // No BSS record comes with the event, so word1 is 0 and word2 points to the event, which must
    // live until the last notify.
    session.bssCallback->word1 = 0;
    session.bssCallback->word2 = reinterpret_cast<std::uintptr_t>(&event);
    session.bssCallback->notify();
    EXPECT_EQ(summary(11).wifiEvent, 1);
    EXPECT_EQ(summary(11).wifiPresent, 1);
    EXPECT_EQ(summary(11).centerFrequencyHz, 2462 * MHZ);
    event.kind = 2;
    session.bssCallback->notify();
    EXPECT_EQ(summary(11).wifiPresent, 0);
}

TEST_F(ChannelSummaryTest, DisableClosesTheSourcesAndEmptiesTheCache) {
    interferers({makeInterferer(MICROWAVE, 1, {1})});
    cache->disable();
    EXPECT_TRUE(session.interferers.closed);
    EXPECT_TRUE(session.bss.closed);
    EXPECT_TRUE(smc1.closed);
    // The map belongs to the fixture and is shared by pointer, so the cache empties it for the
    // caller too. The tear-down then closes a cache that is already disabled.
    EXPECT_TRUE(smc.empty());
    EXPECT_EQ(cache->size(), 0);
}

// Writes an entry as a recording of the given version holds it.
void writeEntry(std::FILE* f, ChannelSummary s, unsigned major, unsigned minor, std::int32_t duty, bool reserved,
                std::vector<std::array<std::int32_t, 3>> categories) {
    // The order of the writes is the layout restore reads: the summary, the interferer duty cycle,
    // a flag byte, 16 reserved bytes if asked for, a count and then the categories.
    s.diskIO(sarn::fileWrite, f, major, minor);
    if (major == 1 && minor < 7)
        return;
    std::fwrite(&duty, 4, 1, f);
    const std::uint8_t saturated = 1;
    std::fwrite(&saturated, 1, 1, f);
    if (reserved) {
        // A reader that did not skip this block would take its first bytes as the number of
        // categories: 238 on a little-endian machine.
        const std::uint8_t ignored[16] = {0xEE};
        std::fwrite(ignored, 1, 16, f);
    }
    const std::uint32_t n = static_cast<std::uint32_t>(categories.size());
    std::fwrite(&n, 4, 1, f);
    for (const auto& c : categories)
        std::fwrite(c.data(), 4, 3, f);
}

TEST_F(ChannelSummaryTest, RestoresOlderVersions) {
    std::FILE* f = std::tmpfile();
    const std::uint32_t count = 2;
    std::fwrite(&count, 4, 1, f);
    ChannelSummary s(6);
    s.measuredDutyCycle = 50;
    // Each triple is category, duty cycle and count. They are written with 3 before 1 and must
    // come back in ascending order.
    writeEntry(f, s, 1, 12, 30, true, {{{3, 20, 2}}, {{1, 10, 1}}});
    writeEntry(f, ChannelSummary(1), 1, 12, 0, true, {});
    std::rewind(f);
    cache->restore(f, 1, 12);
    ASSERT_EQ(cache->size(), 2);
    EXPECT_EQ(summary(6).measuredDutyCycle, 50);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);  // categories 1 and 3 then the 20 % Wi-Fi row of channel 6
    EXPECT_EQ(r[0].category, 1);
    EXPECT_FLOAT_EQ(r[0].dutyCycle, 10.0f);
    EXPECT_FLOAT_EQ(r[1].dutyCycle, 20.0f);
    EXPECT_EQ(r[1].count, 2);
    EXPECT_FLOAT_EQ(r[2].dutyCycle, 20.0f);
    std::fclose(f);

    f = std::tmpfile();
    std::fwrite(&count, 4, 1, f);
    writeEntry(f, ChannelSummary(11), 1, 6, 0, false, {});
    writeEntry(f, ChannelSummary(11), 1, 6, 0, false, {});  // a repeated channel replaces
    std::rewind(f);
    cache->restore(f, 1, 6);
    // Two entries for channel 11 leave one, and channels 1 and 6 from the restore before are gone.
    EXPECT_EQ(cache->size(), 1);
    EXPECT_EQ(summary(11).channelNumber, 11);
    std::fclose(f);
}

TEST_F(ChannelSummaryTest, SaveRestoreRoundTripAndRefusedCounts) {
    interferers({makeInterferer(MICROWAVE, 1, {1, 6}), continuous(3, 12.5f, {6})});
    measured(smc6, 6, 80.0f);
    std::FILE* f = std::tmpfile();
    cache->save(f);
    const auto before = rows();
    // Has no duty-cycle buffers, so the measured 80 of channel 6 has to come from the file.
    ChannelSummaryCache other(nullptr, &session);
    std::rewind(f);
    other.restore(f, 1, 18);
    ASSERT_EQ(other.size(), 2);
    std::vector<ChannelCatagorySummary> after(8);
    after.resize(static_cast<std::size_t>(other.cpyCategorySummaries(after.data(), 8)));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_FLOAT_EQ(after[i].dutyCycle, before[i].dutyCycle);
    std::fclose(f);

    // A count larger than the file is refused and leaves the cache empty.
    f = std::tmpfile();
    const std::uint32_t huge = 0x7FFFFFFF;
    std::fwrite(&huge, 4, 1, f);
    std::rewind(f);
    // The file ends after the count, so no entry can follow. other still held two channels from
    // the first restore, and these must go as well.
    other.restore(f, 1, 18);
    EXPECT_EQ(other.size(), 0);
    std::fclose(f);
}

}  // namespace

// The channel summary and the device statistics of a monitoring session against the sensor
// stand-in's scene: its access points and microwave oven on the 2.4 GHz channels, and the 5 GHz
// channels with and without an access point.
#include "kestor-session/MonitoringFixture.h"

#include "caches/DeviceStatsKeys.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kestortest {
namespace {

using testcommon::eventually;

constexpr int MICROWAVE_TEMPLATE = 10;

class StandInCachesTest : public MonitoringTest {
protected:
    // All three bands with the tasks run every 200 ms instead of every 15 s.
    KestorImpl* monitoringWithQuickTasks(RecordingCallback& callback) {
        return monitoringAll(callback, std::chrono::milliseconds(200));
    }

    // The category the session gives the microwave oven's classifier.
    static int ovenCategory(KestorImpl& session) {
        const kestor::Classifier* oven = session.getClassifier(MICROWAVE_TEMPLATE);
        if (oven == nullptr)
            return -1000;
        std::vector<kestor::DeviceCategory> categories(64);
        categories.resize(static_cast<std::size_t>(session.cpyDeviceCategories(categories.data(), 64)));
        for (const kestor::DeviceCategory& category : categories)
            if (std::u16string_view(category.name) == std::u16string_view(oven->category))
                return static_cast<int>(category.id);
        return -1000;
    }
};

bool isWifi24(int channel) { return channel >= 1 && channel <= 11; }

TEST_F(StandInCachesTest, SummariesShowTheScenesAccessPointsAndOvenOnTheWifiChannels) {
    RecordingCallback callback;
    KestorImpl* session = monitoringWithQuickTasks(callback);
    const int oven = ovenCategory(*session);
    ASSERT_NE(oven, -1000);
    CountingCallback told;
    ChannelSummaryBuffer* summary = session->openChannelSummaryBuffer(&told);
    ASSERT_NE(summary, nullptr);

    std::vector<ChannelSummary> rows;
    std::vector<ChannelCatagorySummary> categories;
    const auto read = [&] {
        rows.resize(64);
        rows.resize(static_cast<std::size_t>(summary->cpyChannelSummaries(rows.data(), 64)));
        categories.resize(256);
        categories.resize(static_cast<std::size_t>(summary->cpyCategorySummaries(categories.data(), 256)));
    };
    const auto accessPoints = [&] {
        return std::any_of(rows.begin(), rows.end(), [](const ChannelSummary& row) {
            return isWifi24(row.channelNumber) && row.wifiPresent != 0 &&
                   row.inNetworkApCount + row.knownApCount + row.otherApCount > 0;
        });
    };
    const auto ovenRow = [&] {
        return std::any_of(categories.begin(), categories.end(), [&](const ChannelCatagorySummary& row) {
            return isWifi24(row.channelNumber) && row.category == oven && row.count > 0 && row.dutyCycle > 0.0f;
        });
    };
    ASSERT_TRUE(eventually([&] {
        read();
        return accessPoints() && ovenRow();
    }));
    // The oven's channels carry its share in their interferer duty cycle, bounded by what the
    // duty-cycle stream measured there.
    EXPECT_TRUE(eventually([&] {
        read();
        return std::any_of(rows.begin(), rows.end(), [&](const ChannelSummary& row) {
            const bool ovenHere = std::any_of(categories.begin(), categories.end(), [&](const ChannelCatagorySummary& c) {
                return c.channelNumber == row.channelNumber && c.category == oven && c.count > 0;
            });
            return ovenHere && row.interfererDutyCycle > 0 && row.interfererDutyCycle <= row.measuredDutyCycle;
        });
    }));
    EXPECT_GT(told.count(), 0);
    summary->close();
}

TEST_F(StandInCachesTest, EmptyFiveGigahertzChannelsReadQuieterThanOccupiedOnes) {
    // Channels 36-48 are numbered 12-15: the scene's access points sit on 36 and 44; 40 and 48
    // hear only the skirts of their neighbours. The one on 44 comes and goes: kept on the air
    // here, or a point measured while it is away finds its channel as quiet as 48.
    standInOptions.churnSecs = 3600;
    RecordingCallback callback;
    KestorImpl* session = monitoringWithQuickTasks(callback);
    CountingCallback told;
    ChannelSummaryBuffer* summary = session->openChannelSummaryBuffer(&told);
    ASSERT_NE(summary, nullptr);
    std::map<int, ChannelSummary> byNumber;
    const auto read = [&] {
        std::vector<ChannelSummary> rows(64);
        rows.resize(static_cast<std::size_t>(summary->cpyChannelSummaries(rows.data(), 64)));
        for (const ChannelSummary& row : rows)
            if (row.dutyCycleTime != 0)
                byNumber[row.channelNumber] = row;
        return byNumber.count(12) + byNumber.count(13) + byNumber.count(14) + byNumber.count(15) == 4 &&
               byNumber[12].measuredDutyCycle > 0 && byNumber[14].measuredDutyCycle > 0;
    };
    ASSERT_TRUE(eventually(read)) << [&] {
        std::string shown;
        for (const auto& [number, row] : byNumber)
            shown += " " + std::to_string(number) + ":" + std::to_string(row.measuredDutyCycle) + "@" +
                     std::to_string(row.dutyCycleTime);
        return shown;
    }();
    // Several points in a row: each one keeps the order.
    for (int point = 0; point < 3; ++point) {
        SCOPED_TRACE(point);
        const std::int32_t last = byNumber[12].dutyCycleTime;
        ASSERT_TRUE(eventually([&] { return read() && byNumber[12].dutyCycleTime != last; }));
        EXPECT_LT(byNumber[13].measuredDutyCycle, byNumber[12].measuredDutyCycle);
        EXPECT_LT(byNumber[15].measuredDutyCycle, byNumber[14].measuredDutyCycle);
        EXPECT_EQ(byNumber[13].measuredDutyCycle, 0);
    }
    summary->close();
}

TEST_F(StandInCachesTest, DeviceStatisticsBufferNotifiesEveryIntervalWithTheTalliedCounts) {
    RecordingCallback callback;
    KestorImpl* session = monitoringWithQuickTasks(callback);
    // Every network on the 2.4 GHz band (id 0), each second over the last minute.
    CountingCallback told;
    DeviceStatsBuffer* stats = session->openDeviceStatsBuffer(0, kestor::ALL_CATEGORIES, 1, 60, 0, &told);
    ASSERT_NE(stats, nullptr);
    std::vector<DeviceStats> points(60);
    ASSERT_TRUE(eventually([&] {
        const int n = stats->cpyDeviceStats(points.data(), 60);
        return std::any_of(points.begin(), points.begin() + std::max(n, 0),
                           [](const DeviceStats& point) { return point.value > 0; });
    }));
    DeviceStats last;
    ASSERT_TRUE(eventually([&] { return stats->getLastDeviceStats(&last) != nullptr && last.value > 0; }));
    // One notification a second: a few seconds bring a few more.
    const int before = told.count();
    EXPECT_TRUE(eventually([&] { return told.count() >= before + 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(stats->getInterval(), 1);
    EXPECT_EQ(stats->getChannel(), 0);
    stats->close();
}

}  // namespace
}  // namespace kestortest

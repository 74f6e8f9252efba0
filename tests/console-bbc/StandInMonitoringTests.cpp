// The manager on a live session of the real session library against the sensor stand-in: a
// fresh settings group monitors the default plans, and the runtime ids it keeps are the ones
// the session gave its channels.

#include "BbcTestSupport.h"

#include "bbc/BBCChannelPlan.h"
#include "common/ConsoleStandInSession.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace {

QSet<QString> PlanChannels(const BBCManager& manager, int plan)
{
    QSet<QString> ids;
    if (const BBCChannelPlan* found = manager.FindChannelPlan(bbctest::PlanId(plan))) {
        for (const BBCChannelizationID& id : found->GetChannelIds())
            ids.insert(id.GetString());
    }
    return ids;
}

// Each sensor model monitors the default plan of its own band: 2.4 GHz channels 1-11 on a Wi-Fi
// sensor, the 50 US channels on an RFID sensor.
struct ModelCase {
    const char* name;
    brevind::SensorModel model;
    int band;
    int plan;
    int channels;
};

class BbcStandInTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(BbcStandInTest, FreshSettingsMonitorTheDefaultPlansWithTheSessionsRuntimeIds)
{
    const ModelCase& model = GetParam();
    testcommon::ConsoleStandInSession live(brevind::optionsForModel(model.model));
    ASSERT_TRUE(live.Open());
    BKestorPtr holder;
    BBCSettings settings;
    BBCManager manager(settings, BBCSessionSource::Holder(), [] { return false; }, bbctest::ShippedDefinitions());
    ASSERT_TRUE(manager.SetupMonitoring(false));
    EXPECT_EQ(manager.IsRunningWithLBR(), model.model == brevind::SensorModel::Rfid);

    QStringList bands;
    for (const BBCBand* band : manager.GetMonitoredBands())
        bands.append(band->GetId().GetString());
    EXPECT_EQ(bands, QStringList({bbctest::BandId(model.band)}));

    const QSet<QString> planChannels = PlanChannels(manager, model.plan);
    EXPECT_EQ(planChannels.size(), model.channels);
    QSet<QString> monitored;
    for (const BBCChannel* channel : manager.GetMonitoredChannels())
        monitored.insert(channel->GetId().GetString());
    EXPECT_EQ(monitored, planChannels);
    EXPECT_EQ(manager.GetMonitoredChannelCount(), model.channels);

    // Every monitored channel carries the id under which the session lists the same range.
    std::vector<Channel> sessionChannels(static_cast<std::size_t>(holder->getMonitoredChannelCount()));
    sessionChannels.resize(static_cast<std::size_t>(
        holder->cpyMonitoredChannels(sessionChannels.data(), static_cast<int>(sessionChannels.size()))));
    // The session also monitors the registered channels of its bands outside the plans (2.4 GHz 12, 13).
    EXPECT_GE(sessionChannels.size(), static_cast<std::size_t>(model.channels));
    for (const BBCChannel* channel : manager.GetMonitoredChannels()) {
        std::int32_t runtimeId = 0;
        ASSERT_TRUE(channel->GetRuntimeId(runtimeId)) << channel->GetName().toStdString();
        const auto listed = std::find_if(sessionChannels.begin(), sessionChannels.end(),
                                         [&](const Channel& c) { return c.getId() == runtimeId; });
        ASSERT_NE(listed, sessionChannels.end()) << channel->GetName().toStdString();
        EXPECT_EQ(listed->lowHz, channel->GetRFRange().GetStartFreq()) << channel->GetName().toStdString();
        EXPECT_EQ(listed->highHz, channel->GetRFRange().GetEndFreq()) << channel->GetName().toStdString();
        EXPECT_EQ(manager.GetChannelByRuntimeId(static_cast<std::uint16_t>(runtimeId)), channel);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, BbcStandInTest,
                         ::testing::Values(ModelCase{"wifi", brevind::SensorModel::Wifi, 14, 14, 11},
                                           ModelCase{"rfid", brevind::SensorModel::Rfid, 20, 30, 50}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace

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

TEST(BbcStandInTest, FreshSettingsMonitorTheDefaultPlansWithTheSessionsRuntimeIds)
{
    testcommon::ConsoleStandInSession live;
    ASSERT_TRUE(live.Open());
    BKestorPtr holder;
    BBCSettings settings;
    BBCManager manager(settings, BBCSessionSource::Holder(), [] { return false; }, bbctest::ShippedDefinitions());
    ASSERT_TRUE(manager.SetupMonitoring(false));

    QStringList bands;
    for (const BBCBand* band : manager.GetMonitoredBands())
        bands.append(band->GetId().GetString());
    bands.sort();
    EXPECT_EQ(bands, QStringList({bbctest::BandId(14), bbctest::BandId(20)}));

    const QSet<QString> plan14 = PlanChannels(manager, 14);
    const QSet<QString> plan30 = PlanChannels(manager, 30);
    EXPECT_EQ(plan14.size(), 11);
    EXPECT_EQ(plan30.size(), 50);
    QSet<QString> monitored;
    for (const BBCChannel* channel : manager.GetMonitoredChannels())
        monitored.insert(channel->GetId().GetString());
    EXPECT_EQ(monitored, plan14 + plan30);
    EXPECT_EQ(manager.GetMonitoredChannelCount(), 61);

    // Every monitored channel carries the id under which the session lists the same range.
    std::vector<Channel> sessionChannels(static_cast<std::size_t>(holder->getMonitoredChannelCount()));
    sessionChannels.resize(static_cast<std::size_t>(
        holder->cpyMonitoredChannels(sessionChannels.data(), static_cast<int>(sessionChannels.size()))));
    // The session also monitors the registered channels of its bands outside the plans (2.4 GHz 12, 13).
    EXPECT_GE(sessionChannels.size(), 61u);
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

}  // namespace

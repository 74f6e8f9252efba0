#pragma once
// What the band page tests share: a manager over the shipped definitions (loaded), ids by their
// last three digits, and a plan of many channels of its own.
#include "bbc/BBCChannelPlan.h"
#include "common/BbcManagerRig.h"
#include "common/FakeKestor.h"
#include "settings/BandChannelChoices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include <ostream>

// Failures show ids as text.
inline void PrintTo(const BBCChannelizationID& id, std::ostream* out)
{
    *out << id.Text().toStdString();
}

namespace bandstest {

using band_choices::BandId;
using band_choices::PlanId;

inline BBCChannelizationID Id(const QString& text)
{
    return BBCChannelizationID(QStringView(text));
}

inline BBCChannelIDList Plans(std::initializer_list<int> suffixes)
{
    BBCChannelIDList list;
    for (const int suffix : suffixes) {
        list.Append(Id(PlanId(suffix)));
    }
    return list;
}

inline BBCChannelIDList Bands(std::initializer_list<int> suffixes)
{
    BBCChannelIDList list;
    for (const int suffix : suffixes) {
        list.Append(Id(BandId(suffix)));
    }
    return list;
}

// The shipped definitions on a fake session of either kind (the kind chooses the settings block).
struct LoadedManager {
    explicit LoadedManager(bool wifi = true) : rig(testcommon::ShippedDefinitions())
    {
        session.canned.wifiSupported = wifi;
        rig.source.session = &session;
        EXPECT_TRUE(rig.manager->Init());
    }
    BBCManager& Manager() { return *rig.manager; }

    ::testing::NiceMock<testcommon::FakeKestor> session;
    testcommon::ManagerRig rig;
};

// A channel id of the plan of many channels.
inline QString ManyId(int index)
{
    return QStringLiteral("12345678-1234-5678-9099-%1").arg(index, 12, 10, QLatin1Char('0'));
}

// Adds a plan of `count` channels of its own (1 MHz each from 100 MHz) to the manager.
inline BBCChannelPlan& AddManyChannelPlan(BBCManager& manager, int count)
{
    const QString planId = QStringLiteral("12345678-1234-5678-9098-000000000001");
    auto plan = std::make_unique<BBCChannelPlan>(manager, planId, QStringLiteral("Many"), QString());
    for (int index = 0; index < count; ++index) {
        const std::int64_t start = 100'000'000LL + 1'000'000LL * index;
        manager.AddChannel(std::make_unique<BBCChannel>(ManyId(index), QStringLiteral("Many %1").arg(index),
                                                        QString::number(index), start, start + 1'000'000));
        plan->GetChannelIds().Append(Id(ManyId(index)));
    }
    BBCChannelPlan& added = *plan;
    manager.AddChannelPlan(std::move(plan));
    return added;
}

}  // namespace bandstest

// The level meter's zones, lit bars, peak mark, scale labels and range.
#include "finder/LevelMeterModel.h"

#include <gtest/gtest.h>

namespace {

int LitBars(const LevelMeterModel& meter)
{
    int lit = 0;
    for (int bar = 0; bar < LevelMeterModel::kBarCount; ++bar)
        lit += meter.IsLit(bar) ? 1 : 0;
    return lit;
}

TEST(LevelMeterModel, LevelsZonesAndBars)
{
    struct Case {
        int level;
        MeterRgb zone;
        int lit;
        MeterRgb topLitColor;
    };
    const std::vector<Case> cases = {
        {-60, kMeterYellow, 31, kMeterYellow},  // bar 30 lights: index 30
        {-30, kMeterRed, 46, kMeterRed},
        {-61, kMeterGreen, 30, kMeterGreen},
        {-120, kMeterGreen, 1, kMeterGreen},
        {5, kMeterRed, 60, kMeterRed},          // above the maximum: all lit
        {-130, kMeterGreen, 0, 0},              // below the minimum: none
    };
    for (const Case& c : cases) {
        LevelMeterModel meter;
        EXPECT_EQ(meter.SetLevel(c.level), c.zone) << c.level;
        EXPECT_EQ(LitBars(meter), c.lit) << c.level;
        if (c.lit > 0) {
            EXPECT_EQ(LevelMeterModel::ZoneColor(c.lit - 1), c.topLitColor) << c.level;
        }
    }
}

TEST(LevelMeterModel, PeakMark)
{
    struct Case {
        int peak;
        int bar;
    };
    const std::vector<Case> cases = {{-121, -1}, {-120, 0}, {-60, 30}, {-1, 59}, {0, 59}, {20, 59}};
    for (const Case& c : cases) {
        LevelMeterModel meter;
        meter.SetPeak(c.peak);
        EXPECT_EQ(meter.PeakBar(), c.bar) << c.peak;
    }
    LevelMeterModel meter;
    meter.SetLevel(-40);
    meter.SetLevel(-90);
    EXPECT_EQ(meter.Peak(), -40);
    meter.ResetPeak();
    EXPECT_EQ(meter.Peak(), -120);
}

TEST(LevelMeterModel, ScaleAndRange)
{
    LevelMeterModel meter;
    const std::vector<MeterScaleLabel> labels = meter.ScaleLabels(QStringLiteral("dBm"));
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[0].text, QStringLiteral("0 dBm"));
    EXPECT_EQ(labels[0].y, 10);
    EXPECT_EQ(labels[3].text, QStringLiteral("-60 dBm"));
    EXPECT_EQ(labels[6].text, QStringLiteral("-120 dBm"));
    EXPECT_EQ(labels[6].y, 10 + 6 * 49);
    EXPECT_EQ(meter.ScaleLabels({})[1].text, QStringLiteral("-20"));

    meter.SetRange(0, -10);  // a 10 dB span keeps 60 dB below its top
    EXPECT_EQ(meter.Maximum(), 0);
    EXPECT_EQ(meter.Minimum(), -60);
    EXPECT_EQ(meter.Step(), 1);
    EXPECT_EQ(meter.Level(), -60);
    EXPECT_EQ(meter.Peak(), -60);
    EXPECT_EQ(meter.SetLevel(-15), kMeterRed);

    meter.SetRange(-100, -40);
    EXPECT_EQ(meter.Minimum(), -100);
    EXPECT_EQ(meter.Maximum(), -40);
}

}  // namespace

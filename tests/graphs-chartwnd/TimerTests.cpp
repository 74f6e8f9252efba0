// The window timer on a QTimer: a single-shot timer runs its action once and stops, a periodic
// one keeps running until stopped.

#include "chartwnd/QtChartTimer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(QtChartTimer, SingleShotRunsOnceAndPeriodicRunsUntilStopped)
{
    int expiries = 0;
    chartwnd::QtChartTimer timer([&] { ++expiries; });
    EXPECT_FALSE(timer.IsActive());
    timer.Start(1, true);
    EXPECT_TRUE(timer.IsActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return expiries == 1; }, 5000));
    EXPECT_FALSE(timer.IsActive());

    timer.Start(1, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return expiries >= 3; }, 5000));
    EXPECT_TRUE(timer.IsActive());
    timer.Stop();
    EXPECT_FALSE(timer.IsActive());
}

}  // namespace

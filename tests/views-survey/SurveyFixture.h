#pragma once
// A survey over the fake map manager, scaled on a 200 x 100 pixel plan by a 2-pixel line of
// 10 m (5 m a pixel: 1000 m x 500 m), with the manager open and a device followed.

#include "map/LocationSurvey.h"

#include "common/FakeMapManager.h"

#include <gtest/gtest.h>

namespace surveytest {

inline constexpr QSize kPlan(200, 100);
inline constexpr std::uint64_t kDevice = 0x1234500;

class SurveyFixture : public ::testing::Test {
protected:
    SurveyFixture() : survey([this](const MapManagerParams& params) { return opener(params); }) {}

    void SetUp() override
    {
        opener.manager = &manager;
        survey.AddDevice(kDevice);
        ASSERT_TRUE(survey.SetScale(10.0f, false, QPointF(10, 10), QPointF(12, 10), kPlan));
        ASSERT_TRUE(survey.OpenMapManager(1));
        manager.calls.clear();
    }

    // A 3 x 2 grid 10 m apart with its six values.
    void GiveMap()
    {
        manager.grid = testcommon::FakeMapManager::Grid{3, 2, 10.0f};
        manager.heatMap = {10, 20, 30, 40, 50, 60};
    }

    testcommon::FakeMapManager manager;
    testcommon::FakeMapManagerOpener opener;
    LocationSurvey survey;
};

}  // namespace surveytest

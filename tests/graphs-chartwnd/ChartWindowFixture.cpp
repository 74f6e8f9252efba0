/*
 * Builds a chart window core on a fake window and feeds it levels, so that tests can read the
 * results from the model. The constructor wires settings, model and core together; SetTrace then
 * changes settings and data, but nothing reaches the model until the test calls a refresh.
 */
#include "ChartWindowFixture.h"

#include "bbc/BBCChannelGroup.h"
#include "common/XercesTestEnvironment.h"

namespace chartwnd_test {

ChartWindowTest::ChartWindowTest(int capacity, bool channelPower)
{
    window.settings = std::make_unique<TestKindSettings>(capacity, channelPower);
    Settings().SetStartStop(kStart, kStop);
    Settings().SetRBW(kRbw);
    Settings().SetChannelIdentifierOn(false);
    model.setClientSize({640, 360});
    core = std::make_unique<chartwnd::ChartWindowCore>(model, window, timer, bbc.Manager());
    window.core = core.get();
    core->InitChart();
    // Drops the calls logged during InitChart, so a test sees only its own.
    window.TakeLog();
}

void ChartWindowTest::SetTrace(int trace, std::vector<double> levels)
{
    CPlotTraceSettings* traceSettings = Settings().GetTrace(trace);
    ASSERT_NE(traceSettings, nullptr);
    traceSettings->SetOn(true);
    traceSettings->SetPointCount(static_cast<std::int32_t>(levels.size()));
    window.data[static_cast<std::size_t>(trace)] = std::make_unique<VectorTraceData>(std::move(levels));
}

std::vector<double> ChartWindowTest::Peaks(int points, double floor, const std::vector<std::pair<int, double>>& peaks)
{
    std::vector<double> levels(static_cast<std::size_t>(points), floor);
    // at() throws for a point outside the range instead of writing past the levels.
    for (const auto& [point, level] : peaks)
        levels.at(static_cast<std::size_t>(point)) = level;
    return levels;
}

BBCChannelizationID GroupId(const BBCManager& manager, const char* name)
{
    for (const BBCChannelGroup* group : manager.GetChannelGroupList()) {
        if (group->GetName() == QString::fromUtf8(name))
            return group->GetId();
    }
    // Marks the test as failed but lets it go on with a default id.
    ADD_FAILURE() << "no channel group " << name;
    return {};
}

}  // namespace chartwnd_test

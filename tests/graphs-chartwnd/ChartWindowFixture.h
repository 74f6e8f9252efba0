#pragma once
// The fixture of the chart window tests: one test kind window (the fake window, a model, the
// fake timer and the core) with the program's band/channel manager on the fake session, and
// small helpers.

#include "FakeChartWindow.h"

#include "chart/ChartModel.h"
#include "chartwnd/ChartWindowCore.h"
#include "common/ProgramBbcManager.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace chartwnd_test {

// One test kind window: settings of `capacity` traces over 2400 - 2483.5 MHz with an RBW of
// 500 kHz, a model of 640 x 360 pixels, the fake timer and the core.
class ChartWindowTest : public ::testing::Test {
public:
    // Levels of n points: a floor with peaks of the given heights at the given points.
    static std::vector<double> Peaks(int points, double floor, const std::vector<std::pair<int, double>>& peaks);

protected:
    static constexpr std::int64_t kStart = 2'400'000'000;
    static constexpr std::int64_t kStop = 2'483'500'000;
    static constexpr std::int64_t kRbw = 500'000;

    explicit ChartWindowTest(int capacity = 3, bool channelPower = true);

    CGraphSettings& Settings() { return *window.settings; }
    // Trace t on, with these levels as its data and its point count.
    void SetTrace(int trace, std::vector<double> levels);

    testcommon::ProgramBbcManager bbc;
    FakeChartWindow window;
    chart::ChartModel model;
    FakeTimer timer;
    std::unique_ptr<chartwnd::ChartWindowCore> core;
};

// Text sizes of a fixed-width font: every character `charWidth` pixels, lines 14 high.
class FixedTextMeasure : public chartwnd::TextMeasure {
public:
    explicit FixedTextMeasure(int charWidth) : m_charWidth(charWidth) {}
    int Width(const QString& text) const override { return static_cast<int>(text.size()) * m_charWidth; }
    int LineHeight() const override { return 14; }
    QString Elide(const QString& text, int width) const override { return text.left(width / m_charWidth); }

private:
    int m_charWidth;
};

// The id of the built-in channel group of that name ("1, 4, 7, 11").
BBCChannelizationID GroupId(const BBCManager& manager, const char* name);

}  // namespace chartwnd_test

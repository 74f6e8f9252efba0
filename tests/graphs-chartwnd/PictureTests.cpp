// Pictures of a chart-drawn window's chart for the developer to look at, in
// pictures/graphs-chartwnd/: three traces with both markers, the channel brackets with their
// powers and the channel groups drawn by the overlay painter, on the normal and the white plot.
// Each also checks what it shows.

#include "ChartWindowFixture.h"

#include "ui/chart/ChartWidget.h"
#include "chartwnd/ui/ChartOverlayPainter.h"
#include "common/TestPictures.h"
#include "settings/BLocalSettings.h"
#include "support/ColorRef.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace chartwnd_test;

const QString kPictureArea = QStringLiteral("graphs-chartwnd");

// A Wi-Fi-like scene over 2400 - 2483 MHz: humps on channels 1, 6 and 11 over a noise floor.
std::vector<double> Scene(int trace)
{
    std::vector<double> levels;
    const double centres[] = {2412, 2437, 2462};
    const double heights[] = {-38, -52, -45};
    for (int point = 0; point < 167; ++point) {
        const double mhz = 2400 + 0.5 * point;
        double level = -95 + 3 * std::sin(point * 1.7 + trace) - 6 * trace;
        for (int hump = 0; hump < 3; ++hump) {
            const double distance = (mhz - centres[hump]) / 8.0;
            level = std::max(level, heights[hump] - 4 * trace - 12 * distance * distance);
        }
        levels.push_back(level);
    }
    return levels;
}

class ChartPictures : public ::testing::Test {
protected:
    // The test kind with its markers, brackets and groups, drawn on the plot colours of now.
    void Build()
    {
        widget.resize(640, 360);
        widget.model().setClientSize(widget.size());
        window.settings = std::make_unique<TestKindSettings>(3, true);
        CGraphSettings& settings = *window.settings;
        settings.SetStartStop(2'400'000'000, 2'483'500'000);
        settings.SetRBW(500'000);
        settings.SetRefLevel(-20);
        settings.SetVScale(9);
        settings.SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
        settings.SetChannelIdentifierOn(true);
        settings.SetMarkerOn(true);
        settings.SetMarkerType(1);
        settings.SetMarkerValue(2'412'000'000);
        settings.SetMarkerRValue(2'462'000'000);
        window.frequencyLayout = false;
        window.channelSet = std::make_unique<CChannelSetSettings>();
        window.channelSet->ClearChannels();
        for (int position = 0; position < 14; ++position)
            window.channelSet->SelectChannel(QStringLiteral("channel %1").arg(position), position);
        window.channelSet->ClearDisplayItems();
        window.channelSet->AddDisplayItem(QStringLiteral("Channels 1 - 12"), 0);
        window.channelSet->AddDisplayItem(QStringLiteral("Channels 13 and 14 of the Japanese plan"), 12);

        core = std::make_unique<chartwnd::ChartWindowCore>(widget.model(), window, timer, bbc.Manager());
        window.core = core.get();
        core->SetTextMeasure(&measure);
        widget.setPaintedOverHook([this](QPainter& painter, const chart::ChartModel&) {
            chartwnd::PaintChartOverlay(painter, core->Overlay(), widget.font());
        });
        core->InitChart();
        // The plot kinds draw their whole chart in the plot colour.
        widget.model().setOuterBackground(window.GetPlotBackColour());
        chart::Margins margins = widget.model().margins();
        margins.bottom = 2 * measure.LineHeight() + 4;
        widget.model().setMargins(margins);
        for (int trace = 0; trace < 3; ++trace) {
            settings.GetTrace(trace)->SetOn(true);
            settings.GetTrace(trace)->SetPointCount(167);
            window.data[static_cast<std::size_t>(trace)] = std::make_unique<VectorTraceData>(Scene(trace));
        }
        core->ApplySettingChange(settingchange::MarkerOn, 0);
        core->RefreshFromData();
        core->OnResize();
    }

    QColor At(const QImage& image, QPoint point) const { return image.pixelColor(point); }

    testcommon::ProgramBbcManager bbc;
    chart::ChartWidget widget;
    FakeChartWindow window;
    FakeTimer timer;
    chartwnd::FontTextMeasure measure{widget.font()};
    std::unique_ptr<chartwnd::ChartWindowCore> core;
};

TEST_F(ChartPictures, MarkersBracketsAndGroupsOnBothPlots)
{
    struct Look {
        const char* name;
        int whitePlot;
        QColor plotBack;
    };
    for (const Look look : {Look{"markers-brackets-groups", 0, Qt::black}, Look{"markers-brackets-groups-white", 1, Qt::white}}) {
        SCOPED_TRACE(look.name);
        BLocalSettings::GetInstance().SetShowWhitePlot(look.whitePlot);
        Build();
        const QImage picture = test_pictures::Picture(widget, kPictureArea, QString::fromUtf8(look.name));
        const chart::ChartModel& model = widget.model();
        const QRect plot = model.plotRect();
        EXPECT_EQ(At(picture, plot.topLeft() + QPoint(1, 1)), look.plotBack);

        // Both marker shapes, in their colours, where the snap put them.
        for (const auto& [position, colour] : {std::pair{core->Markers().MainPosition(), window.GetMarkerColour()},
                                               std::pair{core->Markers().DeltaPosition(), window.GetDeltaMarkerColour()}}) {
            EXPECT_TRUE(test_pictures::HasColor(picture, QColor::fromRgba(colour), QRect(position, QSize(8, 8))))
                << position.x() << "," << position.y();
        }
        EXPECT_EQ(window.readouts[0], QStringLiteral("At 2.412 GHz"));

        // Four brackets: the second in the green, the others in the blue, each with its power.
        const std::vector<chartwnd::ChannelBracket>& brackets = core->Overlay().brackets;
        ASSERT_EQ(brackets.size(), 4u);
        const QColor blue = QColor::fromRgba(BLocalSettings::GetInstance().MapPlotColor(FromColorRef(0xFF8000)));
        const QColor green = QColor::fromRgba(BLocalSettings::GetInstance().MapPlotColor(FromColorRef(0x80FF80)));
        for (std::size_t c = 0; c < brackets.size(); ++c) {
            const chartwnd::ChannelBracket& bracket = brackets[c];
            const QRect leftEdge(bracket.left, bracket.top, 1, bracket.bottom - bracket.top + 1);
            EXPECT_TRUE(test_pictures::HasColor(picture, c == 1 ? green : blue, leftEdge)) << c;
            EXPECT_FALSE(bracket.powerText.isEmpty()) << c;
            EXPECT_TRUE(test_pictures::InkBox(picture, look.plotBack, bracket.powerRect).isValid()) << c;
        }

        // The group separator over the plot and both group names under it.
        const chartwnd::ChartOverlay& overlay = core->Overlay();
        ASSERT_EQ(overlay.separators.size(), 1u);
        const QColor grey = QColor::fromRgba(BLocalSettings::GetInstance().MapPlotColor(0xFF808080));
        EXPECT_TRUE(test_pictures::HasColor(picture, grey, QRect(overlay.separators[0], plot.top(), 1, plot.height())));
        ASSERT_EQ(overlay.groupLabels.size(), 2u);
        for (const chartwnd::GroupLabel& label : overlay.groupLabels) {
            EXPECT_GE(label.rect.top(), plot.bottom());
            EXPECT_LE(label.rect.bottom(), picture.height() - 1);
            EXPECT_TRUE(test_pictures::InkBox(picture, QColor::fromRgba(model.outerBackground()), label.rect).isValid());
        }
        // The long group name is cut to its room.
        EXPECT_TRUE(overlay.groupLabels[1].text.endsWith(QChar(0x2026))) << overlay.groupLabels[1].text.toStdString();
    }
    BLocalSettings::GetInstance().SetShowWhitePlot(0);
}

}  // namespace

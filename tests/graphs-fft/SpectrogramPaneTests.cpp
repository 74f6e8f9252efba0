// The spectrogram's panes and stream without a window: priming from the session's history
// (oldest first, waiting while the buffer has no points) and a row per later sweep; the data
// cache across its 1000-row wrap; the pane geometry at 300 and 1500 pixels; the colours of
// known rows against the ramp, pixel by pixel; the row and time under a pixel; and the export
// of 5 rows x 3 bins read back by Python's csv module.
#include "FakeRtFftBuffer.h"

#include "common/FakeKestor.h"
#include "common/TestPictures.h"
#include "graphs-spectrum/SpectrumTestSupport.h"

#include "spectrogram/WaterfallRows.h"
#include "spectrogram/WaterfallStream.h"
#include "spectrogram/ui/CPlotWndSpecData.h"
#include "spectrogram/ui/CPlotWndSpecInfo.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::_;
using ::testing::Return;

spectrogram::SweepRow Row(std::uint32_t time, std::vector<float> values)
{
    return {time, std::move(values)};
}

TEST(WaterfallStream, PrimesFromTheHistoryOldestFirstThenAddsARowPerSweep)
{
    ::testing::NiceMock<testcommon::FakeKestor> session;
    auto* buffer = new ffttest::FakeRtFftBuffer(3);
    EXPECT_CALL(session, openRtFftPlotBuffer(_, _, _, 3, _)).WillOnce(Return(buffer));
    spectrogram::WaterfallStream stream;
    ASSERT_EQ(stream.Open({1, 0, 0, 3}, &session, nullptr, false), 9);
    buffer->history = {{-90.0F, -91.0F}, {-80.0F, -81.0F}, {-150.0F, -40.5625F}};
    buffer->historyTime = 1000;
    EXPECT_TRUE(stream.OnStreamData().rows.empty()) << "no points yet: priming waits";
    EXPECT_FALSE(stream.IsPrimed());

    buffer->numPoints = 2;
    spectrogram::WaterfallStream::Data primed = stream.OnStreamData();
    EXPECT_TRUE(primed.primed);
    ASSERT_EQ(primed.rows.size(), 3u);
    EXPECT_EQ(primed.rows[0].time, 1000u);
    EXPECT_EQ(primed.rows[0].values, (std::vector<float>{-90.0F, -91.0F}));
    EXPECT_EQ(primed.rows[2].values, (std::vector<float>{-150.0F, -40.5625F})) << "history rows keep HD values";

    buffer->newest = {-150.0F, -40.5625F};
    buffer->time = 1003;
    const spectrogram::WaterfallStream::Data later = stream.OnStreamData();
    EXPECT_FALSE(later.primed);
    ASSERT_EQ(later.rows.size(), 1u);
    EXPECT_EQ(later.rows[0].time, 1003u);
    // Later rows are whole dB: -150 stops at the byte's -128 instead of wrapping to +106.
    EXPECT_EQ(later.rows[0].values, (std::vector<float>{-128.0F, -40.0F}));

    // A notice that comes after its sweep was already taken (a lagging GUI thread) adds nothing.
    EXPECT_TRUE(stream.OnStreamData().rows.empty());
}

TEST(WaterfallStream, TheHistorysNewestSweepIsNotAddedAgainByTheNextNotice)
{
    ::testing::NiceMock<testcommon::FakeKestor> session;
    auto* buffer = new ffttest::FakeRtFftBuffer(0);
    EXPECT_CALL(session, openRtFftPlotBuffer(_, _, _, 0, _)).WillOnce(Return(buffer));
    spectrogram::WaterfallStream stream;
    ASSERT_EQ(stream.Open({1, 0, 0, 0}, &session, nullptr, false), 9);
    buffer->numPoints = 2;
    buffer->history = {{-90.0F, -91.0F}, {-80.0F, -81.0F}};
    buffer->historyTime = 1000;
    buffer->newest = {-80.0F, -81.0F};
    buffer->time = 1001;  // the notice of the sweep the history already ends with
    ASSERT_EQ(stream.OnStreamData().rows.size(), 2u);
    EXPECT_TRUE(stream.OnStreamData().rows.empty());
    buffer->time = 1002;
    EXPECT_EQ(stream.OnStreamData().rows.size(), 1u);
}

TEST(WaterfallRows, TheThousandAndFirstRowDropsTheOldest)
{
    spectrogram::WaterfallRows rows;
    for (std::uint32_t k = 0; k <= 1000; ++k)
        rows.Add(Row(k, {static_cast<float>(-100 + static_cast<int>(k % 50))}), false);
    EXPECT_EQ(rows.Count(), 1000);
    EXPECT_EQ(rows.At(0).time, 1u);
    EXPECT_EQ(rows.ByAge(0).time, 1000u);
    const fft::ValueRange range = rows.MinMax();
    EXPECT_FLOAT_EQ(range.lo, -100.0F);
    EXPECT_FLOAT_EQ(range.hi, -51.0F);
}

TEST(WaterfallRows, ColourCodesRoundHalfUpAndKeepTheDeepestLevels)
{
    using Codes = chart::ColourMap::Codes;
    const auto power = [](float value) { return chart::ColourMap::CodeValue(Codes::PowerDbmWide, spectrogram::ColourCode(value, false)); };
    struct Case {
        float value;
        double coded;
    };
    const Case cases[] = {
        {-40.4F, -40.0}, {-100.6F, -101.0}, {-128.0F, -128.0}, {-129.0F, -129.0},
        {-170.0F, -170.0}, {-176.0F, -176.0}, {-250.0F, -200.0}, {20.0F, 20.0},
        {255.0F, 55.0},  // the sensor's no-value level stays above every range
    };
    for (const Case& c : cases)
        EXPECT_EQ(power(c.value), c.coded) << c.value;
    EXPECT_EQ(spectrogram::ColourCode(100.0F, true), 200);
    EXPECT_EQ(spectrogram::ColourCode(37.5F, true), 76) << "38 % in half per cent";

    // With the range reaching down to -170 dBm, levels below -128 dBm are told apart, and only
    // those below the bottom take the below-range colour.
    const chart::ColourMap colours(Codes::PowerDbmWide, -170, -100, CPlotWndSpecData::kBelowRange,
                                   CPlotWndSpecData::kAboveRange);
    const auto colourOf = [&colours](float value) { return colours.colour(spectrogram::ColourCode(value, false)); };
    EXPECT_EQ(colourOf(-176.0F), CPlotWndSpecData::kBelowRange);
    EXPECT_NE(colourOf(-170.0F), CPlotWndSpecData::kBelowRange);
    EXPECT_NE(colourOf(-150.0F), colourOf(-128.0F));
    EXPECT_EQ(colourOf(-150.0F), UIUtilities::GetRampColor(20.0F / 70.0F));
    EXPECT_EQ(colourOf(-90.0F), CPlotWndSpecData::kAboveRange);
}

TEST(WaterfallRows, LayoutShowsTheNewestRowsOrStretchesThemAll)
{
    struct Case {
        int height, count;
        int shown;
        double rowHeight;
        int gap;
    };
    const Case cases[] = {
        {300, 1000, 300, 1.0, 0},    // the newest 300, no room for the age label
        {1500, 1000, 1000, 1.5, 0},  // all rows, 1.5 pixels each
        {1500, 10, 10, 1.5, 1485},
        {300, 20, 20, 1.0, 280},
        {300, 0, 0, 1.0, 300},
    };
    for (const Case& c : cases) {
        const spectrogram::LiveLayout layout = spectrogram::LayoutFor(c.height, c.count, c.count > 0);
        EXPECT_EQ(layout.rowsShown, c.shown) << c.height << " " << c.count;
        EXPECT_DOUBLE_EQ(layout.rowHeight, c.rowHeight) << c.height << " " << c.count;
        EXPECT_EQ(layout.gap, c.gap) << c.height << " " << c.count;
    }
}

class SpectrogramPane : public spectrumtest::SpectrumTest {
protected:
    SpectrogramPane()
    {
        info.resize(460, 360);
        info.Setup(false, -100, -40, 2'400'000'000, 2'420'000'000);
        info.show();
    }

    CPlotWndSpecData& Data() { return info.Data(); }

    CPlotWndSpecInfo info;
};

TEST_F(SpectrogramPane, KnownRowsTakeTheRampsColours)
{
    // A row per colour case, each bin repeated over a quarter of the pane's width.
    const std::vector<float> values{-40.4F, -100.6F, -70.0F, -39.4F};
    Data().AddSweep(Row(5, {}));  // before any image: dropped
    EXPECT_EQ(Data().Count(), 0);
    (void)Data().grab();
    EXPECT_EQ(Data().accessibleDescription(), QStringLiteral("No data drawn"));
    Data().AddSweep(Row(10, values));
    Data().AddSweep(Row(11, {-70.0F, -70.0F}));  // narrower: the rest of the row is black
    ASSERT_EQ(Data().Count(), 2);
    const QImage image = test_pictures::Picture(Data(), QStringLiteral("graphs-fft"), QStringLiteral("pane-known-rows"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Data().accessibleDescription(), QStringLiteral("2 sweeps drawn")) << "what a screen reader is told";
    const int quarter = image.width() / 4;
    const auto pixel = [&](int bin, int fromBottom) {
        return image.pixel(bin * quarter + quarter / 2, image.height() - 1 - fromBottom) | 0xFF000000u;
    };
    EXPECT_EQ(pixel(0, 1), UIUtilities::GetRampColor(1.0F) | 0xFF000000u) << "-40.4 rounds to the top";
    EXPECT_EQ(pixel(1, 1), CPlotWndSpecData::kBelowRange) << "-100.6 rounds below the bottom";
    EXPECT_EQ(pixel(2, 1), UIUtilities::GetRampColor(0.5F) | 0xFF000000u);
    EXPECT_EQ(pixel(3, 1), CPlotWndSpecData::kAboveRange);
    EXPECT_EQ(pixel(1, 0), UIUtilities::GetRampColor(0.5F) | 0xFF000000u);
    EXPECT_EQ(pixel(3, 0), 0xFF000000u) << "a narrower row leaves black";

    // A new range recolours the held rows from their codes.
    info.SetRange(-70, -30);
    const QImage recoloured = Data().grab().toImage();
    EXPECT_EQ(recoloured.pixel(2 * quarter + quarter / 2, recoloured.height() - 2) | 0xFF000000u,
              UIUtilities::GetRampColor(0.0F) | 0xFF000000u);
}

TEST_F(SpectrogramPane, RowAndTimeUnderAPixel)
{
    for (std::uint32_t k = 1; k <= 50; ++k)
        Data().AddSweep(Row(1'765'814'400 + k, {-60.0F, -50.0F}));
    const int bottom = Data().height() - 1;
    EXPECT_EQ(Data().TimeAt(bottom), 1'765'814'450);
    EXPECT_EQ(Data().TimeAt(bottom - 10), 1'765'814'440) << "a second a row";
    EXPECT_EQ(Data().TimeAt(bottom - 50), 0) << "above the oldest row";
    Data().AddSweep(Row(0, {-60.0F}));
    EXPECT_EQ(Data().TimeAt(bottom), 0);
    const int middle = Data().width() / 2;  // 2410 MHz, in channel 1
    EXPECT_TRUE(Data().HoverTextAt(middle, bottom).isEmpty()) << "a row without a time has no tip";
    EXPECT_TRUE(Data().HoverTextAt(middle, bottom - 1).startsWith(QStringLiteral("1 at "))) << Data().HoverTextAt(middle, bottom - 1).toStdString();
}

TEST_F(SpectrogramPane, ExportOfFiveRowsAndThreeBinsIsReadBackByPython)
{
    for (int k = 0; k < 5; ++k)
        Data().AddSweep(Row(static_cast<std::uint32_t>(100 + k), {-90.0F + k, -80.5F + k, -70.125F + k}));
    const testcommon::ProgramRun run = spectrumtest::ExportReadByPython(
        [&](ExportFile& file) { return file.WriteString(info.ExportText(2'400'000'000.0, 1'000'000.0)); });
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output,
              "Top|-40 dBm\n"
              "Bottom|-100 dBm\n"
              "\n"
              "Frequency (MHz)|Sweep 0|Sweep -1|Sweep -2|Sweep -3|Sweep -4\n"
              "2400.50|-86.0|-87.0|-88.0|-89.0|-90.0\n"
              "2401.50|-76.5|-77.5|-78.5|-79.5|-80.5\n"
              "2402.50|-66.1|-67.1|-68.1|-69.1|-70.1\n");
}

}  // namespace

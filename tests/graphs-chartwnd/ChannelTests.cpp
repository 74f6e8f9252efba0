// Channel identifiers, powers and groups of a chart-drawn window over the shipped definitions:
// powers against sums of 10^(L/10), brackets with their colours, cut power texts and the span
// limit, bar widths and group boundaries (also without steps or room), and the look-ups under
// a pixel.

#include "ChartWindowFixture.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelGroup.h"
#include "chartwnd/ChannelGroups.h"
#include "chartwnd/ChartPixels.h"
#include "format/ValueText.h"
#include "support/ColorRef.h"
#include "window/SettingChange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace chartwnd_test;

// Trace 0 over 2400 - 2483 MHz with levels varying by point, the channel identifier on the
// group "1, 4, 7, 11" (channels 1 and 4 overlap, 4 and 7 too) with trace 0's powers.
class Channels : public ChartWindowTest {
protected:
    // SetTrace fills window.data, the identifier settings choose the group and the power trace,
    // and only then does RefreshFromData compute powers and brackets from them. The text measure
    // is set before the refresh because the power texts are fitted with it.
    Channels()
    {
        SetTrace(0, Levels(167));
        Settings().SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
        Settings().SetChannelIdentifierOn(true);
        Settings().SetChannelPowerTraceIndex(0);
        core->SetTextMeasure(&measure);
        core->RefreshFromData();
    }

    static std::vector<double> Levels(int points)
    {
        // Both divisions stay in integers: point % 7 gives a sawtooth of 0 to 18 dB and point / 40
        // adds one dB per 40 points. Point 45 gets -90 + 3 * 3 + 1 = -80. The levels differ
        // between neighbours, so a channel summed over the wrong points gives another power.
        std::vector<double> levels;
        for (int point = 0; point < points; ++point)
            levels.push_back(-90.0 + (point % 7) * 3.0 + (point / 40));
        return levels;
    }

    // 10 log10 of the sum of 10^(L/10) over the points of trace 0 in [start, end).
    double ExpectedPower(std::int64_t start, std::int64_t end) const
    {
        // Works from the settings and the raw trace data rather than from the core's channel code,
        // so that it can serve as an independent reference.
        const TraceDataSource& data = *window.TraceData(0);
        double sum = 0.0;
        for (std::size_t point = 0; point < data.pointCount(); ++point) {
            const double x = static_cast<double>(Settings().GetStartFreq()) + static_cast<double>(point) * static_cast<double>(Settings().GetRBW());
            // The range is half open, so a point exactly on a channel's end is left out of that
            // channel.
            if (x >= static_cast<double>(start) && x < static_cast<double>(end))
                sum += std::pow(10.0, data.valueAt(point) / 10.0);
        }
        // An empty range gives 0.0, which is also what callers put in for a missing power with
        // value_or(0.0); a channel without points thus needs has_value() to be told apart.
        return sum > 0.0 ? 10.0 * std::log10(sum) : 0.0;
    }
    // The const overload lets ExpectedPower read the settings. Declaring it hides the base's
    // non-const Settings(), which the using declaration brings back for the tests that change
    // them.
    const CGraphSettings& Settings() const { return *window.settings; }
    using ChartWindowTest::Settings;

    FixedTextMeasure measure{6};
};

// The sums must be made in linear power, not in decibels: two points of -90 dBm give about -87
// dBm, not -180.
TEST_F(Channels, PowersAreTheSumsOfThePointsPowersInEachChannel)
{
    const chartwnd::ChannelPowers& powers = core->Powers();
    ASSERT_EQ(powers.channels.size(), 4u);
    ASSERT_TRUE(powers.Exist());
    const char* names[] = {"1", "4", "7", "11"};
    for (std::size_t c = 0; c < 4; ++c) {
        const chartwnd::ChannelSpan& channel = powers.channels[c];
        EXPECT_EQ(channel.leastName, QString::fromUtf8(names[c]));
        EXPECT_NEAR(powers.powers[c].value_or(0.0), ExpectedPower(channel.start, channel.end), 1e-9) << names[c];
    }
    // Channel 1 spans 2401 - 2423 MHz: points 2 to 45 of the 0.5 MHz grid, the end excluded.
    EXPECT_EQ(powers.channels[0].start, 2'401'000'000);
    EXPECT_EQ(powers.channels[0].end, 2'423'000'000);
    // A lower bound that doesn't depend on ExpectedPower: 44 points of at least -90 dBm sum to at
    // least -90 + 16.43, about -73.57 dBm. The fallback of -1e9 makes a missing power fail the
    // comparison.
    EXPECT_GT(powers.powers[0].value_or(-1e9), -90.0 + 10.0 * std::log10(44.0));
}

TEST_F(Channels, BracketsAlternateWhereChannelsOverlapAndCarryTheirOwnPower)
{
    const std::vector<chartwnd::ChannelBracket>& brackets = core->Overlay().brackets;
    ASSERT_EQ(brackets.size(), 4u);
    // The constants are in COLORREF order, blue in the high byte and red in the low one, so
    // 0xFF8000 is full blue with half green and no red.
    const chart::Argb blue = FromColorRef(0xFF8000);
    const chart::Argb green = FromColorRef(0x80FF80);
    EXPECT_EQ(brackets[0].colour, blue);
    EXPECT_EQ(brackets[1].colour, green);  // overlaps channel 1
    EXPECT_EQ(brackets[2].colour, blue);   // overlaps channel 4, which was green
    EXPECT_EQ(brackets[3].colour, blue);   // clear of channel 7's inset bracket
    const QRect plot = model.plotRect();
    for (std::size_t c = 0; c < brackets.size(); ++c) {
        const chartwnd::ChannelBracket& bracket = brackets[c];
        const chartwnd::ChannelSpan& channel = core->Powers().channels[c];
        // Each side is drawn in by 5 percent of the channel's width. Channel 1 is 22 MHz wide, so
        // its bracket runs from 2402.1 to 2421.9 MHz. Channels 7 and 11 overlap between 2451 and
        // 2453 MHz, but their brackets end at 2451.9 and begin at 2452.1, which is why the colour
        // doesn't change there.
        const double inset = 0.05 * static_cast<double>(channel.end - channel.start);
        EXPECT_EQ(bracket.left, chart::RoundPixel(model.xToPixel(channel.start + inset)));
        EXPECT_EQ(bracket.right, chart::RoundPixel(model.xToPixel(channel.end - inset)));
        EXPECT_EQ(bracket.top, plot.top() + 20);
        EXPECT_EQ(bracket.bottom, plot.bottom() - 20);
        EXPECT_EQ(bracket.foot, 10);
        // The name takes one text line, 14 pixels in FixedTextMeasure, directly above the
        // bracket's bottom and over its full width.
        EXPECT_EQ(bracket.nameRect, QRect(bracket.left, bracket.bottom - 14, bracket.right - bracket.left, 14));
        EXPECT_EQ(bracket.powerText, FormatValueKind4(core->Powers().powers[c].value_or(0.0)));
        EXPECT_EQ(bracket.powerColour, window.GetTraceColor(0));
    }
}

TEST_F(Channels, ABracketOutsideTheAxisIsSkippedAndTheOthersKeepTheirOwnPowers)
{
    // The new start lies above channel 1's 2401 MHz, so that channel no longer fits on the axis.
    // The axis is applied before the refresh because brackets are placed through the model's X
    // scale.
    Settings().SetStartStop(2'410'000'000, 2'483'500'000);
    core->ApplyXAxisRange();
    core->RefreshFromData();
    const std::vector<chartwnd::ChannelBracket>& brackets = core->Overlay().brackets;
    ASSERT_EQ(brackets.size(), 3u);
    EXPECT_EQ(brackets[0].name, QStringLiteral("4"));
    EXPECT_EQ(brackets[0].colour, FromColorRef(0xFF8000));  // no bracket before it
    // Bracket 0 now belongs to channel 4, whose power is at index 1. Brackets and powers no longer
    // share an index, and pairing them by bracket position would show channel 1's power here.
    EXPECT_EQ(brackets[0].powerText, FormatValueKind4(core->Powers().powers[1].value_or(0.0)));
    // Powers are kept for the whole group, including the channel that has no bracket.
    EXPECT_EQ(core->Powers().powers.size(), 4u);
    // The points are spaced from the new start, so the same levels now lie 10 MHz higher and the
    // expected power is worked out again from the changed settings.
    EXPECT_NEAR(core->Powers().powers[1].value_or(0.0), ExpectedPower(2'416'000'000, 2'438'000'000), 1e-9);
}

TEST_F(Channels, APowerTextWiderThanItsBracketReadsTwoDotsAndAChannelWithoutPointsShowsNone)
{
    // 100 points end at 2449.5 MHz: channel 11 gets none.
    SetTrace(0, Levels(100));
    // The bracket of channel 1 covers 19.8 of 83.5 MHz, about 140 pixels. At 30 pixels a character
    // a text of five characters needs 150 and no longer fits.
    const FixedTextMeasure wide(30);
    core->SetTextMeasure(&wide);
    core->RefreshFromData();
    const std::vector<chartwnd::ChannelBracket>& brackets = core->Overlay().brackets;
    ASSERT_EQ(brackets.size(), 4u);
    EXPECT_EQ(brackets[0].powerText, QStringLiteral(".."));
    // The two outcomes must stay distinct: a power that exists but has no room reads as dots,
    // while a channel without points has no power and an empty text.
    EXPECT_FALSE(core->Powers().powers[3].has_value());
    EXPECT_TRUE(brackets[3].powerText.isEmpty());
}

TEST_F(Channels, AResolutionOfZeroFromAFilePutsEveryPointAtTheStart)
{
    Settings().SetRBW(0);
    // The start is moved from 2400 to 2402 MHz because with a zero resolution all points take the
    // start frequency, and 2400 MHz lies below channel 1. Channel 4 begins at 2416 MHz and so gets
    // no point.
    Settings().SetStartStop(2'402'000'000, 2'483'500'000);
    core->RefreshFromData();
    // All 167 points lie at 2402 MHz, inside channel 1 only.
    ASSERT_EQ(core->Powers().powers.size(), 4u);
    EXPECT_NEAR(core->Powers().powers[0].value_or(0.0), ExpectedPower(2'401'000'000, 2'423'000'000), 1e-9);
    EXPECT_FALSE(core->Powers().powers[1].has_value());
}

TEST_F(Channels, NothingIsComputedBeyondTheSpanLimitOrWithoutTheIdentifier)
{
    struct Case {
        const char* what;
        std::int64_t span;
        bool identifierOn;
        bool channelPower;
        std::size_t brackets;
        bool powers;
    };
    // The first two rows stand on either side of the span limit, the last two switch off one
    // condition each. Without the identifier both brackets and powers go; without channel power
    // the brackets stay and only their texts are empty.
    const Case cases[] = {
        {"at the limit", 255'500'000, true, true, 4, true},
        {"one hertz more", 255'500'002, true, true, 0, false},
        {"identifier off", 83'500'000, false, true, 0, false},
        {"no channel power", 83'500'000, true, false, 4, false},
    };
    for (const Case& c : cases) {
        // Replacing the settings object drops all that was set before, so range, resolution,
        // identifier and trace state are set again for each row. The levels belong to window.data
        // and survive, which is why only the trace's switch and point count are restored.
        window.settings = std::make_unique<TestKindSettings>(3, c.channelPower);
        Settings().SetStartStop(kStart, kStart + c.span);
        Settings().SetRBW(kRbw);
        Settings().SetChannelIdentifier(GroupId(bbc.Manager(), "1, 4, 7, 11"));
        Settings().SetChannelIdentifierOn(c.identifierOn);
        Settings().GetTrace(0)->SetOn(true);
        Settings().GetTrace(0)->SetPointCount(167);
        core->ApplyXAxisRange();
        core->RefreshFromData();
        EXPECT_EQ(core->Overlay().brackets.size(), c.brackets) << c.what;
        EXPECT_EQ(core->Powers().Exist(), c.powers) << c.what;
        // The first bracket may be read only when there is one.
        if (c.brackets > 0) {
            EXPECT_EQ(core->Overlay().brackets[0].powerText.isEmpty(), !c.powers) << c.what;
        }
    }
}

TEST_F(Channels, PixelsMapToFrequenciesAndChannelsInsideThePlotOnly)
{
    const QRect plot = model.plotRect();
    const int width = plot.right() - plot.left();
    EXPECT_EQ(core->PixelToFrequency(plot.left(), plot.top()), kStart);
    EXPECT_EQ(core->PixelToFrequency(plot.right(), plot.bottom()), kStop);
    // The product is formed before the division and in 64 bits, since 100 * 83'500'000 doesn't fit
    // into 32. Dividing first would lose the fraction of a pixel's width in hertz at each pixel.
    EXPECT_EQ(core->PixelToFrequency(plot.left() + 100, 50), kStart + 100 * (kStop - kStart) / width);
    // Both plot edges count as inside; one pixel beyond them the answer is 0, which stands for no
    // frequency.
    EXPECT_EQ(core->PixelToFrequency(plot.left() - 1, 50), 0);
    EXPECT_EQ(core->PixelToFrequency(plot.left() + 100, plot.bottom() + 1), 0);

    const auto pixelOf = [&](double frequency) { return chart::RoundPixel(model.xToPixel(frequency)); };
    // Several overlapping channels hold 2437 MHz, among them channel 4, which reaches to 2438. The
    // one expected is channel 6, centred on that frequency.
    const BBCChannel* six = core->FindChannelAt(pixelOf(2437e6), 100);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetName(), QStringLiteral("WiFi Ch. 6"));
    EXPECT_TRUE(bbc.Manager().IsMonitored(six->GetId()));
    // Below channel 1 no channel holds the frequency.
    EXPECT_EQ(core->FindChannelAt(pixelOf(2400.2e6), 100), nullptr);
    EXPECT_EQ(core->FindChannelAt(plot.left() - 5, 100), nullptr);
    // Above the monitored channels, an unmonitored one that holds the frequency.
    const BBCChannel* above = core->FindChannelAt(pixelOf(2482e6), 100);
    ASSERT_NE(above, nullptr);
    // Only containment is checked, because more than one channel reaches over 2482 MHz and the
    // choice between them isn't fixed here.
    EXPECT_TRUE(above->GetRFRange().Contains(2'482'000'000));

    // No plot wide enough: no frequency and no channel; no room for brackets.
    for (const int clientWidth : {48, 49}) {
        model.setClientSize({clientWidth, 360});
        EXPECT_EQ(core->PixelToFrequency(44, 100), 0) << clientWidth;
        EXPECT_EQ(core->FindChannelAt(44, 100), nullptr) << clientWidth;
    }
    // Brackets keep 20 pixels from the top and from the bottom, but a height of 50 less the two
    // margins of 6 leaves only 38. The powers don't depend on pixels and remain.
    model.setClientSize({640, 50});
    core->OnResize();
    EXPECT_TRUE(core->Overlay().brackets.empty());
    EXPECT_EQ(core->Powers().powers.size(), 4u);
}

TEST_F(Channels, AChannelChartsColumnsNameItsChannelsInDisplayOrder)
{
    const BBCChannelGroup* group = bbc.Manager().GetChannelGroup(GroupId(bbc.Manager(), "1, 4, 7, 11"));
    ASSERT_NE(group, nullptr);
    const BBCChannelIDList& ids = group->GetChannelIds();
    ASSERT_EQ(ids.size(), 4u);
    // Shown in the reverse of the group's order: channel 11 first.
    CChannelSetSettings set;
    set.ClearChannels();
    // Position ids.size() - 1 - k reverses the order: k = 0 goes to position 3 and k = 3 to
    // position 0. A look-up by the group's own order would then fail in every column.
    for (std::size_t k = 0; k < ids.size(); ++k)
        set.SelectChannel(ids[k].Text(), static_cast<std::int32_t>(ids.size() - 1 - k));
    const QRect plot = model.plotRect();
    const int width = plot.right() - plot.left();
    for (int column = 0; column < 4; ++column) {
        // Two pixels past the column's computed left edge keeps the probe inside the column even
        // when width * column / 4 is rounded down.
        const BBCChannel* channel =
            chartwnd::ChannelAtPixel(model, bbc.Manager(), set, plot.left() + width * column / 4 + 2, plot.center().y());
        ASSERT_NE(channel, nullptr) << column;
        EXPECT_EQ(channel->GetId().Text(), ids[3 - static_cast<std::size_t>(column)].Text()) << column;
    }
    EXPECT_EQ(chartwnd::ChannelAtPixel(model, bbc.Manager(), set, plot.left() - 1, plot.center().y()), nullptr);
    EXPECT_EQ(chartwnd::ChannelAtPixel(model, bbc.Manager(), set, plot.left() + 10, plot.bottom() + 1), nullptr);
    // With no channels there are no columns to divide the plot into, so a pixel inside the plot
    // must give null too.
    set.ClearChannels();
    EXPECT_EQ(chartwnd::ChannelAtPixel(model, bbc.Manager(), set, plot.left() + 10, plot.center().y()), nullptr);
}

class ChartSupport : public ChartWindowTest {
protected:
    // X 0 .. steps with step 1, as the channel charts set it.
    void Steps(double steps, double step = 1.0) { model.setAxisScale(chart::AxisId::X, {0, steps, step, step}); }
};

TEST_F(ChartSupport, BarsAreHalfAStepWideOrNarrowerAndNothingWithoutStepsOrRoom)
{
    // The client width less the left margin of 44 and the right one of 4, 592 pixels.
    const int plotWidth = 640 - 44 - 4;
    Steps(1);
    EXPECT_EQ(core->GetBarPixelWidth(), plotWidth / 2);
    // A bar may take at most 50 percent; 1000 pixels would be more than the whole plot and are
    // held at that.
    EXPECT_EQ(core->SetBarWidth(1000), 50);
    // Returned and stored in the model as a whole percentage, rounded down: 4000 / 592 gives 6.
    EXPECT_EQ(core->SetBarWidth(40), 40 * 100 / plotWidth);
    EXPECT_EQ(model.barWidthPercent(), 40 * 100 / plotWidth);
    Steps(12);
    // Twelve steps are 49 pixels each, half of that is 24. The 6 percent stored just before has no
    // part in it.
    EXPECT_EQ(core->GetBarPixelWidth(), plotWidth / 12 * 50 / 100);
    // A third as the step still makes three steps.
    Steps(1, 1.0 / 3.0);
    // The step count comes from a floating-point quotient and must be 3, not 2: 592 / 3 is 197,
    // half of that 98.
    EXPECT_EQ(core->GetBarPixelWidth(), plotWidth / 3 * 50 / 100);
    // n = 0: a zero step.
    Steps(5, 0.0);
    EXPECT_EQ(core->GetBarPixelWidth(), 0);
    EXPECT_EQ(core->SetBarWidth(40), 0);
    // A call that can't work out a width returns 0 and leaves the stored 6 percent as it was.
    EXPECT_EQ(model.barWidthPercent(), 40 * 100 / plotWidth);
    // A tiny window: no plot width, then one pixel for ten steps.
    Steps(10);
    model.setClientSize({40, 100});
    EXPECT_EQ(core->GetBarPixelWidth(), 0);
    EXPECT_EQ(core->SetBarWidth(40), 0);
    // One pixel shared by ten steps rounds down to a bar of 0, yet SetBarWidth still has a plot
    // width to work with and returns its limit of 50.
    model.setClientSize({49, 100});
    EXPECT_EQ(core->GetBarPixelWidth(), 0);
    EXPECT_EQ(core->SetBarWidth(5), 50);
}

TEST_F(ChartSupport, APointCountOfZeroMakesOneHiddenPoint)
{
    // The count is raised to one, so the model keeps a point to read, and that point is hidden
    // until data arrives.
    core->SetPointCount(0);
    EXPECT_EQ(model.seriesCount(), 1);
    EXPECT_EQ(model.pointCount(), 1);
    EXPECT_EQ(model.value(0, 0), chart::kHidden);
    core->SetPointCount(7);
    EXPECT_EQ(model.pointCount(), 7);
    EXPECT_EQ(model.value(0, 6), chart::kHidden);
}

TEST_F(ChartSupport, GroupBoundariesFollowTheDisplayItemsAndTheCursorFindsItsGroup)
{
    EXPECT_EQ(core->GroupIndexAtCursor(300), 0);  // no groups
    window.channelSet = std::make_unique<CChannelSetSettings>();
    CChannelSetSettings& set = *window.channelSet;
    set.ClearChannels();
    // Twelve positions under items starting at 0, 4 and 9 give groups of 4, 5 and 3 channels.
    // Groups of unequal size show whether boundaries follow the channels rather than the number of
    // items.
    for (int position = 0; position < 12; ++position)
        set.SelectChannel(QStringLiteral("channel %1").arg(position), position);
    set.ClearDisplayItems();
    set.AddDisplayItem(QStringLiteral("Band A"), 0);
    set.AddDisplayItem(QStringLiteral("Band B with a long name"), 4);
    set.AddDisplayItem(QStringLiteral("Band C"), 9);
    const FixedTextMeasure measure(6);
    core->SetTextMeasure(&measure);
    core->OnResize();

    const QRect plot = model.plotRect();
    const unsigned left = static_cast<unsigned>(plot.left());
    // The multiplication comes first, then the division rounds down: 592 * 4 / 12 is 197, and 592
    // * 9 / 12 is 444.
    const unsigned b1 = left + 592 * 4 / 12;
    const unsigned b2 = left + 592 * 9 / 12;
    EXPECT_EQ(core->GroupBoundaries(), (std::vector<unsigned>{left, b1, b2}));
    struct Cursor {
        int x, group;
    };
    // A boundary pixel belongs to the group that begins there. Positions left of the plot count to
    // the first group and those far right of it to the last.
    for (const Cursor c : {Cursor{0, 0}, Cursor{static_cast<int>(b1) - 1, 0}, Cursor{static_cast<int>(b1), 1},
                           Cursor{static_cast<int>(b2) - 1, 1}, Cursor{static_cast<int>(b2), 2}, Cursor{5000, 2}}) {
        EXPECT_EQ(core->GroupIndexAtCursor(c.x), c.group) << c.x;
    }

    const chartwnd::ChartOverlay& overlay = core->Overlay();
    // The plot's left edge is a group boundary but gets no separator line, so there is one line
    // fewer than groups.
    EXPECT_EQ(overlay.separators, (std::vector<int>{static_cast<int>(b1), static_cast<int>(b2)}));
    EXPECT_EQ(overlay.separatorTop, plot.top());
    EXPECT_EQ(overlay.separatorBottom, plot.bottom());
    ASSERT_EQ(overlay.groupLabels.size(), 3u);
    EXPECT_EQ(overlay.groupLabels[0].rect.left(), static_cast<int>(left));
    EXPECT_EQ(overlay.groupLabels[0].rect.width(), static_cast<int>(b1 - left));
    EXPECT_EQ(overlay.groupLabels[2].rect.right(), plot.right());
    EXPECT_EQ(overlay.groupLabels[2].text, QStringLiteral("Band C"));
    // The middle group is 247 pixels wide and the 23 characters need 138, so the text stays whole.
    EXPECT_EQ(overlay.groupLabels[1].text, QStringLiteral("Band B with a long name"));
    // A narrower chart cuts the long name.
    model.setClientSize({300, 360});
    core->OnResize();
    EXPECT_LT(core->Overlay().groupLabels[1].text.size(), 23);

    // Display items without channels: the left edge only; no plot: nothing.
    set.ClearChannels();
    core->OnResize();
    // The saved left edge still holds, since a change of the client size doesn't move the left
    // margin.
    EXPECT_EQ(core->GroupBoundaries(), (std::vector<unsigned>{left}));
    model.setClientSize({0, 0});
    core->OnResize();
    EXPECT_TRUE(core->GroupBoundaries().empty());
    EXPECT_EQ(core->GroupIndexAtCursor(10), 0);
}

}  // namespace

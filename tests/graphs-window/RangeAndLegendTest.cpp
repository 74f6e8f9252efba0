// Decisions without a window: range fitting, the trace palette, the trace states' texts, the
// title bar's selection rule and the export's field quoting.
#include "window/TitleBarButtons.h"
#include "window/TracePalette.h"
#include "window/TraceStates.h"
#include "window/ui/RangeNormalization.h"

#include "format/CsvText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

// Each test passes plain values to free functions and compares what they return, so the tests
// share no state and can run in any order. The range test loops over a table of cases, while the
// others check one call per line. Frequencies are in hertz and are written as multiples of this
// constant to keep the table readable.
constexpr std::int64_t kMHz = 1'000'000;

// Both ends are rounded to multiples of the resolution, then a span under three steps is widened
// and finally fitted to the band. For example, 2490 to 2500 MHz with centre 2496 and 10 MHz steps
// widens to 2480 to 2510, and one step down gives 2470 to 2500, inside a band ending at 2500.
TEST(NormalizeFrequencyRange, FitsToWholeStepsAtLeastThreeApart)
{
    const std::optional<FrequencyRange> band24 = FrequencyRange{2400 * kMHz, 2500 * kMHz};
    struct Case {
        const char* what;
        FrequencyRange range;
        // Decides which side widens first when the rounded span is too short; 2420 to 2440 MHz
        // grows down for centre 2428 and up for 2432.
        std::int64_t centre;
        // The step in hertz; zero or a negative value must give no result.
        std::int64_t resolution;
        // Empty means no limits, so a widened range may run below 2400 MHz.
        std::optional<FrequencyRange> band;
        // Empty when the range needs no change or cannot be fitted; the caller gets the same
        // answer for both.
        std::optional<FrequencyRange> fitted;
    };
    // The last case guards against overflow: the start rounds down to a whole step and widens by
    // one more, while the stop stays at INT64_MAX, so the result may be narrower than three steps
    // there.
    const Case cases[] = {
        {"already fitted", {2410 * kMHz, 2440 * kMHz}, 2425 * kMHz, 10 * kMHz, band24, std::nullopt},
        {"rounded to the nearest steps", {2412 * kMHz, 2448 * kMHz}, 2430 * kMHz, 10 * kMHz, band24,
         FrequencyRange{2410 * kMHz, 2450 * kMHz}},
        {"half a step rounds down", {2415 * kMHz, 2445 * kMHz}, 2430 * kMHz, 10 * kMHz, band24,
         FrequencyRange{2410 * kMHz, 2440 * kMHz}},
        {"span 0 with the centre at the low end widens down first",
         {2430 * kMHz, 2430 * kMHz}, 2430 * kMHz, 10 * kMHz, band24, FrequencyRange{2410 * kMHz, 2440 * kMHz}},
        {"span 0 with the centre above widens up first",
         {2430 * kMHz, 2431 * kMHz}, 2434 * kMHz, 10 * kMHz, band24, FrequencyRange{2420 * kMHz, 2450 * kMHz}},
        {"two steps with the centre low widen down",
         {2420 * kMHz, 2440 * kMHz}, 2428 * kMHz, 10 * kMHz, band24, FrequencyRange{2410 * kMHz, 2440 * kMHz}},
        {"two steps with the centre high widen up",
         {2420 * kMHz, 2440 * kMHz}, 2432 * kMHz, 10 * kMHz, band24, FrequencyRange{2420 * kMHz, 2450 * kMHz}},
        {"widened past the band's end moves down",
         {2490 * kMHz, 2500 * kMHz}, 2496 * kMHz, 10 * kMHz, band24, FrequencyRange{2470 * kMHz, 2500 * kMHz}},
        {"widened below the band's start moves up",
         {2400 * kMHz, 2400 * kMHz}, 2400 * kMHz, 10 * kMHz, band24, FrequencyRange{2400 * kMHz, 2430 * kMHz}},
        {"a stop rounded past the band's end stays a step inside",
         {2412 * kMHz, 2496 * kMHz}, 2454 * kMHz, 10 * kMHz, FrequencyRange{2400 * kMHz, 2497 * kMHz},
         FrequencyRange{2410 * kMHz, 2490 * kMHz}},
        {"a start rounded below the band's start stays a step inside",
         {2404 * kMHz, 2440 * kMHz}, 2422 * kMHz, 10 * kMHz, FrequencyRange{2403 * kMHz, 2500 * kMHz},
         FrequencyRange{2410 * kMHz, 2440 * kMHz}},
        {"without a band it stays outside",
         {2400 * kMHz, 2400 * kMHz}, 2400 * kMHz, 10 * kMHz, std::nullopt, FrequencyRange{2380 * kMHz, 2410 * kMHz}},
        {"RBW 0", {2412 * kMHz, 2413 * kMHz}, 2412 * kMHz, 0, band24, std::nullopt},
        {"RBW below 0", {2412 * kMHz, 2413 * kMHz}, 2412 * kMHz, -5, band24, std::nullopt},
        {"a negative span", {2440 * kMHz, 2410 * kMHz}, 2425 * kMHz, 10 * kMHz, band24, std::nullopt},
        {"at the end of the numbers the widening still ends",
         {INT64_MAX - 5, INT64_MAX}, INT64_MAX, 10 * kMHz, std::nullopt,
         FrequencyRange{9'223'372'036'840'000'000, INT64_MAX}},
    };
    for (const Case& c : cases) {
        // Names the failing case, since the assertions below are the same lines for every row.
        SCOPED_TRACE(c.what);
        const std::optional<FrequencyRange> fitted = NormalizeFrequencyRange(c.range, c.centre, c.resolution, c.band);
        // Must be fatal: if only one side held a value, the block below would dereference an empty
        // optional. A failure here also ends the test, so later cases do not run.
        ASSERT_EQ(fitted.has_value(), c.fitted.has_value());
        if (fitted) {
            EXPECT_EQ(fitted->start, c.fitted->start);
            EXPECT_EQ(fitted->stop, c.fitted->stop);
        }
    }
}

TEST(TracePalette, SeventeenColoursOrSixteenWithoutTheFirst)
{
    // The index wraps at 17: 16 is the last colour and 17 is the first again.
    EXPECT_EQ(tracepalette::TraceColour(0, false), 0xFFFFFF00u);
    EXPECT_EQ(tracepalette::TraceColour(16, false), 0xFFFFC300u);
    EXPECT_EQ(tracepalette::TraceColour(17, false), 0xFFFFFF00u);
    // Skipping the first colour: traces 0 and 16 both take (255, 0, 128).
    EXPECT_EQ(tracepalette::TraceColour(0, true), 0xFFFF0080u);
    // Without the first colour the cycle is 16 long, shifted by one: trace 15 takes entry 16 and
    // trace 16 wraps to entry 1, not entry 0.
    EXPECT_EQ(tracepalette::TraceColour(16, true), 0xFFFF0080u);
    EXPECT_EQ(tracepalette::TraceColour(15, true), 0xFFFFC300u);
    // 64 traces cover four full rounds of the shortened cycle, so a wrap that landed on the
    // skipped colour would show.
    for (int n = 0; n < 64; ++n)
        EXPECT_NE(tracepalette::TraceColour(n, true), 0xFFFFFF00u) << n;
}

TEST(TraceStates, LegendTexts)
{
    const QString name = QStringLiteral("Max Hold");
    // The trace index counts from 0 but the text counts from 1. The second argument is the limit
    // for the index, the flag says whether the trace is on, and the number after it is the state.
    EXPECT_EQ(tracestate::LegendText(0, 3, true, 1, name), QStringLiteral("Trace 1 Max Hold"));
    EXPECT_EQ(tracestate::LegendText(1, 3, true, 0, name), QStringLiteral("Trace 2 Off"));
    EXPECT_EQ(tracestate::LegendText(1, 3, false, 1, name), QStringLiteral("Trace 2 Off"));
    EXPECT_EQ(tracestate::LegendText(2, 3, true, 3, name), QStringLiteral("Trace 3 Max Hold (stopped)"));
    // A failed stream switched its trace off: the legend says Off, as the panel does.
    EXPECT_EQ(tracestate::LegendText(2, 3, false, 3, name), QStringLiteral("Trace 3 Off"));
    // Index 3 is past a limit of 3, so the text has dashes in place of a name even though the
    // trace is on.
    EXPECT_EQ(tracestate::LegendText(3, 3, true, 1, name), QStringLiteral("Trace 4 ---"));
    EXPECT_EQ(tracestate::LegendText(0, 3, true, 10, name), QStringLiteral("Trace 1 Max Hold (single sweep held)"));
    // Refused in play-back: where the recorded band shows, short enough for its column; the tool
    // tip names the trace and every such window.
    EXPECT_EQ(tracestate::LegendText(1, 3, true, 2, name), QStringLiteral("Trace 2 not recorded: see the FFT"));
    EXPECT_EQ(tracestate::LegendToolTip(1, 3, true, 2, name),
              QStringLiteral("Trace 2 Max Hold is not recorded: play-back shows the band in the Real-Time FFT, FFT Duty "
                             "Cycle and Swept Spectrogram."));
    // A tool tip appears for state 2 on a trace that is on; running or switched off, the trace
    // gets an empty one.
    EXPECT_EQ(tracestate::LegendToolTip(1, 3, true, 1, name), QString());
    EXPECT_EQ(tracestate::LegendToolTip(1, 3, false, 2, name), QString());
    // Indexed by state, so the order matters, and the array must have an entry for each state up
    // to kLast because the loop reads that far.
    const int ids[] = {171, 214, 273, 319, 320, 321, 326, 327, 328, 329, 330};
    for (int state = 0; state <= tracestate::kLast; ++state)
        EXPECT_EQ(tracestate::TextId(state), ids[state]);
    // A state outside the range, above or below, falls back to the text of state 0.
    EXPECT_EQ(tracestate::TextId(11), 171);
    EXPECT_EQ(tracestate::TextId(-1), 171);
}

TEST(TitleBarButtons, SelectionBeforeTheCommand)
{
    using titlebar::SelectionStep;
    // With the first flag false the result is Exclusive, and help gives the same even with it
    // true. For close with it true, the last flag decides between Add and Keep.
    EXPECT_EQ(titlebar::SelectionBeforeCommand(false, titlebar::kPause, true), SelectionStep::Exclusive);
    EXPECT_EQ(titlebar::SelectionBeforeCommand(true, titlebar::kHelp, true), SelectionStep::Exclusive);
    EXPECT_EQ(titlebar::SelectionBeforeCommand(true, titlebar::kClose, false), SelectionStep::Add);
    EXPECT_EQ(titlebar::SelectionBeforeCommand(true, titlebar::kClose, true), SelectionStep::Keep);
}

TEST(CsvText, QuotesOnlyFieldsThatNeedIt)
{
    EXPECT_EQ(format::CsvField(u"2.437 GHz"), QStringLiteral("2.437 GHz"));
    EXPECT_EQ(format::CsvField(u"Spectrum, 2.4 GHz"), QStringLiteral("\"Spectrum, 2.4 GHz\""));
    // Inner quotes are doubled and the whole field is wrapped in quotes.
    EXPECT_EQ(format::CsvField(u"a \"quoted\" word"), QStringLiteral("\"a \"\"quoted\"\" word\""));
    EXPECT_EQ(format::CsvField(u"two\nlines"), QStringLiteral("\"two\nlines\""));
    // An empty field stays empty, without a pair of quotes.
    EXPECT_EQ(format::CsvField(u""), QString());
    // Fields are quoted one by one and then joined, so the comma inside the second does not split
    // it. The empty last field leaves a trailing comma, and no line end is added.
    EXPECT_EQ(format::CsvRow({QStringLiteral("a"), QStringLiteral("b,c"), QString()}), QStringLiteral("a,\"b,c\","));
}

}  // namespace

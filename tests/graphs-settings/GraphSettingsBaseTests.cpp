// The common keys of every graph window's settings: the band check with its margin, lenient
// reading (absent, duplicated and garbage keys), 64-bit frequencies, the traces list and the
// channel power key, tried through the plot kinds.

#include "GraphSettingsTestSupport.h"

#include "ports/GraphTypeTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

using graphtest::Key;
using graphtest::ParsedXml;
using graphtest::Section;

// Settings of the kind loaded from a section with this body.
std::unique_ptr<CGraphSettings> loaded(std::uint32_t command, const QString& body)
{
    // The object starts with its kind's defaults, so a key missing from the body leaves the
    // default in place. The command has to be a plot kind, since both the settings and the section
    // name are looked up by it.
    std::unique_ptr<CGraphSettings> settings = graphtest::MakeSettings(command);
    const ParsedXml xml(Section(graphtest::PlotKindOf(command).section, body));
    EXPECT_TRUE(xml.Root());
    settings->Load(xml.Root());
    // The parsed document ends with this function, so the tests read the settings after their XML
    // is gone.
    return settings;
}

// Takes 64 bits so that frequencies above the 32-bit range reach the XML with all their digits.
QString number(std::int64_t value)
{
    return QString::number(value);
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class GraphSettingsBase : public graphtest::GraphSettingsTest {};

TEST_F(GraphSettingsBase, BandCheckKeepsARangeWithinTheMarginAndFitsOneHertzMore)
{
    ASSERT_TRUE(bbc.monitoring);
    const BBCBand& band = MonitoredBand("2.4 GHz");
    const std::int64_t start = band.GetRFRange().GetStartFreq();
    const std::int64_t end = band.GetRFRange().GetEndFreq();
    // The margin of kinds without a trigger: the band's resolution bandwidth from the session.
    const std::int64_t margin = band.GetResolutionBandwidth();
    // With a margin of 0 the cases at exactly the margin would be the band itself and would prove
    // nothing about the tolerance.
    ASSERT_GT(margin, 0);
    // Saved as the RBW key of the power vs frequency cases, where it takes the place of the band's
    // resolution bandwidth as the margin.
    const std::int64_t pvfRbw = 1'000'000;
    const QString bandId = band.GetId().Text();
    const QString unknownId = QStringLiteral("87654321-4321-8765-2109-876543210987");
    const BBCBand* notMonitored = nullptr;
    for (const BBCBand* candidate : bbc.Manager().GetBandList()) {
        if (!bbc.Manager().IsMonitored(candidate->GetId()))
            notMonitored = candidate;
    }
    // Two cases need a band the manager knows but does not monitor, and they read its id and range
    // through this pointer.
    ASSERT_NE(notMonitored, nullptr);

    // One saved range and what loading should make of it. Adjusting and warning are separate: an
    // unknown band warns but keeps its range, since there is no band to fit it to.
    struct Case {
        const char* what;
        std::uint32_t command;
        QString bandId;
        std::int64_t start, stop;  // the range saved
        // When empty, no RBW key is written and the kind's default stays.
        std::optional<std::int64_t> rbw;
        bool adjusted;  // becomes the whole band
        bool warned;
    };
    using namespace graphcommand;
    // The cases one hertz too far move the other end by one hertz as well. With a margin of 100
    // below, the width grows from the band's by 102 rather than 101, which keeps it as even as the
    // band's own width, while only the lower end breaks the limit.
    const std::vector<Case> cases = {
        {"inside the band", kRealTimeFft, bandId, start + 1000, end - 1000, {}, false, false},
        {"exactly the margin below", kRealTimeFft, bandId, start - margin, end, {}, false, false},
        {"exactly the margin above", kRealTimeFft, bandId, start, end + margin, {}, false, false},
        {"one hertz more below", kRealTimeFft, bandId, start - margin - 1, end + 1, {}, true, true},
        {"one hertz more above", kFftDutyCycle, bandId, start - 1, end + margin + 1, {}, true, true},
        {"trigger kinds take their RBW", kPowerVsFrequency, bandId, start - pvfRbw, end + pvfRbw, pvfRbw, false, false},
        {"one hertz beyond the RBW", kPowerVsFrequency, bandId, start - pvfRbw - 1, end + 1, pvfRbw, true, true},
        {"power vs time never fitted", kPowerVsTime, bandId, 1'000'000'000, 1'200'000'000, {}, false, false},
        {"power vs time, band not monitored", kPowerVsTime, notMonitored->GetId().Text(), 1, 3, {}, false, true},
        {"known band not monitored", kSweptSpectrogram, notMonitored->GetId().Text(),
         notMonitored->GetRFRange().GetStartFreq() - 2'000'000, notMonitored->GetRFRange().GetEndFreq(), {}, true, true},
        {"unknown band", kRealTimeFft, unknownId, 100, 300, {}, false, true},
        {"band id that is no id", kRealTimeFft, QStringLiteral("2.4 GHz"), 100, 300, {}, false, true},
    };
    for (const Case& c : cases) {
        // The sink belongs to the fixture and counts across cases, so each case starts from zero.
        bandWarnings.requests = 0;
        // Every range has an even width: the saved centre and span give start and stop back exactly.
        ASSERT_EQ((c.stop - c.start) % 2, 0) << c.what;
        QString body = c.rbw ? Key("RBW", number(*c.rbw)) : QString();
        // The file holds centre and span, not the two ends. For 1000000000 to 1200000000 it gets
        // 1100000000 and 200000000, and taking half the span off the centre gives the start again.
        // An odd width would lose a hertz here and blur the one-hertz cases.
        body += Key("BandId", c.bandId) + Key("CenterFreq", number((c.start + c.stop) / 2)) +
                Key("FreqSpan", number(c.stop - c.start));
        const std::unique_ptr<CGraphSettings> settings = loaded(c.command, body);
        // Looked up among all known bands, so it is also found for a band not monitored. For an
        // unknown id it is null, which is why only the adjusted cases use it.
        const BBCBand* checked = bbc.Manager().GetBand(settings->GetBandId());
        if (c.adjusted) {
            ASSERT_NE(checked, nullptr) << c.what;
            EXPECT_EQ(settings->GetStartFreq(), checked->GetRFRange().GetStartFreq()) << c.what;
            // Both ends must come from the band. In the cases that break the limit on one side
            // only, clipping just that side would leave the other end as saved.
            EXPECT_EQ(settings->GetStopFreq(), checked->GetRFRange().GetEndFreq()) << c.what;
        } else {
            EXPECT_EQ(settings->GetStartFreq(), c.start) << c.what;
            EXPECT_EQ(settings->GetStopFreq(), c.stop) << c.what;
        }
        // A load asks for one warning at most, even when the band is not monitored and the range
        // is changed as well.
        EXPECT_EQ(bandWarnings.requests, c.warned ? 1 : 0) << c.what;
        // A warning does not make the load fail: the settings count as loaded in every case, even
        // with an unusable band id.
        EXPECT_TRUE(settings->IsLoaded()) << c.what;
    }
}

TEST_F(GraphSettingsBase, KeysAreReadLenientlyAndLargeFrequenciesStayExact)
{
    // The check is a function because each case looks at different values of the loaded settings.
    struct Case {
        const char* what;
        QString body;
        std::function<void(const CGraphSettings&)> check;
    };
    const std::vector<Case> cases = {
        {"absent keys keep their defaults", QString(),
         [](const CGraphSettings& s) {
             EXPECT_EQ(s.GetRefLevel(), CGraphSettings::GetDefaultRefLevel());
             EXPECT_EQ(s.GetVScale(), CGraphSettings::GetDefaultVScale());
             EXPECT_TRUE(s.GetChannelIdentifierOn());
             EXPECT_FALSE(s.GetMarkerOn());
         }},
        {"the later of two keys wins", Key("RefLevel", "-10") + Key("RefLevel", "-30"),
         [](const CGraphSettings& s) { EXPECT_EQ(s.GetRefLevel(), -30); }},
        {"text that is no number keeps the default and is listed",
         Key("RefLevel", "abc") + Key("MarkerValue", "") + Key("CenterFreq", "-x"),
         [](const CGraphSettings& s) {
             EXPECT_EQ(s.GetRefLevel(), CGraphSettings::GetDefaultRefLevel());
             // The defaults here are not 0, so a 0 would mean that unreadable text had been stored
             // as a number.
             EXPECT_NE(s.GetMarkerValue(), 0);
             EXPECT_NE(s.GetCenterFreq(), 0);
             const std::vector<CGraphSettings::RejectedValue>& rejected = s.RejectedValues();
             // Must stop the check when it fails, because the entries are indexed next.
             ASSERT_EQ(rejected.size(), 3u);
             // CenterFreq is the last key in the body but the first entry listed, so the rejected
             // values do not follow the order of the document.
             EXPECT_EQ(rejected[0].key + ' ' + rejected[0].text, QStringLiteral("CenterFreq -x"));
             EXPECT_EQ(rejected[1].key + ' ' + rejected[1].text, QStringLiteral("RefLevel abc"));
             // The text after the space is empty: a key that is present without a value counts as
             // rejected, not as absent.
             EXPECT_EQ(rejected[2].key + ' ' + rejected[2].text, QStringLiteral("MarkerValue "));
         }},
        {"amplitude outside what the panel accepts keeps the default",
         Key("VScale", "-5") + Key("RefLevel", "7"),
         [](const CGraphSettings& s) {
             EXPECT_EQ(s.GetVScale(), CGraphSettings::GetDefaultVScale());
             EXPECT_EQ(s.GetRefLevel(), CGraphSettings::GetDefaultRefLevel());
             // Values that parse but lie outside the accepted range are listed in the same way as
             // text that is no number.
             EXPECT_EQ(s.RejectedValues().size(), 2u);
         }},
        {"the panel's ends", Key("VScale", "1") + Key("RefLevel", "-130"),
         [](const CGraphSettings& s) {
             EXPECT_EQ(s.GetVScale(), 1);
             EXPECT_EQ(s.GetRefLevel(), -130);
             // The limits themselves are accepted: a scale of 1 and a level of -130 are taken and
             // nothing is listed.
             EXPECT_TRUE(s.RejectedValues().empty());
         }},
        {"digits up to the first other character", Key("VScale", " 7dB") + Key("MarkerType", "+3x"),
         [](const CGraphSettings& s) {
             // The leading space is skipped and reading stops at the d, so 7 is taken. In the
             // other key the plus sign is accepted and 3 is read.
             EXPECT_EQ(s.GetVScale(), 7);
             EXPECT_EQ(s.GetMarkerType(), 3u);
         }},
        {"only \"true\" is true",
         Key("MarkerOn", "TRUE") + Key("ChannelIdentifierOn", "1") + Key("HoveroverToolTipOn", "true"),
         [](const CGraphSettings& s) {
             EXPECT_FALSE(s.GetMarkerOn());
             // The default is on, so being off shows that "1" was read as false and not ignored.
             EXPECT_FALSE(s.GetChannelIdentifierOn());
             EXPECT_TRUE(s.GetHoverToolTipOn());
         }},
        {"unsigned keys keep all 32 bits", Key("FreqMode", "-1") + Key("MarkerTraceIndex", "-2147483648"),
         [](const CGraphSettings& s) {
             // The text is read as signed and its bits are kept: -1 becomes 4294967295, and
             // -2147483648 becomes 2147483648.
             EXPECT_EQ(s.GetFreqMode(), 0xFFFFFFFFu);
             EXPECT_EQ(s.GetMarkerTraceIndex(), 0x80000000u);
         }},
        {"a 5 GHz centre above 32 bits", Key("CenterFreq", "5787654321") + Key("FreqSpan", "20000001"),
         [](const CGraphSettings& s) {
             // The value is above 4294967295, so passing through any 32-bit type on the way would
             // change it.
             EXPECT_EQ(s.GetCenterFreq(), 5'787'654'321);
             // Start and stop truncate toward zero.
             EXPECT_EQ(s.GetStartFreq(), 5'777'654'321);
             // Half of 20000001 is 10000000 after truncation, so start and stop lie 20000000
             // apart, one hertz less than the span.
             EXPECT_EQ(s.GetStopFreq(), 5'797'654'321);
             EXPECT_TRUE(graphtest::ViewBytes(s).contains("<CenterFreq>5787654321</CenterFreq>"));
         }},
        {"a negative odd span truncates toward zero", Key("CenterFreq", "5000") + Key("FreqSpan", "-7"),
         [](const CGraphSettings& s) {
             // -7 / 2 gives -3, so the start is 5000 + 3 and the stop 5000 - 3. Rounding down
             // would give -4, and with it 5004 and 4996.
             EXPECT_EQ(s.GetStartFreq(), 5003);
             EXPECT_EQ(s.GetStopFreq(), 4997);
         }},
        {"sums beyond 64 bits stop at the range's end",
         Key("CenterFreq", "9223372036854775807") + Key("FreqSpan", "-9223372036854775808"),
         [](const CGraphSettings& s) {
             // Half the span is -4611686018427387904. Subtracting it from the largest 64-bit value
             // would overflow, so the start stays at that value.
             EXPECT_EQ(s.GetStartFreq(), std::numeric_limits<std::int64_t>::max());
             // The stop adds the same negative half, which fits, so it is exact and not clamped.
             EXPECT_EQ(s.GetStopFreq(), std::numeric_limits<std::int64_t>::max() - 4'611'686'018'427'387'904);
         }},
        {"ids: a channel identifier and text that is no id",
         Key("ChannelIdentifier", "12345678-1234-5678-9010-123456789014") + Key("BandId", "none"),
         [](const CGraphSettings& s) {
             EXPECT_EQ(s.GetChannelIdentifier().Text(), QStringLiteral("12345678-1234-5678-9010-123456789014"));
             EXPECT_TRUE(s.GetBandId().IsEmpty());
         }},
    };
    for (const Case& c : cases) {
        // The checks sit in lambdas that do not know their case, so the trace puts its name into
        // each failure message.
        SCOPED_TRACE(c.what);
        // Power vs time: its range is never fitted, so the values stay as read.
        c.check(*loaded(graphcommand::kPowerVsTime, c.body));
    }
}

TEST_F(GraphSettingsBase, TracesLoadUpToTheCapacityInDocumentOrder)
{
    // Type 9 is not among the trace types expected of any plot kind, so finding it means the trace
    // was read from the XML and is not a default.
    const QString on = Key("IsOn", "true") + Key("TraceType", "9");
    // Builds a TraceSettings list of count equal children. The element name is a parameter because
    // traces are matched by their place in the list: "Other" loads as well as "T".
    auto traces = [&](int count, const char* element = "T") {
        QString list;
        for (int i = 0; i < count; ++i)
            list += Section(element, on);
        return Key("TraceSettings", list);
    };
    struct Case {
        const char* what;
        std::uint32_t command;
        QString body;
        std::vector<bool> on;  // per trace of the capacity
    };
    using namespace graphcommand;
    // The length of the last list is the capacity expected of the kind, for example one trace for
    // the spectrogram and three for the others here.
    const std::vector<Case> cases = {
        {"no TraceSettings", kRealTimeFft, QString(), {false, false, false}},
        {"surplus children ignored", kRealTimeFft, traces(5), {true, true, true}},
        {"a spectrogram with two traces loads the first", kSweptSpectrogram, traces(2), {true}},
        {"missing children keep their defaults", kPowerVsFrequency, traces(1, "Other"), {true, false, false}},
        {"text between the children", kFftDutyCycle,
         Key("TraceSettings", "x" + Section("A", on) + "<!-- c -->y" + Section("B", on)), {true, true, false}},
    };
    for (const Case& c : cases) {
        // Never loaded, so it supplies the default trace types for the places the XML does not
        // fill.
        const std::unique_ptr<CGraphSettings> fresh = graphtest::MakeSettings(c.command);
        const std::unique_ptr<CGraphSettings> settings = loaded(c.command, c.body);
        // The loop runs to the capacity and indexes the expected list with it, so the sizes must
        // agree before it starts.
        ASSERT_EQ(settings->GetTraceCapacity(), static_cast<int>(c.on.size())) << c.what;
        for (int i = 0; i < settings->GetTraceCapacity(); ++i) {
            EXPECT_EQ(settings->GetTrace(i)->IsOn(), c.on[static_cast<std::size_t>(i)]) << c.what << " trace " << i;
            EXPECT_EQ(settings->GetTrace(i)->GetTraceType(),
                      c.on[static_cast<std::size_t>(i)] ? 9 : fresh->GetTrace(i)->GetTraceType())
                << c.what << " trace " << i;
        }
        // The first index past the end gives null, as -1 does below, so a caller may probe an
        // index without knowing the capacity.
        EXPECT_EQ(settings->GetTrace(settings->GetTraceCapacity()), nullptr) << c.what;
        EXPECT_EQ(settings->GetTrace(-1), nullptr) << c.what;
    }
}

TEST_F(GraphSettingsBase, ChannelPowerTraceIndexOnlyWhereTheKindHasChannelPower)
{
    using namespace graphcommand;
    for (const std::uint32_t command : {kRealTimeFft, kFftDutyCycle, kSweptSpectrogram, kPowerVsTime, kPowerVsFrequency}) {
        const bool expected = command == kRealTimeFft || command == kPowerVsFrequency;
        std::unique_ptr<CGraphSettings> settings = graphtest::MakeSettings(command);
        EXPECT_EQ(settings->HasChannelPower(), expected) << command;
        // Set on every kind, also where it has no meaning, so that the next check shows the key is
        // left out when saving because of the kind and not because the value is unset.
        settings->SetChannelPowerTraceIndex(2);
        EXPECT_EQ(graphtest::ViewBytes(*settings).contains("ChannelPowerTraceIndex"), expected) << command;
        // Where the kind has no channel power, the key is ignored when read as well and the index
        // stays 0.
        EXPECT_EQ(loaded(command, Key("ChannelPowerTraceIndex", "2"))->GetChannelPowerTraceIndex(), expected ? 2u : 0u)
            << command;
    }
}

TEST_F(GraphSettingsBase, DerivedValuesAndNeutralAnswers)
{
    const std::unique_ptr<CGraphSettings> settings = graphtest::MakeSettings(graphcommand::kRealTimeFft);
    settings->SetStartStop(2'412'000'001, 2'462'000'000);
    // The sum 4874000001 is odd, so the exact centre ends in a half and is cut to 2437000000.
    EXPECT_EQ(settings->GetCenterFreq(), 2'437'000'000);
    EXPECT_EQ(settings->GetFreqSpan(), 49'999'999);
    settings->SetStartStop(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() - 1);
    // Adding these two ends would overflow 64 bits, so the centre has to be found without the
    // plain sum. The exact middle is half a hertz below the largest value and is cut down to one
    // below it.
    EXPECT_EQ(settings->GetCenterFreq(), std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(settings->GetFreqSpan(), -1);

    settings->GetTrace(0)->SetPointCount(151);
    settings->GetTrace(2)->SetPointCount(400);
    settings->GetTrace(1)->SetOn(true);
    // The 400 points belong to trace 2, which is off, so the maximum covers all traces, while the
    // count of active ones sees only trace 1.
    EXPECT_EQ(settings->GetMaxTracePoints(), 400);
    EXPECT_EQ(settings->CountActiveTraces(), 1);
    EXPECT_FALSE(settings->HasTrigger());
    EXPECT_TRUE(settings->GetAutoCouple());
    // This kind has no trigger and its auto couple is fixed: the call is accepted but changes
    // nothing.
    settings->SetAutoCouple(false);
    EXPECT_TRUE(settings->GetAutoCouple());
    EXPECT_EQ(settings->GetResolution(), settings->GetRBW());
    EXPECT_EQ(settings->GetEffectiveResolution(), settings->GetRBW());
    EXPECT_EQ(settings->GetRefreshInterval(), 1000u);
    settings->SetHoverToolTipOn(false);
    EXPECT_FALSE(settings->IsHoverToolTipOn());
}

}  // namespace

// The five plot kinds' settings: defaults, probes, the order of their keys, the byte-exact round
// trip through a view file, and what power vs frequency and power vs time add.

#include "GraphSettingsTestSupport.h"

#include "bbc/BBCManager.h"
#include "ports/GraphTypeTable.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/FftPlotSettings.h"
#include "xml/BXmlNodeList.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

namespace {

using graphtest::Key;
using graphtest::ParsedXml;
using graphtest::Section;
using ::testing::ElementsAreArray;

using Kind = graphtest::PlotKind;

// The result is held as the base class, so a test that needs a setter of one kind alone has to go
// through dynamic_cast, as the round-trip test does.
std::unique_ptr<CGraphSettings> make(const Kind& kind)
{
    return graphtest::MakeSettings(kind.command);
}

// The element names of the section's children in document order, and of each trace's.
QStringList childNames(const BXmlElement& element)
{
    QStringList names;
    // A null name gives the element's own children, whatever they are called. With a name, the
    // list holds what is inside the child element so named, which is how the round-trip test steps
    // into OpenPlots and TraceSettings.
    const BXmlNodeList children = element.GetChildren(nullptr);
    for (int i = 0; i < children.GetCount(); ++i)
        names << children.GetItem(i).GetName();
    return names;
}

class PlotSettings : public graphtest::GraphSettingsTest {};

TEST_F(PlotSettings, DefaultsOfEveryKind)
{
    // Centre, span and update interval are expected from the fallback band itself, so a change to
    // the band data does not break the test. What differs between the kinds comes from the
    // PlotKinds row.
    const BBCBand& fallback = bbc.Manager().GetFallbackBand();
    std::int64_t centre = 0;
    std::int64_t span = 0;
    fallback.GetDisplayCenterAndSpan(centre, span);
    for (const Kind& kind : graphtest::PlotKinds()) {
        SCOPED_TRACE(kind.section);
        const std::unique_ptr<CGraphSettings> settings = make(kind);
        EXPECT_EQ(settings->GetBandId(), fallback.GetId());
        EXPECT_EQ(settings->GetCenterFreq(), centre);
        EXPECT_EQ(settings->GetFreqSpan(), span);
        EXPECT_EQ(settings->GetUpdateInterval(), fallback.GetUpdateInterval());
        EXPECT_EQ(settings->GetRefLevel(), kind.refLevel);
        EXPECT_EQ(settings->GetVScale(), kind.vScale);
        EXPECT_EQ(settings->IsHoverToolTipOn(), kind.hover);
        EXPECT_TRUE(settings->GetChannelIdentifierOn());
        EXPECT_TRUE(settings->GetChannelIdentifier().IsEmpty());
        EXPECT_EQ(settings->HasTrigger(), kind.trigger);
        EXPECT_EQ(settings->HasChannelPower(), kind.channelPower);
        EXPECT_FALSE(settings->IsLoaded());
        EXPECT_EQ(settings->GetRefreshInterval(), 1000u);
        // This check has to stop the test: the loop below runs to the capacity and indexes
        // traceTypes with it, so a capacity above the row's list would read past the vector's end.
        ASSERT_EQ(settings->GetTraceCapacity(), static_cast<int>(kind.traceTypes.size()));
        for (int i = 0; i < settings->GetTraceCapacity(); ++i) {
            EXPECT_EQ(settings->GetTrace(i)->GetTraceType(), kind.traceTypes[static_cast<std::size_t>(i)]) << i;
            EXPECT_FALSE(settings->GetTrace(i)->IsOn()) << i;
            EXPECT_EQ(settings->GetTrace(i)->GetPointCount(), 0) << i;
        }
        EXPECT_EQ(settings->CountActiveTraces(), 0);
        // Power vs time is left out because its markers do not start at the centre frequency and
        // its band range check is off. PowerKindsDefaults holds those values.
        if (kind.command != graphcommand::kPowerVsTime) {
            EXPECT_EQ(settings->GetMarkerValue(), centre);
            EXPECT_EQ(settings->GetMarkerRValue(), centre);
            EXPECT_FALSE(settings->IsBandRangeCheckOff());
        }
    }
    // The trace classes' own defaults, before a kind sets its types.
    EXPECT_EQ(CPlotTraceSettingsRTFFT().GetTraceType(), 1);
    EXPECT_EQ(CPlotTraceSettingsFFTDC().GetTraceType(), 3);
    EXPECT_EQ(CPlotTraceSettingsSpec().GetTraceType(), 1);
    EXPECT_EQ(CPlotTraceSettingsPvF().GetTraceType(), 1);
    EXPECT_EQ(CPlotTraceSettingsPvT().GetTraceType(), 1);
}

TEST_F(PlotSettings, PowerKindsDefaults)
{
    const std::int64_t fallbackRbw = bbc.Manager().GetFallbackBand().GetResolutionBandwidth();
    const CPlotSettingsPvF pvf;
    EXPECT_TRUE(pvf.GetAutoCouple());
    // The two power kinds take their bandwidth from different band values: this one doubles the
    // fallback band's resolution bandwidth, power vs time uses the band's radio span.
    EXPECT_EQ(pvf.GetRBW(), 2 * fallbackRbw);
    EXPECT_EQ(pvf.GetTriggerType(), 0u);
    EXPECT_EQ(pvf.GetTriggerValue(), -40.0F);
    EXPECT_EQ(pvf.GetTriggerState(), 3u);
    EXPECT_TRUE(pvf.GetStreamModeFlag());

    const CPlotSettingsPvT pvt;
    EXPECT_EQ(pvt.GetSweepTime(), 5000);
    EXPECT_EQ(pvt.GetRBW(), bbc.Manager().GetFallbackBand().GetRadioSpan());
    EXPECT_EQ(pvt.GetTriggerType(), 0u);
    EXPECT_EQ(pvt.GetTriggerValue(), -40.0F);
    EXPECT_EQ(pvt.GetTriggerDelay(), 0);
    EXPECT_EQ(pvt.GetTriggerState(), 3u);
    // Minus half of the default sweep time, 5000 / 2, and not a frequency.
    EXPECT_EQ(pvt.GetMarkerValue(), -2500);
    EXPECT_EQ(pvt.GetMarkerRValue(), -2500);
    EXPECT_TRUE(pvt.IsBandRangeCheckOff());
    EXPECT_FALSE(pvt.GetAutoCouple());
}

// Each probe meets each section and must accept just where the two commands are equal. The
// sections are empty, so a probe has to decide by the element itself and cannot depend on a key
// being there.
TEST_F(PlotSettings, EachProbeAcceptsOnlyItsOwnSection)
{
    const std::vector<Kind>& all = graphtest::PlotKinds();
    for (const Kind& probe : all) {
        for (const Kind& section : all) {
            const ParsedXml xml(Section(section.section, QString()));
            EXPECT_EQ(FindGraphType(probe.command)->canLoad(xml.Root()), probe.command == section.command)
                << probe.section << " probing " << section.section;
        }
        // A list holding the section is not the section.
        const ParsedXml list(Section("OpenPlots", Section(probe.section, QString())));
        EXPECT_FALSE(FindGraphType(probe.command)->canLoad(list.Root())) << probe.section;
        const ParsedXml xml(Section(probe.section, QString()));
        // The search by section has to end at the same table entry as the lookup by command; the
        // addresses are compared, not the contents.
        EXPECT_EQ(FindGraphTypeForSection(xml.Root()), FindGraphType(probe.command)) << probe.section;
    }
    const ParsedXml chart(Section("SNRGraphSettings", QString()));
    // Null is the normal answer for a section that no entry reads, so a caller has to test for it
    // before using the entry.
    EXPECT_EQ(FindGraphTypeForSection(chart.Root()), nullptr);
}

// The path is settings to bytes, bytes into a fresh object, and that object to bytes again. The
// first bytes are also parsed on their own, since a writer and a reader that agreed on a wrong key
// name or order would still give equal bytes.
TEST_F(PlotSettings, KeysInOrderAndSaveLoadSaveIsByteExact)
{
    for (const Kind& kind : graphtest::PlotKinds()) {
        SCOPED_TRACE(kind.section);
        // Every field away from its default, so that a key lost on either way shows.
        std::unique_ptr<CGraphSettings> settings = make(kind);
        settings->SetFreqMode(2);
        settings->SetBandId(MonitoredBand("2.4 GHz").GetId());
        // Above 2,147,483,647, so a signed 32-bit step on the way would spoil it, and the final 1
        // would be lost in a float.
        settings->SetCenterFreq(2'441'750'001);
        settings->SetFreqSpan(40'000'000);
        // Within what every kind's panel accepts.
        settings->SetRefLevel(5);
        settings->SetVScale(9);
        settings->SetMarkerOn(true);
        settings->SetMarkerType(1);
        // The highest index that is valid for the kind, whatever its capacity.
        settings->SetMarkerTraceIndex(static_cast<std::uint32_t>(settings->GetTraceCapacity() - 1));
        settings->SetMarkerValue(2'430'000'000);
        settings->SetMarkerRValue(-7);
        settings->SetHoverToolTipOn(!kind.hover);
        settings->SetChannelIdentifier(BBCChannelizationID(u"12345678-1234-5678-9010-123456789019"));
        settings->SetChannelIdentifierOn(false);
        settings->SetChannelPowerTraceIndex(1);
        // Set on each kind, although the kinds without a trigger do not store it; the last check
        // of the loop relies on that.
        settings->SetRBW(312'500);
        for (int i = 0; i < settings->GetTraceCapacity(); ++i) {
            // Neighbouring traces differ in both fields (on with 7, off with 8, on with 9), so a
            // load that mixed them up would change the second save.
            settings->GetTrace(i)->SetOn(i % 2 == 0);
            settings->GetTrace(i)->SetTraceType(static_cast<std::int16_t>(7 + i));
        }
        // The cast gives null for the other kinds, which skip the block.
        if (auto* pvf = dynamic_cast<CPlotSettingsPvF*>(settings.get())) {
            pvf->SetAutoCouple(false);
            pvf->SetTriggerType(2);
            // Like -33.25 below, -62.5 has an exact binary form, so the float read back from text
            // can be compared with ==.
            pvf->SetTriggerValue(-62.5F);
            pvf->SetTriggerState(1);
        }
        if (auto* pvt = dynamic_cast<CPlotSettingsPvT*>(settings.get())) {
            pvt->SetSweepTime(123'456);
            pvt->SetTriggerType(1);
            pvt->SetTriggerValue(-33.25F);
            pvt->SetTriggerDelay(-1000);
            pvt->SetTriggerState(2);
        }

        const QByteArray first = graphtest::ViewBytes(*settings);
        const ParsedXml xml(QString::fromUtf8(first));
        // Item 0 is the plot's section and not OpenPlots, because the list already holds what is
        // inside OpenPlots.
        const BXmlElement section = xml.Root().GetChildren("OpenPlots").GetItem(0);
        ASSERT_TRUE(section.IsNamed(kind.section));
        // The kind's own keys come first and the common ones follow. The matcher fails on a
        // missing, an extra or a moved name alike.
        EXPECT_THAT(childNames(section), ElementsAreArray(kind.ownKeys + graphtest::CommonKeys(kind.channelPower)));
        const BXmlNodeList traces = section.GetChildren("TraceSettings");
        ASSERT_EQ(traces.GetCount(), settings->GetTraceCapacity());
        for (int i = 0; i < traces.GetCount(); ++i) {
            EXPECT_TRUE(traces.GetItem(i).IsNamed(kind.traceElement));
            EXPECT_THAT(childNames(traces.GetItem(i)), ElementsAreArray({QStringLiteral("IsOn"), QStringLiteral("TraceType")}));
        }

        std::unique_ptr<CGraphSettings> again = make(kind);
        graphtest::LoadFromViewBytes(first, *again);
        // Equal bytes speak for the stored keys only. A field that is not written cannot show
        // here, so the checks below look at such fields directly.
        EXPECT_EQ(graphtest::ViewBytes(*again), first);
        EXPECT_TRUE(again->IsLoaded());
        // What is not stored comes back at its default.
        if (auto* pvf = dynamic_cast<CPlotSettingsPvF*>(again.get())) {
            // Set to 1 above and back at 3, because the trigger state has no key.
            EXPECT_EQ(pvf->GetTriggerState(), 3u);
            EXPECT_EQ(pvf->GetTriggerValue(), -62.5F);
            EXPECT_FALSE(pvf->GetAutoCouple());
        }
        if (auto* pvt = dynamic_cast<CPlotSettingsPvT*>(again.get())) {
            EXPECT_EQ(pvt->GetTriggerState(), 3u);
        }
        if (!kind.trigger) {
            // The fresh object keeps its own default, which has to differ from the value set above
            // for this check to mean something.
            EXPECT_NE(again->GetRBW(), 312'500);
        }
    }
}

TEST_F(PlotSettings, RangeKindsKeepTopAndBottomInRefLevelAndVScale)
{
    CPlotSettingsFFTDC dutyCycle;
    // Here 60 is the top and 10 the bottom of the plot's range. The literal strings below pin the
    // key names, which stay RefLevel and VScale.
    dutyCycle.SetRefLevel(60);
    dutyCycle.SetVScale(10);
    const QByteArray bytes = graphtest::ViewBytes(dutyCycle);
    EXPECT_TRUE(bytes.contains("<RefLevel>60</RefLevel>"));
    EXPECT_TRUE(bytes.contains("<VScale>10</VScale>"));
    CPlotSettingsFFTDC loaded;
    graphtest::LoadFromViewBytes(bytes, loaded);
    EXPECT_EQ(loaded.GetRefLevel(), 60);
    EXPECT_EQ(loaded.GetVScale(), 10);
}

TEST_F(PlotSettings, PowerVsFrequencyKeepsAbsentKeysAtTheirDefaults)
{
    CPlotSettingsPvF settings;
    // Load takes the section element itself, so no OpenPlots list is needed around it.
    const ParsedXml xml(Section(CPlotSettingsPvF::kSection, Key("TriggerType", "1")));
    settings.Load(xml.Root());
    EXPECT_TRUE(settings.GetAutoCouple());
    EXPECT_EQ(settings.GetTriggerType(), 1u);
    EXPECT_EQ(settings.GetTriggerValue(), -40.0F);
}

TEST_F(PlotSettings, PowerVsTimeWindowAndTimePerPoint)
{
    struct Case {
        std::int64_t sweepTime;
        std::uint32_t triggerType;
        std::int64_t delay;
        std::int64_t start, end;
    };
    // Trigger type 0 ignores the delay and runs from 0 to the sweep time. Types 1 and 2 centre the
    // window on the delay, half a sweep to each side: 1000 - 2500 = -1500 and 1000 + 2500 = 3500.
    // The half is an integer division, so a sweep of 5001 also gives 2500 and the window spans
    // 5000.
    const std::vector<Case> windows = {
        {5000, 0, 0, 0, 5000},
        {5000, 0, 1000, 0, 5000},
        {5000, 2, 1000, -1500, 3500},
        {5001, 1, 300, 300 - 2500, 300 + 2500},
        {5001, 1, -300, -300 - 2500, -300 + 2500},
    };
    for (const Case& c : windows) {
        CPlotSettingsPvT settings;
        settings.SetSweepTime(c.sweepTime);
        settings.SetTriggerType(c.triggerType);
        settings.SetTriggerDelay(c.delay);
        EXPECT_EQ(settings.GetWindowStart(), c.start) << c.sweepTime << " " << c.triggerType << " " << c.delay;
        EXPECT_EQ(settings.GetWindowEnd(), c.end) << c.sweepTime << " " << c.triggerType << " " << c.delay;
    }

    struct Step {
        const char* what;
        std::int64_t sweepTime;
        std::int32_t points;
        std::int64_t perPoint;
    };
    // The time per point is sweep time / points in whole numbers, but not below 1: 5000 / 1000 =
    // 5, 5000 / 3000 = 1, and 5000 / 6000 = 0 is raised to 1. A count of 0 or less must not reach
    // the division, and a zero or negative sweep time also ends at 1.
    const std::vector<Step> steps = {
        {"1000 points", 5000, 1000, 5},
        {"3000 points truncate", 5000, 3000, 1},
        {"no points yet", 5000, 0, 1},
        {"more points than microseconds", 5000, 6000, 1},
        {"a negative point count", 5000, -1, 1},
        {"a sweep time of 0 read from a file", 0, 1000, 1},
        {"the most negative sweep time", std::numeric_limits<std::int64_t>::min(), 1, 1},
    };
    for (const Step& s : steps) {
        CPlotSettingsPvT settings;
        settings.SetSweepTime(s.sweepTime);
        // The count is taken from trace 0. A sweep sets it as data arrives, so here it has to be
        // set before the getters are asked.
        settings.GetTrace(0)->SetPointCount(s.points);
        EXPECT_EQ(settings.GetTimePerPoint(), s.perPoint) << s.what;
        EXPECT_EQ(settings.GetResolution(), s.perPoint) << s.what;
        EXPECT_EQ(settings.GetEffectiveResolution(), s.perPoint) << s.what;
    }
}

}  // namespace

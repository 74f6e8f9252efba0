// The channel charts' settings: sections of the channel set alone (no common keys), the
// duty-cycle type with its sensor rule, the graph-type table's probes and factories (also of
// the interference power and SNR charts), and copies through the clipboard's transfer file.
#include "ChannelChartsTestSupport.h"

#include "graphs-settings/TransferRoundTrip.h"

#include "charts/CChannelChartSettings.h"
#include "charts/CChartSettingsDCvCh.h"
#include "charts/ChartSettingsKinds.h"
#include "charts/PowerChartSettings.h"

#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"


namespace {

using namespace graphcommand;

class ChannelChartSettings : public charttest::ChannelChartTest {
protected:
    // GoogleTest builds a new fixture object for each test, so the kinds are registered before
    // every test body and registering must tolerate being repeated within one process.
    ChannelChartSettings() { RegisterChartSettingsKinds(); }
};

// Takes each kind through the same path: made from its command, given a selection, written to
// bytes, loaded into a second object and written again. After the loop, the section probes are
// tried on elements that belong to other kinds.
TEST_F(ChannelChartSettings, SectionsHoldTheChannelSetAndTheirOwnKeysOnly)
{
    struct Case { std::uint32_t command; const char* section; };
    for (const Case c : {Case{kActiveDevices, "ActiveDevicesGraphSettings"},
                         Case{kDevicesVsChannel, "DevicesVsChannelGraphSettings"},
                         Case{kDutyCycleVsChannel, "DutyCycleVsChannelGraphSettings"},
                         Case{kInterferencePower, "InterferencePowerGraphSettings"},
                         Case{kSnr, "SNRGraphSettings"}}) {
        SCOPED_TRACE(c.section);
        std::unique_ptr<CGraphSettings> made = graphtest::MakeSettings(c.command);
        auto* settings = dynamic_cast<CChannelChartSettings*>(made.get());
        // The pointer cast yields null for a kind without a channel set. The assertion then ends
        // the whole test, so the remaining cases are not run.
        ASSERT_NE(settings, nullptr);
        EXPECT_FALSE(settings->GetChannelIdentifierOn());
        EXPECT_EQ(settings->GetTraceCapacity(), 0);
        // A selection made by hand gives the round trip something to lose, and its numbers are
        // deliberately not in ascending order.
        Select(settings->ChannelSet(), {11, 1, 6});
        const QByteArray bytes = graphtest::ViewBytes(*settings);
        EXPECT_TRUE(bytes.contains(c.section));
        EXPECT_TRUE(bytes.contains("SelectedChannels"));
        // None of the common keys.
        for (const char* common : {"FreqMode", "RefLevel", "TraceSettings", "MarkerOn"})
            EXPECT_FALSE(bytes.contains(common)) << common;

        // The probe finds the kind by its element; the load gives the same section back.
        std::unique_ptr<CGraphSettings> loaded = graphtest::MakeSettings(c.command);
        graphtest::LoadFromViewBytes(bytes, *loaded);
        // Comparing the bytes covers whatever the section writes, without naming each key.
        EXPECT_EQ(graphtest::ViewBytes(*loaded), bytes);
        auto& channels = dynamic_cast<CChannelChartSettings&>(*loaded).ChannelSet();
        // Equal bytes alone would also pass if both objects had an empty selection; the count
        // rules that out.
        EXPECT_EQ(channels.GetSelectedChannelCount(), 3);
    }
    // An element name that none of the five kinds owns: every probe has to refuse it.
    const graphtest::ParsedXml other(graphtest::Section("DevicesVsTimeGraphSettings", QString()));
    EXPECT_FALSE(CChartSettingsDvCh::CanLoad(other.Root()));
    EXPECT_FALSE(CChartSettingsDevices::CanLoad(other.Root()));
    EXPECT_FALSE(CChartSettingsDCvCh::CanLoad(other.Root()));
    EXPECT_FALSE(CChartSettingsPvCh::CanLoad(other.Root()));
    EXPECT_FALSE(CChartSettingsSNR::CanLoad(other.Root()));
    // The power charts' sections are their own, not that of devices vs channel they derive from.
    for (const auto& [section, command] : {std::pair{"InterferencePowerGraphSettings", kInterferencePower},
                                           std::pair{"SNRGraphSettings", kSnr}}) {
        const graphtest::ParsedXml power(graphtest::Section(section, QString()));
        // A probe inherited unchanged from devices vs channel would accept the wrong element here,
        // and a power chart's section could be loaded as its base kind.
        EXPECT_FALSE(CChartSettingsDvCh::CanLoad(power.Root())) << section;
        EXPECT_EQ(FindGraphTypeForSection(power.Root()), FindGraphType(command)) << section;
    }
    const graphtest::ParsedXml own(graphtest::Section("ActiveDevicesGraphSettings", QString()));
    // The positive counterpart to the refusals above, which a probe that always answered false
    // would also pass.
    EXPECT_TRUE(CChartSettingsDevices::CanLoad(own.Root()));
    EXPECT_EQ(FindGraphTypeForSection(own.Root()), FindGraphType(kActiveDevices));
}

// Keeps two values apart: the stored choice, which is what gets saved, and the type in effect for
// a given sensor. With 1 stored, a Wi-Fi sensor reads 1, while RFID and unknown sensors read 2,
// the total.
TEST_F(ChannelChartSettings, TheDutyCycleTypeIsStoredAndReadsTotalOffWifi)
{
    CChartSettingsDCvCh settings;
    EXPECT_EQ(settings.GetStoredTypeDutyCycle(), CChartSettingsDCvCh::kAllCategories);
    settings.SetTypeDutyCycle(CChartSettingsDCvCh::kInterferersOnly);
    EXPECT_EQ(settings.GetTypeDutyCycleFor(BSensorStateMachine::kSensorTypeWifi), 1);
    EXPECT_EQ(settings.GetTypeDutyCycleFor(BSensorStateMachine::kSensorTypeRfid), 2);
    EXPECT_EQ(settings.GetTypeDutyCycleFor(BSensorStateMachine::kSensorTypeUnknown), 2);

    const QByteArray bytes = graphtest::ViewBytes(settings);
    // The section holds the stored 1 and not the 2 read for other sensors, so the user's choice
    // survives for a Wi-Fi sensor.
    EXPECT_TRUE(bytes.contains("<TypeDutyCycle>1</TypeDutyCycle>"));
    // A new object starts at all categories, as checked above, so the 1 read below can only come
    // from the load.
    CChartSettingsDCvCh loaded;
    graphtest::LoadFromViewBytes(bytes, loaded);
    EXPECT_EQ(loaded.GetStoredTypeDutyCycle(), 1);
}

TEST_F(ChannelChartSettings, CopyAndPasteThroughTheTransferFileGiveEqualSections)
{
    graphtest::TestWindowList source;
    source.Add(kDutyCycleVsChannel, true);
    source.Add(kDevicesVsChannel, true);
    source.Add(kActiveDevices, true);
    source.Add(kInterferencePower, true);
    source.Add(kSnr, true);
    // The window indexes follow the order of the Add calls. The reference casts throw
    // std::bad_cast if that order changes without the indexes.
    auto& duty = dynamic_cast<CChartSettingsDCvCh&>(*source.windows[0].settings);
    duty.SetTypeDutyCycle(CChartSettingsDCvCh::kTotal);
    Select(duty.ChannelSet(), {6, 1});
    // Each selection set here differs from the others, so sections that changed places would not
    // compare equal. Window 1 keeps the selection it was made with.
    Select(dynamic_cast<CChannelChartSettings&>(*source.windows[2].settings).ChannelSet(), {11});
    Select(dynamic_cast<CChartSettingsPvCh&>(*source.windows[3].settings).ChannelSet(), {1, 11});
    Select(dynamic_cast<CChartSettingsSNR&>(*source.windows[4].settings).ChannelSet(), {6, 11, 1});

    graphtest::TestWindowList target;
    graphtest::ExpectCopyAndPasteKeep(source, target);
}

}  // namespace

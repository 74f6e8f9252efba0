// The time charts' settings against the program's band/channel manager on the fake session:
// their defaults (with and without monitored channels), the XML sections (exactly four traces,
// no common keys), ranges in a file held within the choices, channels that are not monitored,
// and the refresh periods of the ranges.
#include "TimeChartsTestSupport.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "graphs-settings/TransferRoundTrip.h"

#include "charts/CChartSettingsDCvT.h"
#include "charts/CChartSettingsDvT.h"
#include "charts/TimeChartSettingsKinds.h"
#include "ports/GraphTypeTable.h"
#include "viewfile/SavedViewFormat.h"
#include "xml/BXmlNodeList.h"


#include <gmock/gmock.h>

namespace {

using graphtest::Key;
using graphtest::Section;

// Puts settings of both time charts through creation, saving, loading and copying, and compares
// them with what the channel manager of the fake session reports. A whole round trip goes through
// the view file's bytes, while a test that needs one odd stored value builds a small section by
// hand and loads only that. The constructor registers the settings kinds before a test body runs,
// so a test can make settings by command or find them by section. The warning counter adds up over
// one test. A second fixture empties the sensor's band list, to show what new settings do without
// monitored channels.
class TimeChartSettings : public timetest::TimeChartTest {
protected:
    TimeChartSettings() { RegisterTimeChartSettingsKinds(); }

    // Traces without a usable channel land here, either because new settings have no default for
    // them or because a stored id is not monitored. The reference points into the manager's own
    // data.
    const BBCChannel& Fallback() const { return bbc.Manager().GetFallbackChannel(); }

    // The section element names in the view file's bytes, in order.
    static int Count(const QByteArray& bytes, const char* text) { return static_cast<int>(bytes.count(text)); }
};

TEST_F(TimeChartSettings, NewDutyCycleSettingsShowTheThreeWifiChannelsThatAreMonitored)
{
    const CChartSettingsDCvT settings;
    EXPECT_EQ(settings.GetRange(), 600);
    EXPECT_EQ(settings.GetRangeCaption(), "10 Minutes");
    EXPECT_TRUE(settings.IsLoaded());
    const char* names[] = {"WiFi Ch. 1", "WiFi Ch. 6", "WiFi Ch. 11"};
    // The name is the manager's name for the default id at the same position, so both are checked
    // per trace; a wrong pairing of id and name would show here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(settings.Trace(i).IsOn()) << i;
        EXPECT_EQ(settings.Trace(i).GetChannelName(), names[i]);
        EXPECT_EQ(settings.Trace(i).GetChannelId(), BBCChannelizationID(CChartSettingsDCvT::kDefaultChannels[i]));
        EXPECT_EQ(settings.Trace(i).GetTraceType(), 0);
    }
    // There are three default channels for four traces, so the last trace starts off and sits on
    // the fallback channel.
    EXPECT_FALSE(settings.Trace(3).IsOn());
    EXPECT_EQ(settings.Trace(3).GetChannelId(), Fallback().GetId());
    EXPECT_EQ(settings.Trace(3).GetChannelName(), Fallback().GetName());
    // Falling back while making new settings is normal and asks for no warning; only an unknown id
    // met while loading does that.
    EXPECT_EQ(bandWarnings.requests, 0);

    const CChartSettingsDvT devices;
    EXPECT_EQ(devices.GetRange(), 600);
    EXPECT_EQ(devices.GetInterval(), 20);
    EXPECT_EQ(devices.GetRefreshInterval(), 1000u);
    EXPECT_EQ(devices.GetChannelId(), Fallback().GetId());
    EXPECT_EQ(devices.GetChannelName(), Fallback().GetName());
    // Unlike the duty cycle chart, a new devices chart has all four traces off. The category -100
    // is the panel's "All Categories" entry.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(devices.Trace(i).IsOn());
        EXPECT_EQ(devices.Trace(i).GetCategoryId(), -100);
        EXPECT_EQ(devices.Trace(i).GetTraceType(), 0);
    }
}

TEST_F(TimeChartSettings, SectionsHoldTheRangeAndExactlyFourTracesWithoutTheCommonKeys)
{
    CChartSettingsDCvT duty;
    // 28800 s is eight hours, long enough for the chart to use aggregates, so the loaded copy can
    // be checked for that as well.
    duty.SetRange(28800);
    duty.Trace(0).SetOn(false);
    duty.Trace(1).SetTraceType(2);
    // New settings leave trace 3 on the fallback channel, so it gets a monitored one by hand to
    // give the file an id worth checking.
    duty.Trace(3).SetChannelId(bbc.Manager().GetMonitoredChannels().back()->GetId());
    const QByteArray dutyBytes = graphtest::ViewBytes(duty);
    EXPECT_EQ(Count(dutyBytes, "<DutyCyclevsTimeTrace>"), 4) << dutyBytes.toStdString();
    EXPECT_EQ(Count(dutyBytes, "<FreqMode>"), 0);
    EXPECT_EQ(Count(dutyBytes, "<Range>28800</Range>"), 1);

    // The target is made fresh, with trace 0 on by default. An "off" that the file did not carry
    // would therefore come back as on.
    CChartSettingsDCvT dutyBack;
    graphtest::LoadFromViewBytes(dutyBytes, dutyBack);
    EXPECT_EQ(dutyBack.GetRange(), 28800);
    EXPECT_TRUE(dutyBack.UsesAggregates());
    // Trace 0 was switched off: it stays off.
    EXPECT_FALSE(dutyBack.Trace(0).IsOn());
    EXPECT_TRUE(dutyBack.Trace(1).IsOn());
    EXPECT_EQ(dutyBack.Trace(1).GetTraceType(), 2);
    EXPECT_EQ(dutyBack.Trace(3).GetChannelId(), bbc.Manager().GetMonitoredChannels().back()->GetId());
    EXPECT_EQ(dutyBack.Trace(3).GetChannelName(), bbc.Manager().GetMonitoredChannels().back()->GetName());
    EXPECT_EQ(bandWarnings.requests, 0);

    CChartSettingsDvT devices;
    devices.SetRange(3600);
    // The devices chart's channel id may also name a whole band. Its name is never set here, so
    // the "2.4 GHz" read back below follows from the id.
    devices.SetChannelId(MonitoredBand("2.4 GHz").GetId());
    devices.Trace(2).SetOn(true);
    // Category ids can be negative, so the sign has to survive the trip through text.
    devices.Trace(2).SetCategoryId(-6);
    devices.Trace(2).SetTraceType(1);
    const QByteArray deviceBytes = graphtest::ViewBytes(devices);
    EXPECT_EQ(Count(deviceBytes, "<DevicesvsTimeTrace>"), 4) << deviceBytes.toStdString();
    EXPECT_EQ(Count(deviceBytes, "<FreqMode>"), 0);
    CChartSettingsDvT devicesBack;
    graphtest::LoadFromViewBytes(deviceBytes, devicesBack);
    EXPECT_EQ(devicesBack.GetRange(), 3600);
    EXPECT_EQ(devicesBack.GetChannelName(), "2.4 GHz");
    EXPECT_TRUE(devicesBack.Trace(2).IsOn());
    EXPECT_EQ(devicesBack.Trace(2).GetCategoryId(), -6);
    EXPECT_EQ(devicesBack.Trace(2).GetTraceType(), 1);
    EXPECT_FALSE(devicesBack.Trace(0).IsOn());

    // The graph-type table knows both sections.
    for (const std::uint32_t command : {graphcommand::kDutyCycleVsTime, graphcommand::kDevicesVsTime}) {
        // The table is used in both directions: the command makes the settings, and the section
        // those settings write must lead back to the same command.
        const std::unique_ptr<CGraphSettings> made = graphtest::MakeSettings(command);
        ASSERT_NE(made, nullptr);
        const graphtest::ParsedXml parsed(QString::fromUtf8(graphtest::ViewBytes(*made)));
        const BXmlElement section = parsed.Root().GetChildren(savedview::kListElement).GetItem(0);
        const GraphTypeEntry* kind = FindGraphTypeForSection(section);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->commandId, command);
    }
}

TEST_F(TimeChartSettings, ARangeInAFileIsHeldWithinTheChoices)
{
    struct Case {
        const char* stored;
        std::int32_t range;
    };
    // Values are clamped to 600..86400, not moved to the nearest choice: 1000 is no choice of the
    // panel but stays 1000. 2147483648 is one more than a 32-bit signed integer holds; it must end
    // at the upper limit and not wrap to a negative number, which would give 600.
    const Case cases[] = {{"0", 600}, {"2147483648", 86400}, {"-600", 600}, {"1000", 1000}, {"14400", 14400}};
    for (const Case& c : cases) {
        const graphtest::ParsedXml duty(Section(CChartSettingsDCvT::kSection, Key("Range", c.stored)));
        CChartSettingsDCvT dutySettings;
        dutySettings.Load(duty.Root());
        EXPECT_EQ(dutySettings.GetRange(), c.range) << c.stored;
        const graphtest::ParsedXml devices(Section(CChartSettingsDvT::kSection, Key("Range", c.stored)));
        CChartSettingsDvT deviceSettings;
        deviceSettings.Load(devices.Root());
        EXPECT_EQ(deviceSettings.GetRange(), c.range) << c.stored;
        // Missing trace elements leave the traces as made.
        EXPECT_TRUE(dutySettings.Trace(0).IsOn());
    }
}

TEST_F(TimeChartSettings, AChannelThatIsNotMonitoredBecomesTheFallbackChannelWithOneWarningRequest)
{
    // The id is well formed but unknown to the manager, so it is the lookup that fails and not the
    // parsing.
    const QString unknown = "12345678-0000-0000-0000-000000000001";
    const graphtest::ParsedXml duty(Section(
        CChartSettingsDCvT::kSection,
        Key("TraceSettings", Section("DutyCyclevsTimeTrace", Key("IsOn", "true") + Key("ChannelId", unknown)))));
    CChartSettingsDCvT dutySettings;
    dutySettings.Load(duty.Root());
    EXPECT_EQ(dutySettings.Trace(0).GetChannelId(), Fallback().GetId());
    EXPECT_EQ(dutySettings.Trace(0).GetChannelName(), Fallback().GetName());
    // Only the channel is replaced; the trace keeps the on state it had in the file.
    EXPECT_TRUE(dutySettings.Trace(0).IsOn());
    EXPECT_EQ(bandWarnings.requests, 1);

    const graphtest::ParsedXml devices(Section(CChartSettingsDvT::kSection, Key("ChannelId", unknown)));
    CChartSettingsDvT deviceSettings;
    deviceSettings.Load(devices.Root());
    EXPECT_EQ(deviceSettings.GetChannelId(), Fallback().GetId());
    // The counter still holds the request of the duty cycle load, so the second load brings it
    // from 1 to 2.
    EXPECT_EQ(bandWarnings.requests, 2);
}

TEST_F(TimeChartSettings, TheRefreshPeriodAndTheIntervalFollowTheRange)
{
    struct Case {
        std::int32_t range;
        unsigned refresh;
        int interval;
        bool longRange;
    };
    // 600 and 601 pin the first border: the refresh period jumps from 1000 to 20000 ms while the
    // interval stays 20 s. Above that the period equals the interval, 20 s or 900 s. The second
    // border lies somewhere between 14400 and 28800, where the charts change to aggregates.
    const Case cases[] = {{600, 1000, 20, false},    {601, 20000, 20, false},   {3600, 20000, 20, false},
                          {14400, 20000, 20, false}, {28800, 900000, 900, true}, {86400, 900000, 900, true}};
    for (const Case& c : cases) {
        CChartSettingsDCvT duty;
        duty.SetRange(c.range);
        CChartSettingsDvT devices;
        devices.SetRange(c.range);
        EXPECT_EQ(duty.GetRefreshInterval(), c.refresh) << c.range;
        EXPECT_EQ(devices.GetRefreshInterval(), c.refresh) << c.range;
        EXPECT_EQ(devices.GetInterval(), c.interval) << c.range;
        EXPECT_EQ(duty.UsesAggregates(), c.longRange) << c.range;
        EXPECT_EQ(devices.IsLongRange(), c.longRange) << c.range;
    }
}

TEST_F(TimeChartSettings, CopyAndPasteThroughTheTransferFileGiveEqualSections)
{
    graphtest::TestWindowList source;
    source.Add(graphcommand::kDutyCycleVsTime, true);
    source.Add(graphcommand::kDevicesVsTime, true);
    // The windows keep the order in which they were added. A cast to the wrong settings class
    // throws, so the two Add calls and these indexes have to change together.
    auto& duty = dynamic_cast<CChartSettingsDCvT&>(*source.windows[0].settings);
    duty.SetRange(3600);
    duty.Trace(0).SetOn(false);
    auto& devices = dynamic_cast<CChartSettingsDvT&>(*source.windows[1].settings);
    devices.Trace(3).SetOn(true);
    devices.Trace(3).SetCategoryId(-7);

    graphtest::TestWindowList target;
    graphtest::ExpectCopyAndPasteKeep(source, target);
    // A failed ASSERT in the helper returns only from the helper. Without this check the test
    // would go on to read a pasted window that may not exist.
    if (HasFatalFailure())
        return;
    // The pasted chart's trace 0 stays off.
    EXPECT_FALSE(dynamic_cast<CChartSettingsDCvT&>(*target.windows[0].settings).Trace(0).IsOn());
}

// Nothing monitored: the sensor has no bands.
class NothingMonitored : public ::testing::Test {
protected:
    // The bands are cleared in the set-up callback handed to the constructor, so the test body
    // meets a manager that already monitors nothing. The settings are constructed directly here,
    // without registering any kinds.
    testcommon::ProgramBbcManager bbc{testcommon::ProgramBbcManager::ShippedProgramFolder(),
                                      [](BBCManager&, testcommon::FakeKestor& session) {
                                          session.canned.sensorBands.clear();
                                      }};
};

TEST_F(NothingMonitored, NewDutyCycleSettingsKeepEveryTraceOffOnTheFallbackChannel)
{
    // Guards the set-up: with a monitored channel left over, the expectations below would test the
    // wrong case.
    ASSERT_EQ(bbc.Manager().GetMonitoredChannelCount(), 0);
    const CChartSettingsDCvT settings;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(settings.Trace(i).IsOn()) << i;
        EXPECT_EQ(settings.Trace(i).GetChannelId(), bbc.Manager().GetFallbackChannel().GetId());
    }
    // The count follows the traces' on state, so a chart with nothing monitored has no trace to
    // stream.
    EXPECT_EQ(settings.CountActiveTraces(), 0);
}

}  // namespace

// The devices list's row texts and sort keys of networks, interferers and their transmitters.
#include "common/TestRun.h"
#include "TextsTestSupport.h"

#include "support/StringTable.h"
#include "texts/DeviceRowTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using testcommon::MakeBss;
using testcommon::MakeClassifier;
using testcommon::MakeInterferer;
namespace col = devicecolumn;

// Turns records into list rows and checks both the visible texts and the raw values kept beside
// them for sorting. FillEntry makes the main row from a record and a context, which holds the text
// sources, the list mode, the current time and the time format. FillTransmitterEntry then makes
// the further rows of an interferer from that main row, so the main row has to be filled first.
// Classifiers and category names come from the fake session and must be in place before a row is
// filled, or before the sources are frozen.
constexpr kestor::time32 kRowsNow = 1'700'000'000;

class RowTexts : public ::testing::Test {
protected:
    // The context carries a fixed current time, so up-times come out the same on every run.
    DeviceRowContext Context(DeviceListMode mode = DeviceListMode::List)
    {
        return DeviceRowContext{wifi.Sources(), mode, kRowsNow, QByteArrayLiteral("%Y-%m-%d %H:%M:%S")};
    }
    // The row gets its own copy of the record. Filling can change the record's category, and the
    // tests go on using theirs for further rows.
    DeviceRow Row(const Bss& record, DeviceListMode mode = DeviceListMode::List)
    {
        DeviceRow row;
        views::FillEntry(row, std::make_shared<Bss>(record), DeviceKind::Bss, Context(mode));
        return row;
    }
    DeviceRow Row(const Interferer& record, DeviceListMode mode = DeviceListMode::List)
    {
        DeviceRow row;
        views::FillEntry(row, std::make_shared<Interferer>(record), DeviceKind::Interferer, Context(mode));
        return row;
    }

    textstest::MonitoredWifi wifi;
};

TEST_F(RowTexts, ANetworkRowShowsItsAddressChannelsDetailsAndTimes)
{
    // The group text is looked up by the record's category number, so the same -6 has to be set on
    // the record below.
    wifi.program.session.canned.categoryNames[-6] = u"Access points in the network";
    Bss record = MakeBss("Brevind-Office", 1, {wifi.RuntimeId("1"), wifi.RuntimeId("2"), wifi.RuntimeId("3"),
                                               wifi.RuntimeId("6")});
    record.category = -6;
    // -45.25 lies exactly between two one-decimal values and is shown as -45.2.
    record.rssi = -45.25f;
    record.flagB = 1;
    const std::uint8_t rates[] = {0x82, 0x84, 0x8B, 0x96};
    std::memcpy(record.rates, rates, sizeof rates);
    record.rateCount = 4;
    record.firstSeen = kRowsNow - 100;

    const DeviceRow row = Row(record);
    EXPECT_EQ(row.texts[col::kBssid], QStringLiteral("00:1A:2B:C3:04:01"));
    EXPECT_EQ(row.texts[col::kAddress], row.texts[col::kBssid]);
    EXPECT_TRUE(row.texts[col::kName].startsWith(QStringLiteral("Brevind-Office")));
    EXPECT_EQ(row.texts[col::kSecondName], row.texts[col::kName]);
    EXPECT_EQ(row.texts[col::kGroup], QStringLiteral("Access points in the network"));
    EXPECT_EQ(row.texts[col::kPower], QStringLiteral("-45.2"));
    // String 360 stands for a value that is not there; a network row shows it in place of a
    // frequency.
    EXPECT_EQ(row.texts[col::kFrequency], StringText(360));
    EXPECT_EQ(row.texts[col::kChannels], "1" + StringText(405) + "3" + StringText(406) + "6");
    // The text joins 1 to 3 into a run, but each of the four channels still has its own frequency
    // here.
    EXPECT_EQ(row.channelFreqs.size(), 4u);
    EXPECT_EQ(row.texts[col::kDetails], StringText(600) + StringText(603) + "1, 2, 5.5, 11 Mbit/s");
    // 100 seconds up hold six full steps of 15, which gives 90, shown as 1 minute 30.
    EXPECT_EQ(row.seconds, 90);  // up-times advance in 15-second steps
    EXPECT_EQ(row.texts[col::kUpTime], QStringLiteral("0 d 00:01:30"));
    EXPECT_FALSE(row.texts[col::kStartTime].isEmpty());
    EXPECT_EQ(row.rowCount, 1);

    // Without rates the last detail's separator goes; an ended network shows its duration.
    record.rateCount = 0;
    record.active = 0;
    // The network was last seen 40 seconds ago and first seen 100 seconds ago, so its duration is
    // 60 seconds. The current time no longer counts once active is 0.
    record.lastSeen = kRowsNow - 40;
    const DeviceRow ended = Row(record, DeviceListMode::Tree);
    // String 600 ends in a two-character separator, which has to go when no further detail follows
    // it.
    EXPECT_EQ(ended.texts[col::kDetails], StringText(600).chopped(2));
    EXPECT_EQ(ended.seconds, 60);
    // In tree mode the group moves into the path and the group column stays empty; in list mode it
    // is the other way to show the same name.
    EXPECT_EQ(ended.groupPath, QStringList{QStringLiteral("Access points in the network")});
    EXPECT_TRUE(ended.texts[col::kGroup].isEmpty());
}

TEST_F(RowTexts, ChannelListsOfNoneAndUnreportedChannels)
{
    // NO_CHANNELS and a count of 0 are different states with different texts: the first gives
    // string 360, the second string 372.
    Interferer record = MakeInterferer(1, {}, NetworkDevice::NO_CHANNELS);
    EXPECT_EQ(Row(record).texts[col::kChannels], StringText(360));
    record.channelCount = 0;
    EXPECT_EQ(Row(record).texts[col::kChannels], StringText(372));
}

TEST_F(RowTexts, AnAnalogVideoModulationFilesTheDeviceUnderItsCategory)
{
    // AddClassifier returns a reference to the stored classifier, so a flag set here reaches the
    // session that the rows read from.
    kestor::Classifier& video = wifi.AddClassifier(MakeClassifier(40, u"Analog Video", u"Video", u"Video Sender"));
    video.displayModulationType = 1;
    wifi.program.session.canned.categoryNames[-5] = u"Analog video";
    Interferer record = MakeInterferer(1, {wifi.RuntimeId("11")});
    // The template id links a record to its classifier, so it has to equal the 40 given above.
    record.templateId = 40;
    record.deviceType = 3;

    const DeviceRow list = Row(record);
    EXPECT_EQ(list.texts[col::kName], QStringLiteral("Video Sender"));  // no parentheses
    EXPECT_EQ(list.texts[col::kGroup], QStringLiteral("Analog video"));
    // Filling the row wrote the new category into the row's own copy of the record. The test's
    // record is untouched, so the rows below start again from its old category.
    EXPECT_EQ(list.record->category, -5);
    EXPECT_EQ(Row(record, DeviceListMode::Tree).groupPath, QStringList{QStringLiteral("Analog video")});

    // Modulation 5 has a text, so it appears in parentheses and the device stays in its
    // classifier's category "Video".
    record.deviceType = 5;
    EXPECT_EQ(Row(record).texts[col::kName], "Video Sender (" + StringText(651) + ")");
    EXPECT_EQ(Row(record).texts[col::kGroup], QStringLiteral("Video"));
}

TEST_F(RowTexts, AnInterfererRowShowsItsFirstTransmitterAndMeasurements)
{
    kestor::Classifier& bluetooth = wifi.AddClassifier(MakeClassifier(20, u"Bluetooth", u"Bluetooth", u""));
    testcommon::SetRecordText(bluetooth.supercategory, u"Short range");
    // The network label names the second level. With instance number 3 it becomes "Piconet
    // 3", which is both the second name and the last step of the group path.
    testcommon::SetRecordText(bluetooth.networkLabel, u"Piconet");
    bluetooth.displayNetwork = 1;
    Interferer record = MakeInterferer(0x42, {wifi.RuntimeId("1")});
    record.templateId = 20;
    record.instanceNumber = 3;
    record.transmitterCount = 2;
    record.transmitters[0] = Transmitter{1, -60.5f, 2441000, 0};
    record.transmitters[1] = Transmitter{2, -66.0f, 0, 0};
    record.hasLevel16 = 1;
    record.level16 = 12.5f;
    record.hasValueA = 1;
    record.valueA = 2441000;
    record.hasValueB = 1;
    record.valueB = 79000;
    record.addressLength = 2;
    record.address[0] = 0x21;
    record.address[1] = 0x7A;

    const DeviceRow main = Row(record, DeviceListMode::Tree);
    // The main row also stands for the first transmitter, so its name, power and frequency come
    // from transmitters[0], not from the device as a whole.
    EXPECT_EQ(main.texts[col::kName], StringText(596));
    EXPECT_EQ(main.texts[col::kSecondName], QStringLiteral("Piconet      3"));
    // A network classifier gives a path of three levels: supercategory, category and the numbered
    // network.
    EXPECT_EQ(main.groupPath, (QStringList{"Short range", "Bluetooth", "Piconet      3"}));
    EXPECT_EQ(main.texts[col::kAddress], QStringLiteral("21:7A"));
    EXPECT_EQ(main.texts[col::kFrequency], StringTable::Instance().Format(400, 2441.0));
    // The key keeps the raw 2441000 for sorting, while the text shows it divided by 1000.
    EXPECT_EQ(main.frequencyKey, 2441000);
    EXPECT_EQ(main.texts[col::kPower], QStringLiteral("-60.5"));
    // The text is rounded to a whole number, 12.5 to 13, but the sort key below keeps the fraction
    // so that close values stay in order.
    EXPECT_EQ(main.texts[col::kDutyCycle], QStringLiteral("13"));
    EXPECT_FLOAT_EQ(main.dutyCycleKey, 12.5f);
    EXPECT_EQ(main.texts[col::kDetails],
              StringTable::Instance().Format(604, 2441.0) + ", " + StringTable::Instance().Format(605, 79.0));
    // The count includes the main row, so two transmitters need one further row, the one with
    // index 1.
    EXPECT_EQ(main.rowCount, 2);

    DeviceRow second;
    views::FillTransmitterEntry(second, main, 1, Context(DeviceListMode::Tree));
    EXPECT_EQ(second.texts[col::kName], StringText(597));
    EXPECT_EQ(second.texts[col::kPower], QStringLiteral("-66.0"));
    // This transmitter's frequency is 0, which counts as not known and gives the same text as a
    // missing value.
    EXPECT_EQ(second.texts[col::kFrequency], StringText(360));
    EXPECT_EQ(second.texts[col::kChannels], main.texts[col::kChannels]);
    EXPECT_EQ(second.groupPath, main.groupPath);
    EXPECT_EQ(second.transmitterIndex, 1);
    // Both rows point to one shared record; the second row makes no copy.
    EXPECT_EQ(second.record, main.record);
}

// The devices view makes its rows on another thread from a frozen copy of the sources: the
// copy makes the same rows as the sources, and keeps answering as they did when it was made.
TEST_F(RowTexts, FrozenSourcesMakeTheSameRowsAndKeepWhatTheyFroze)
{
    // This reference points into the session's vector, and the next AddClassifier may move the
    // elements. All changes through it must therefore come before that call.
    kestor::Classifier& bluetooth = wifi.AddClassifier(MakeClassifier(20, u"Bluetooth", u"Bluetooth", u""));
    testcommon::SetRecordText(bluetooth.supercategory, u"Short range");
    bluetooth.displayNetwork = 1;
    wifi.AddClassifier(MakeClassifier(40, u"Analog Video", u"Video", u"Video Sender")).displayModulationType = 1;
    wifi.program.session.canned.categoryNames[-5] = u"Analog video";
    wifi.program.session.canned.categoryNames[-6] = u"In-network";

    Bss network = MakeBss("Brevind-Office", 1, {wifi.RuntimeId("1"), wifi.RuntimeId("2"), wifi.RuntimeId("6")});
    network.category = -6;
    network.channelId = wifi.RuntimeId("6");
    // 0xFFFF is the largest 16-bit id and 0x10000 the first one beyond it. The frozen sources must
    // treat both ends just as the live ones do.
    Interferer piconet = MakeInterferer(0x42, {wifi.RuntimeId("1"), wifi.RuntimeId("11"), 0xFFFFu, 0x10000u});
    piconet.templateId = 20;
    piconet.transmitterCount = 2;
    piconet.transmitters[1] = Transmitter{2, -66.0f, 2462000, 0};
    Interferer video = MakeInterferer(0x43, {wifi.RuntimeId("11")});
    video.templateId = 40;
    video.deviceType = 3;
    Interferer unknown = MakeInterferer(0x44, {wifi.RuntimeId("3")});
    // No classifier has the id 77, so the fallback texts are compared as well.
    unknown.templateId = 77;

    const DeviceTextSources live = wifi.Sources();
    // Taken after the last classifier and category name were set, because later changes do not
    // reach the copy.
    const DeviceTextSources frozen = live.Frozen();
    ASSERT_TRUE(frozen.IsFrozen());
    const auto fill = [](const std::shared_ptr<NetworkDevice>& record, DeviceKind kind, DeviceListMode mode,
                         const DeviceTextSources& sources) {
        const DeviceRowContext context{sources, mode, kRowsNow, QByteArrayLiteral("%H:%M")};
        std::vector<DeviceRow> rows(1);
        // FillTransmitterEntry reads rows[0] while rows grows. Without the reserved space
        // emplace_back could move the rows and leave that reference dangling. The row count is
        // capped at the same maximum, so the space is enough.
        rows.reserve(Interferer::MAX_TRNSMIT_CNT);  // the main row stays where it is
        views::FillEntry(rows[0], record, kind, context);
        for (int i = 1; i < rows[0].rowCount; ++i)
            views::FillTransmitterEntry(rows.emplace_back(), rows[0], i, context);
        return rows;
    };
    const std::pair<std::shared_ptr<NetworkDevice>, DeviceKind> records[] = {
        {std::make_shared<Bss>(network), DeviceKind::Bss},
        {std::make_shared<Interferer>(piconet), DeviceKind::Interferer},
        {std::make_shared<Interferer>(video), DeviceKind::Interferer},
        {std::make_shared<Interferer>(unknown), DeviceKind::Interferer},
    };
    for (const auto& [record, kind] : records)
        for (const DeviceListMode mode : {DeviceListMode::List, DeviceListMode::Tree}) {
            SCOPED_TRACE(record->uniqueId());
            const std::vector<DeviceRow> want = fill(record, kind, mode, live);
            const std::vector<DeviceRow> got = fill(record, kind, mode, frozen);
            // Stops before the loop, which would read past the end if the frozen sources made
            // fewer rows.
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].texts, want[i].texts) << "row " << i;
                EXPECT_EQ(got[i].groupPath, want[i].groupPath) << "row " << i;
                EXPECT_EQ(got[i].channelFreqs, want[i].channelFreqs) << "row " << i;
            }
        }
    // Comparing two results would also pass if both lacked the channel. The SSID has no 6 in it,
    // so this digit can come only from the channel suffix.
    EXPECT_TRUE(fill(records[0].first, DeviceKind::Bss, DeviceListMode::List, frozen)[0].texts[col::kName].contains(u'6'));

    // What changes after the copy was made does not reach it.
    testcommon::SetRecordText(wifi.program.session.canned.classifiers[0].category, u"Renamed");
    wifi.program.session.canned.categoryNames[-6] = u"Renamed";
    wifi.program.session.canned.classifiers.clear();
    EXPECT_EQ(live.Classifier(20), nullptr);
    // The next check dereferences this pointer, so a null must end the test here.
    ASSERT_NE(frozen.Classifier(20), nullptr);
    EXPECT_EQ(RecordText(frozen.Classifier(20)->category), QStringLiteral("Bluetooth"));
    EXPECT_EQ(frozen.CategoryName(-6), QStringLiteral("In-network"));
    // A category that had no name when the copy was made gives an empty text.
    EXPECT_EQ(frozen.CategoryName(-7), QString());
    EXPECT_EQ(frozen.MonitoredChannel(0x10000u), nullptr);
}

TEST_F(RowTexts, TransmitterCountsOutsideTheArrayAndUnknownClassifiers)
{
    Interferer record = MakeInterferer(1);
    record.templateId = 99;  // no classifier of that id
    record.transmitterCount = 0;  // a device that went down without transmitters
    DeviceRow row = Row(record);
    // Even without a transmitter the device keeps its main row, so it does not vanish from the
    // list.
    EXPECT_EQ(row.rowCount, 1);
    EXPECT_EQ(row.texts[col::kName], StringText(591));
    EXPECT_EQ(row.texts[col::kGroup], StringText(592));

    record.transmitterCount = 12;
    // The count is limited to the size of the transmitter array, so no row is made for an entry
    // that does not exist.
    EXPECT_EQ(Row(record).rowCount, Interferer::MAX_TRNSMIT_CNT);
}

TEST_F(RowTexts, NumbersHaveNoDecimalCommaUnderAGermanLocale)
{
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale is changed.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    TESTS_REQUIRE(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr, "the de_DE.UTF-8 locale is not installed");
    Interferer record = MakeInterferer(1);
    record.transmitters[0] = Transmitter{0, -61.5f, 2412500, 0};
    const DeviceRow row = Row(record);
    // The locale is put back before the checks, so it does not leak into other tests. The expected
    // frequency text below is then formatted under the old locale, while the row was made under
    // the German one.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(row.texts[col::kPower], QStringLiteral("-61.5"));
    EXPECT_EQ(row.texts[col::kFrequency], StringTable::Instance().Format(400, 2412.5));
    // Checked on its own because the comparison above would not notice a comma if the previous
    // locale wrote one too.
    EXPECT_FALSE(row.texts[col::kFrequency].contains(u','));
}

}  // namespace

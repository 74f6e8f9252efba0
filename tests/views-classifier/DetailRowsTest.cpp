// The detail dialog's property rows, its channel text and the descriptions of the devices.
#include "views-texts/TextsTestSupport.h"

#include "classifier/DetailRows.h"
#include "support/StringTable.h"
#include "texts/ViewStringIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testcommon::MakeBss;
using testcommon::MakeClassifier;
using testcommon::MakeInterferer;

// Gives the names in row order, so a comparison covers both which rows exist and how they are
// ordered.
QStringList Names(const std::vector<PropertyRow>& rows)
{
    QStringList names;
    for (const PropertyRow& row : rows)
        names.append(row.name);
    return names;
}

// Returns the first row with that title. The marker for a missing row keeps it apart from a row
// whose value is empty.
QString ValueOf(const std::vector<PropertyRow>& rows, int nameId)
{
    for (const PropertyRow& row : rows) {
        if (row.name == StringText(nameId))
            return row.value;
    }
    return QStringLiteral("<absent>");
}

TEST(ClassifierDescription, ANetworkWithoutSsidOrMonitoredChannel)
{
    textstest::MonitoredWifi wifi;
    Bss record = MakeBss("");
    // No monitored channel has this id, so string 360 stands in for the channel's name below.
    record.channelId = 0xFFF0;
    const ClassifierDescription description = classifier::DescribeBss(record, wifi.Sources());
    // The name is the SSID followed by a space and the address in brackets; with an empty SSID the
    // leading space remains.
    EXPECT_EQ(description.name, QStringLiteral(" (00:1A:2B:C3:04:FF)"));
    EXPECT_EQ(description.channelText, StringTable::Instance().Format(648, StringText(360)) + StringText(647));
    EXPECT_EQ(description.typeKey, 11325013u);
    EXPECT_EQ(description.typeTitle, StringText(1325));

    // The same record is changed and described again. With flagA set, the type key changes from
    // 11325013 to 44300.
    record.flagA = 1;
    record.channelId = wifi.RuntimeId("6");
    const ClassifierDescription adHoc = classifier::DescribeBss(record, wifi.Sources());
    EXPECT_EQ(adHoc.typeKey, 44300u);
    EXPECT_EQ(adHoc.channelText, StringTable::Instance().Format(648, QStringLiteral("6")) + StringText(644));
    EXPECT_EQ(adHoc.typeDescription, StringText(1426));
}

TEST(ClassifierDescription, TypeStringsByKey)
{
    struct Case {
        std::uint32_t key;
        // Holds the title's and the description's string id; an empty optional means that the key
        // has no texts.
        std::optional<std::pair<int, int>> ids;
    };
    // The pairs lie 100 apart. Keys 1, 16 and 24 map to 1300 plus the key, 5 and 15 share the
    // general pair 1300 and 1400, and 256 has a pair of its own. Keys 0, 25 and 70 have none.
    const Case cases[] = {{1, std::pair(1301, 1401)},   {5, std::pair(1300, 1400)},  {15, std::pair(1300, 1400)},
                          {16, std::pair(1316, 1416)},  {24, std::pair(1324, 1424)}, {25, std::nullopt},
                          {256, std::pair(1327, 1427)}, {0, std::nullopt},           {70, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(classifier::TypeStringIds(c.key), c.ids) << c.key;
}

TEST(ClassifierDescription, LabelsAsTheSessionCopiesThem)
{
    textstest::MonitoredWifi wifi;
    kestor::Classifier& tagged = wifi.AddClassifier(MakeClassifier(20, u"Bluetooth"));
    // The count has to match the two labels put into the session on the next line.
    tagged.deviceLabelCount = 2;
    wifi.program.session.canned.classifierLabels[20] = {u"A", u"B"};
    wifi.AddClassifier(MakeClassifier(10, u"Microwave Oven"));
    Interferer record = MakeInterferer(1);

    // templateId links a record to its classifier, so changing it is enough to turn the same
    // record into another device.
    record.templateId = 20;
    // Each label ends with a line break, the last one included.
    EXPECT_EQ(classifier::DescribeInterferer(record, wifi.Sources()).labels, QStringLiteral("A\nB\n"));
    EXPECT_TRUE(classifier::HasLabels(record, wifi.Sources()));
    // Classifier 20 gets title 1320, by the rule of 1300 plus the key.
    EXPECT_EQ(classifier::DescribeInterferer(record, wifi.Sources()).typeTitle, StringText(1320));

    record.templateId = 10;
    EXPECT_FALSE(classifier::HasLabels(record, wifi.Sources()));
    // A network record can be asked as well and has no labels.
    EXPECT_FALSE(classifier::HasLabels(MakeBss("net"), wifi.Sources()));

    record.templateId = 77;  // unknown to the session
    // A classifier the session does not know is no error: fixed texts replace the name and the
    // type title, and the labels stay empty.
    const ClassifierDescription unknown = classifier::DescribeInterferer(record, wifi.Sources());
    EXPECT_EQ(unknown.name, StringText(369));
    EXPECT_EQ(unknown.typeTitle, StringText(370));
    EXPECT_TRUE(unknown.labels.isEmpty());
}

TEST(DetailRows, ANetworksEightRows)
{
    Bss record = MakeBss("");
    record.rssi = -48.0f;
    record.flagB = 1;
    record.wordB = 100;
    const std::uint8_t rates[] = {0x82, 0x84, 0x8B, 0x96};
    std::memcpy(record.rates, rates, sizeof rates);
    record.rateCount = 4;
    // Empty sources are enough here, as none of the eight rows shows the channel.
    const ClassifierDescription description = classifier::DescribeBss(record, DeviceTextSources{});
    const std::vector<PropertyRow> rows = classifier::BssRows(record, description);
    const std::vector<PropertyRow> expected = {
        {StringText(542), QStringLiteral("00:1A:2B:C3:04:FF")},
        {StringText(543), QStringLiteral("-48.0 dBm")},
        {StringText(550), QStringLiteral("00:1A:2B:C3:04:FF")},
        {StringText(551), QStringLiteral(" (00:1A:2B:C3:04:FF)")},
        {StringText(643), StringText(641)},
        {StringText(646), StringText(642)},
        {StringText(645), QStringLiteral("100")},
        {StringText(608), QStringLiteral("1, 2, 5.5, 11 Mbit/s")},
    };
    // The comparison covers titles, values and order in one go.
    EXPECT_EQ(rows, expected);
    // The rate bytes are still in the record; the count alone decides how many are read. The row
    // stays and shows string 360 instead of disappearing.
    record.rateCount = 0;
    EXPECT_EQ(classifier::BssRows(record, description).back().value, StringText(360));
}

TEST(DetailRows, AnInterfererShowsTheRowsItReported)
{
    textstest::MonitoredWifi wifi;
    Interferer record = MakeInterferer(1, {}, NetworkDevice::NO_CHANNELS);
    // The -1 marks the slot as unused, but its power of -70 is still what the power row shows.
    record.transmitters[0] = Transmitter{-1, -70.0f, 0, 0};
    // Nothing optional reported: the power row only.
    EXPECT_EQ(Names(classifier::InterfererRows(record, 0, wifi.Sources())), QStringList{StringText(638)});

    record.addressLength = 1;
    record.address[0] = 0xAB;
    record.channelCount = 2;
    record.channelIds[0] = wifi.RuntimeId("1");
    record.channelIds[1] = wifi.RuntimeId("2");
    record.hasLevel16 = 1;
    record.level16 = 33.25f;
    record.deviceType = 2;
    // Each optional row depends on its own flag and not on its value, so all flags are set before
    // the values are filled in.
    record.hasValueA = record.hasValueB = record.hasWordA = record.hasWordB = record.hasByteB = 1;
    record.hasWordD = record.hasRatio = record.hasCount16 = record.hasWordC = record.hasDbm8 = 1;
    record.valueA = 2450000;
    record.valueB = 6000;
    record.wordA = 366;
    record.wordB = 625;
    record.byteB = 79;
    record.wordD = 1250;
    record.ratio = 0.5e-6f;
    record.count16 = 12;
    record.wordC = 5;
    record.dbm8 = -71.5f;
    // With three transmitters, index 2 is the last valid one; the test asks for it below.
    record.transmitterCount = 3;
    record.transmitters[2] = Transmitter{2, -64.0f, 2441000, -1500};
    const std::vector<PropertyRow> rows = classifier::InterfererRows(record, 2, wifi.Sources());
    // All 19 rows in display order, which follows neither the string ids nor the order of the
    // assignments above.
    const QStringList order = {StringText(659), StringText(622), StringText(638), StringText(611), StringText(609),
                               StringText(614), StringText(613), StringText(616), StringText(617), StringText(618),
                               StringText(619), StringText(621), StringText(610), StringText(640), StringText(639),
                               StringText(615), StringText(658), StringText(620), StringText(612)};
    EXPECT_EQ(Names(rows), order);
    EXPECT_EQ(ValueOf(rows, 659), QStringLiteral("AB"));
    EXPECT_EQ(ValueOf(rows, 622), "1" + StringText(405) + "2");
    EXPECT_EQ(ValueOf(rows, 638), QStringLiteral("-64.0 dBm"));  // transmitter 2's power
    // 33.25 is cut to one decimal and comes out as 33.2, not 33.3.
    EXPECT_EQ(ValueOf(rows, 611), QStringLiteral("33.2%"));
    EXPECT_EQ(ValueOf(rows, 609), StringText(669));
    // wordB is 625, shown divided by 1000 with two decimals: 0.625 becomes 0.62.
    EXPECT_EQ(ValueOf(rows, 617), "0.62 " + StringText(662));
    // The rate comes from the same wordB: 1000000 divided by 625 is 1600.
    EXPECT_EQ(ValueOf(rows, 618), "1600.0 " + StringText(663));
    // The ratio is shown in millionths, so 0.5e-6 reads 0.5.
    EXPECT_EQ(ValueOf(rows, 610), "0.5 " + StringText(665));
    // The -1500 of transmitter 2 is divided by 1000 and shown with three decimals.
    EXPECT_EQ(ValueOf(rows, 640), "-1.500 " + StringText(664));
    EXPECT_EQ(ValueOf(rows, 658), StringText(597));
    EXPECT_EQ(ValueOf(rows, 612), "-71.5 " + StringText(668));

    // A period of 0 has no rate; an index past the transmitters reads transmitter 0, whose
    // unused slot has no transmitter row; modulations past 10 are unknown.
    record.wordB = 0;
    record.deviceType = 11;
    // Index 9 is past the three transmitters, so the power falls back to the -70 of slot 0.
    const std::vector<PropertyRow> odd = classifier::InterfererRows(record, 9, wifi.Sources());
    EXPECT_EQ(ValueOf(odd, 618), StringText(360));
    EXPECT_EQ(ValueOf(odd, 617), "0.00 " + StringText(662));
    EXPECT_EQ(ValueOf(odd, 638), QStringLiteral("-70.0 dBm"));
    EXPECT_EQ(ValueOf(odd, 658), QStringLiteral("<absent>"));
    EXPECT_EQ(ValueOf(odd, 609), StringText(623));
}

TEST(DetailRows, ChannelTextsOfNoListAndNoChannels)
{
    Interferer record = MakeInterferer(1, {}, NetworkDevice::NO_CHANNELS);
    // A record that carries no channel list gives an empty text; this is why the channel row was
    // missing in the test above.
    EXPECT_TRUE(classifier::FormatChannels(record, DeviceTextSources{}).isEmpty());
    record.channelCount = 0;
    // A list that is present but has 0 entries is a different case and gets a text of its own.
    EXPECT_EQ(classifier::FormatChannels(record, DeviceTextSources{}), StringText(372));
}

}  // namespace

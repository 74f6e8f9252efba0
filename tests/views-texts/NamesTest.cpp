// The naming helpers: network names from their SSID bytes, interferer decorations, transmitter
// names, channel runs and rates.
#include "TextsTestSupport.h"

#include "support/StringTable.h"
#include "common/ChannelRunCases.h"
#include "texts/DeviceNames.h"
#include "texts/SsidText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testcommon::MakeBss;
using testcommon::MakeClassifier;
using testcommon::MakeInterferer;

// Passes hand-built records to the naming functions and compares the results with literal texts or
// with strings fetched by number from the string table, so the table's wording can change without
// breaking the tests. Channel names depend on which channels are monitored, so those tests set up
// a MonitoredWifi and turn least names into runtime ids before filling a record. Several cases
// carry counts, lengths or ids outside their valid range, because the functions must stay inside
// the record's arrays and must not take a wrong id for a real channel.
TEST(SsidText, DecodesUtf8ElseWindows1252WithinTheField)
{
    struct Case {
        std::string bytes;
        // 0 keeps the length that MakeBss stored. Any other value replaces it, which lets a case
        // claim a length that does not match its bytes.
        std::uint32_t length;
        QString expected;
    };
    const Case cases[] = {
        {"  Lab \xC3\xA9tage 2 ", 0, QStringLiteral("Lab \u00E9tage 2")},  // UTF-8, trimmed
        {"Caf\xE9", 0, QStringLiteral("Caf\u00E9")},                      // 0xE9 alone: Windows-1252
        {"\x80uro", 0, QStringLiteral("\u20ACuro")},                       // 0x80 is the euro sign there
        {std::string("Office\0Hidden", 13), 13, QStringLiteral("Office")},  // a NUL ends the name
        {"0123456789abcdef0123456789abcdef", 40, QStringLiteral("0123456789abcdef0123456789abcdef")},
        {"", 0, QString()},
    };
    for (const Case& c : cases) {
        Bss record = MakeBss(c.bytes);
        if (c.length != 0) {
            // The copy is cut to the field's size, so only the stored length is too large. In the
            // case with length 40 the name must still end after its 32 characters.
            std::memcpy(record.ssid, c.bytes.data(), std::min<std::size_t>(c.bytes.size(), Bss::SSID_BYTES));
            record.ssidLength = c.length;
        }
        EXPECT_EQ(views::DecodeSsid(record), c.expected) << c.bytes;
    }
}

TEST(DeviceNames, ANetworkIsNamedByItsSsidOrAddressAndItsMonitoredChannel)
{
    textstest::MonitoredWifi wifi;
    const std::uint32_t six = wifi.RuntimeId(QStringLiteral("6"));
    // RuntimeId gives 0 for a channel that is not monitored. Stopping here keeps a missing channel
    // from showing up as a puzzling difference in the names below.
    ASSERT_NE(six, 0u);
    const QString suffix = StringTable::Instance().Format(742, QStringLiteral("6"));

    // With an empty SSID the name is a space and the address in parentheses. This record has no
    // channel, so no suffix follows.
    EXPECT_EQ(views::FormatBssName(MakeBss(""), wifi.Sources()), QStringLiteral(" (00:1A:2B:C3:04:FF)"));
    EXPECT_EQ(views::FormatBssName(MakeBss("", 0xFF, {six}), wifi.Sources()),
              QStringLiteral(" (00:1A:2B:C3:04:FF)") + suffix);
    EXPECT_EQ(views::FormatBssName(MakeBss("Brevind-Office", 1, {six}), wifi.Sources()),
              QStringLiteral("Brevind-Office") + suffix);
    // A runtime id above 16 bits names no channel, though its low bits would.
    Bss aliased = MakeBss("Lab", 1, {six});
    // The record's channel list still holds the plain id. The missing suffix therefore also shows
    // that the name takes its channel from channelId and not from the list.
    aliased.channelId = 0x10000 | six;
    EXPECT_EQ(views::FormatBssName(aliased, wifi.Sources()), QStringLiteral("Lab"));
    // Without a manager no channel is monitored.
    EXPECT_EQ(views::FormatBssName(MakeBss("Lab", 1, {six}), DeviceTextSources{}), QStringLiteral("Lab"));
}

TEST(DeviceNames, ChannelRunsJoinAdjacentMonitoredChannels)
{
    textstest::MonitoredWifi wifi;
    const auto id = [&wifi](const char* name) { return wifi.RuntimeId(QString::fromLatin1(name)); };
    const QString run = StringText(405);
    const QString separator = StringText(406);
    for (const testcommon::ChannelRunCase& c : testcommon::ChannelRunCases()) {
        const std::vector<std::uint32_t> ids = testcommon::ChannelRunIds(wifi.program.Manager(), c);
        // Ends the test when a case needs a channel that is not monitored, since its expected text
        // could not come out then.
        ASSERT_TRUE(testcommon::AllChannelsKnown(c, ids)) << c.expected;
        Interferer record = MakeInterferer(1);
        std::copy(ids.begin(), ids.end(), record.channelIds);
        // The count has to be set together with the ids, because it decides how many entries of
        // the fixed array are read.
        record.channelCount = static_cast<int>(ids.size());
        const std::string expected = testcommon::ChannelRunText(c.expected, run.toStdString(), separator.toStdString());
        EXPECT_EQ(views::FormatChannelRuns(record, wifi.Sources()).toStdString(), expected);
    }
    struct Case {
        std::vector<std::uint32_t> ids;
        QString expected;
        std::size_t frequencies;
    };
    // In the first case 1, 2 and 3 are neighbours and shrink to "1" and "3" around the run string,
    // while 6 stands alone after the separator. The frequency list still gets all four channels,
    // also the 2 that the text leaves out. In the second case 0xFFF0 names no monitored channel,
    // so it adds neither text nor frequency and two remain.
    const Case cases[] = {
        {{id("1"), id("2"), id("3"), id("6")}, "1" + run + "3" + separator + "6", 4},
        {{0xFFF0, id("2"), id("3")}, "2" + run + "3", 2},
        {{id("1"), 0x10000 | id("2")}, QStringLiteral("1"), 1},  // no alias of the low bits
        {{}, QString(), 0},
    };
    for (const Case& c : cases) {
        Interferer record = MakeInterferer(1);
        std::copy(c.ids.begin(), c.ids.end(), record.channelIds);
        record.channelCount = static_cast<int>(c.ids.size());
        std::vector<std::int64_t> frequencies;
        // The frequency list is an optional output: the loop over the shared cases above leaves it
        // out and gets the text alone.
        EXPECT_EQ(views::FormatChannelRuns(record, wifi.Sources(), &frequencies), c.expected);
        EXPECT_EQ(frequencies.size(), c.frequencies) << c.expected.toStdString();
    }
    // A first channel's start frequency leads the list.
    std::vector<std::int64_t> frequencies;
    views::FormatChannelRuns(MakeInterferer(1, {id("1")}), wifi.Sources(), &frequencies);
    // The frequencies are the channels' start frequencies, taken unchanged from their RF range.
    EXPECT_EQ(frequencies, std::vector<std::int64_t>{wifi.Channel(QStringLiteral("1"))->GetRFRange().GetStartFreq()});

    // A count beyond the array reads the array only.
    Interferer many = MakeInterferer(1, {id("1"), id("2")});
    // Only two slots were filled. The others name no monitored channel, so the text still ends at
    // 2.
    many.channelCount = 80;
    EXPECT_EQ(views::FormatChannelRuns(many, wifi.Sources()), "1" + run + "2");
}

TEST(DeviceNames, RatesDropTheBasicRateMark)
{
    Bss record = MakeBss("net");
    // The top bit of a rate byte marks a basic rate, and the other seven bits count steps of 0.5
    // Mbit/s. For example, 0x8B without its top bit is 11, which is 5.5 Mbit/s, and 0x96 leaves
    // 22, which is 11 Mbit/s.
    const std::uint8_t rates[] = {0x82, 0x84, 0x8B, 0x96};
    std::memcpy(record.rates, rates, sizeof rates);
    record.rateCount = 4;
    EXPECT_EQ(views::FormatRateList(record), QStringLiteral("1, 2, 5.5, 11 Mbit/s"));
    record.rateCount = 12;  // a damaged count reads the eight rates of the array
    // The last four slots were never filled and hold 0, so they are printed as rates of 0 and not
    // skipped.
    EXPECT_EQ(views::FormatRateList(record), QStringLiteral("1, 2, 5.5, 11, 0, 0, 0, 0 Mbit/s"));
    record.rateCount = 0;
    // No rates means no text at all, not even the unit, so a caller can test for empty.
    EXPECT_TRUE(views::FormatRateList(record).isEmpty());
}

TEST(DeviceNames, InterferersAreDecoratedByTheirClassifiersFlags)
{
    kestor::Classifier classifier = MakeClassifier(40, u"Analog Video");
    classifier.displayModulationType = 1;
    classifier.displayInstanceIndex = 1;
    classifier.displayCenterFrequency = 1;
    Interferer record = MakeInterferer(1);
    record.instanceNumber = 7;
    // The value is printed divided by 1000 with two decimals: 2468000 becomes 2468.00.
    record.valueA = 2468000;
    record.category = 12;

    struct Case {
        int modulation;
        QString modulationText;  // empty: no parentheses
        bool analogVideo;
    };
    // Value 3 is the special one. It adds no parentheses, makes the function return true and moves
    // the record to category -5. The other values return false and leave category 12 alone,
    // whether or not they have a text.
    const Case cases[] = {
        {-1, QString(), false},
        {0, StringText(649), false},
        {1, StringText(650), false},
        {3, QString(), true},
        {5, StringText(651), false},
        {10, StringText(656), false},
        {11, QString(), false},  // not a value the session gives: no text
    };
    for (const Case& c : cases) {
        // The call may change the record's category, so each case works on its own copy. Otherwise
        // the -5 set by value 3 would still be there for the cases after it.
        Interferer decorated = record;
        decorated.deviceType = c.modulation;
        // The name goes in as the base text and comes back with the decorations appended, so it
        // must be set again for each case.
        QString name = QStringLiteral("Video");
        EXPECT_EQ(views::FormatInterfererName(name, decorated, classifier, false), c.analogVideo);
        // The instance number is padded on the left, so a single digit stands after six spaces.
        QString expected = QStringLiteral("Video      7");
        if (!c.modulationText.isEmpty())
            expected += " (" + c.modulationText + ")";
        expected += QStringLiteral(" @ 2468.00 ") + StringText(660);
        EXPECT_EQ(name, expected);
        EXPECT_EQ(decorated.category, c.analogVideo ? -5 : 12);
    }

    // A network classifier: the first level names no instance or frequency, the second always
    // its instance.
    classifier.displayNetwork = 1;
    QString first = QStringLiteral("Base");
    views::FormatInterfererName(first, record, classifier, false);
    EXPECT_EQ(first, QStringLiteral("Base"));
    QString second = QStringLiteral("Piconet");
    // The last argument selects the second level. The loop changed only copies, so this record
    // still has the modulation it was built with and gets no parentheses.
    views::FormatInterfererName(second, record, classifier, true);
    EXPECT_EQ(second, QStringLiteral("Piconet      7 @ 2468.00 ") + StringText(660));
}

TEST(DeviceNames, TransmittersAreNamedByKindOrNumber)
{
    Interferer record = MakeInterferer(1);
    record.transmitterCount = 3;
    // Kinds 1 and 2 have fixed names whatever their position. Kind 0 is named by its position
    // counted from 1, so index 2 becomes number 3.
    record.transmitters[0].kind = 1;
    record.transmitters[1].kind = 2;
    record.transmitters[2].kind = 0;
    EXPECT_EQ(views::FormatTransmitterName(0, record), StringText(596));
    EXPECT_EQ(views::FormatTransmitterName(1, record), StringText(597));
    EXPECT_EQ(views::FormatTransmitterName(2, record), StringTable::Instance().Format(598, 3));

    // Only addressLength bytes are printed, each as two upper-case hex digits, so 0x0A keeps its
    // leading zero.
    record.addressLength = 3;
    record.address[0] = 0x0A;
    record.address[1] = 0x0B;
    record.address[2] = 0xC0;
    EXPECT_EQ(views::FormatNetworkAddress(record), QStringLiteral("0A:0B:C0"));
}

}  // namespace

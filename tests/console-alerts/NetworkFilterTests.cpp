// The network filter's settings group: the three lists of network ids in the settings file
// (read back with xmllint), what a load skips, and the marks the session gets.

#include "AlertTestSupport.h"

#include "common/FakeKestor.h"
#include "ports/CNetworkFilterSettings.h"
#include "session/SensorStatePorts.h"
#include "settings/BLocalSettings.h"

#include <Kestor/KestorDevices.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace {

using ::testing::_;
using ::testing::NiceMock;

// The largest 64-bit id, whose bits read as a signed number are -1. It shows whether ids survive
// the trip through signed text.
constexpr std::uint64_t kStationId = std::numeric_limits<std::uint64_t>::max();

// A holder with a session or none; nothing is ever opened through it.
class FixedHolder : public SensorSessionHolder {
public:
    Kestor* Session() const override { return session; }
    int OpenSession(const QString&) override { return -1; }
    void CloseSession() override {}
    int EnterReplay(const QString&, std::uint64_t, const QStringList&) override { return -1; }
    Kestor* session = nullptr;
};

// Each test gets its own temporary folder, removed with the fixture. A failed write in save() is
// reported but does not stop the test, and the path is returned all the same.
class NetworkFilterTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QString save(CNetworkFilterSettings& group)
    {
        const QString path = file("saved.xml");
        EXPECT_TRUE(WriteGroup(group, path));
        return path;
    }
    // The body is the group's own element without the <LocalSettings> root.
    void load(CNetworkFilterSettings& group, const QByteArray& body) { ReadGroup(group, file("loaded.xml"), body); }

    QTemporaryDir folder;
};

TEST_F(NetworkFilterTest, ALoadSkipsWhatIsNoIdAndTheLaterMarkWins)
{
    CNetworkFilterSettings group;
    // Skipped are abc, the empty text, 12x, the number too large for 64 bits, the <Other> element
    // and the device that holds a child element. Spaces around 7 and the plus sign of 9 are
    // accepted. 42 stands in the IN list and then in the OUT list, so it ends as -7.
    load(group, "<NetworkFilterSettings>"
                "<IN_NetworkDevices><Device>abc</Device><Device></Device><Device>42</Device><Device> 7 </Device>"
                "<Device>12x</Device><Device>99999999999999999999999</Device><Other>5</Other>"
                "<Device><MAC>00:11:22:33:44:55</MAC></Device><Device>-1</Device></IN_NetworkDevices>"
                "<OUT_NetworkDevices><Device>42</Device><Device>18446744073709551614</Device></OUT_NetworkDevices>"
                "<NEW_NetworkDevices><Device>+9</Device></NEW_NetworkDevices>"
                "<Unexpected><Device>8</Device></Unexpected>"
                "</NetworkFilterSettings>");
    // -1 loads as the largest id, and 18446744073709551614, one less, is accepted as unsigned
    // text. The 8 is absent because its list is not one of the three.
    const std::map<std::uint64_t, std::int32_t> expected = {
        {7, -6}, {42, -7}, {9, -3}, {kStationId, -6}, {kStationId - 1, -7}};
    EXPECT_EQ(group.GetCategories(), expected);
}

TEST_F(NetworkFilterTest, AnEmptyGroupWritesThreeEmptyLists)
{
    CNetworkFilterSettings group;
    const QString path = save(group);
    EXPECT_EQ(ChildNames(path, "/LocalSettings/NetworkFilterSettings"),
              (QStringList{"IN_NetworkDevices", "OUT_NetworkDevices", "NEW_NetworkDevices"}));
    EXPECT_EQ(XPath(path, "count(/LocalSettings/NetworkFilterSettings/*/*)"), QStringLiteral("0"));
}

TEST_F(NetworkFilterTest, IdsRoundTripThroughTheirSignedTextsAndOnlyTheKeptCategoriesAreWritten)
{
    CNetworkFilterSettings group;
    group.SetNetworkCategory(kStationId, -6);
    group.SetNetworkCategory(0, -3);
    // Only the top bit is set, so the signed text is the smallest 64-bit number,
    // -9223372036854775808.
    group.SetNetworkCategory(0x8000000000000000ULL, -7);
    group.SetNetworkCategory(77, -5);  // handed to the session, never written
    group.SetNetworkCategory(5, -6);
    group.SetNetworkCategory(5, -7);  // marked twice: the last mark
    const QString path = save(group);
    // string() joins all text under the list, so simplified() strips the layout around it. A bare
    // -1 also proves that 5 left this list when it was marked again.
    EXPECT_EQ(XPath(path, "string(/LocalSettings/NetworkFilterSettings/IN_NetworkDevices)").simplified(),
              QStringLiteral("-1"));
    EXPECT_EQ(XPath(path, "count(/LocalSettings/NetworkFilterSettings/OUT_NetworkDevices/Device)"), QStringLiteral("2"));
    // Second although it was marked before 5: the devices come in ascending unsigned order, where
    // 5 is less than 2^63.
    EXPECT_EQ(XPath(path, "string(/LocalSettings/NetworkFilterSettings/OUT_NetworkDevices/Device[2])"),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(XPath(path, "string(/LocalSettings/NetworkFilterSettings/NEW_NetworkDevices/Device)"), QStringLiteral("0"));
    // One IN, two OUT and one NEW device; 77 with category -5 is in none of the lists.
    EXPECT_EQ(XPath(path, "count(//Device)"), QStringLiteral("4"));

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray body = saved.readAll();
    // Cuts the group's element out of the saved file, since load() takes it without the root
    // around it.
    body = body.mid(body.indexOf("<NetworkFilterSettings>"));
    body.truncate(body.indexOf("</LocalSettings>"));
    CNetworkFilterSettings read;
    load(read, body);
    std::map<std::uint64_t, std::int32_t> expected = group.GetCategories();
    // 77 was never written, so it is the one mark that the round trip loses.
    expected.erase(77);
    EXPECT_EQ(read.GetCategories(), expected);
}

TEST_F(NetworkFilterTest, TheSessionGetsEveryMarkAtItsStartAndEachNewOneAtOnce)
{
    NiceMock<testcommon::FakeKestor> session;
    FixedHolder holder;
    // The group is given the holder's address, so the holder and the session are declared first
    // and outlive it.
    CNetworkFilterSettings group(&holder);
    EXPECT_CALL(session, addNetworkCategories(_, _)).Times(0);
    EXPECT_CALL(session, setNetworkCategories(_, _)).Times(0);
    group.SetNetworkCategory(30, -6);  // no session: kept only
    group.ApplyToSession();
    ::testing::Mock::VerifyAndClearExpectations(&session);

    holder.session = &session;
    std::vector<NetworkCategory> added;
    // Each new mark goes out as an array of one, and the lambda copies it for the checks below.
    EXPECT_CALL(session, addNetworkCategories(_, 1)).Times(2).WillRepeatedly([&](const NetworkCategory* marks, int) {
        added.push_back(marks[0]);
    });
    Bss network;
    const std::uint8_t bssid[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(std::begin(bssid), std::end(bssid), network.mac);
    network.firstSeen = 1000;
    group.SetNetworkCategory(network, -7);
    group.SetNetworkCategory(kStationId, -3);
    // Fatal on purpose, because the lines below index both entries.
    ASSERT_EQ(added.size(), 2U);
    // Under the id the session classifies by: the BSS's MAC alone, whenever it was first seen.
    ASSERT_NE(network.geigerId(), network.uniqueId());
    EXPECT_EQ(added[0].networkId, network.geigerId());
    EXPECT_EQ(added[0].category, -7);
    EXPECT_EQ(added[1].networkId, kStationId);
    EXPECT_EQ(added[1].category, -3);

    std::vector<std::pair<std::uint64_t, int>> all;
    // Three marks are expected although the session was sent two: 30 was set while there was no
    // session, and it reaches the session only through ApplyToSession().
    EXPECT_CALL(session, setNetworkCategories(_, 3)).WillOnce([&](const NetworkCategory* marks, int count) {
        for (int i = 0; i < count; ++i)
            all.emplace_back(marks[i].networkId, marks[i].category);
    });
    group.ApplyToSession();
    EXPECT_EQ(all, (std::vector<std::pair<std::uint64_t, int>>{{30, -6}, {network.geigerId(), -7}, {kStationId, -3}}));

    // An empty group still replaces the session's marks.
    CNetworkFilterSettings empty(&holder);
    // A count of 0 does not match the earlier expectation for 3 marks, so the two calls are
    // checked separately.
    EXPECT_CALL(session, setNetworkCategories(_, 0)).Times(1);
    empty.ApplyToSession();
}

}  // namespace

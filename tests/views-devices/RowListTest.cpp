// The devices list without widgets over a fake session and a clock the test sets: merging
// records (transmitter rows growing and shrinking, records replaced under a start-time sort),
// the filter, the tree's group cascade and collapse range, age-out, up-times and the trap feed.
// A mirror list follows the list's notices and must always equal the flat list.

#include "common/DeviceRecordBuilders.h"
#include "common/FakeKestor.h"

#include "devices/DeviceMergeSteps.h"
#include "devices/DeviceRowList.h"
#include "devices/DevicesExport.h"
#include "graphs-window/ExportRows.h"
#include "settings/CDevicesViewSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

namespace col = devicecolumn;
constexpr kestor::time32 kNow = 1'800'000'000;

// Follows the flat list by its notices alone; each change must come between its announcement
// and its report, with nothing else in between.
class MirrorList : public DeviceListListener {
public:
    explicit MirrorList(const DeviceRowList& list) : m_list(list) {}
    void BeginInsertRows(int first, int count) override { begin(first, count); }
    void EndInsertRows() override
    {
        for (int i = 0; i < m_count; ++i)
            rows.insert(rows.begin() + m_first + i, &m_list.At(m_first + i));
        end();
    }
    void BeginRemoveRows(int first, int count) override
    {
        begin(first, count);
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(m_list.Count()));  // not yet removed
    }
    void EndRemoveRows() override
    {
        rows.erase(rows.begin() + m_first, rows.begin() + m_first + m_count);
        end();
    }
    void RowChanged(int index) override
    {
        ++notices;
        EXPECT_FALSE(m_open);
        ASSERT_EQ(rows.at(static_cast<std::size_t>(index)), &m_list.At(index));
    }
    void BeginReset() override { begin(0, 0); }
    void EndReset() override
    {
        rows.clear();
        for (int i = 0; i < m_list.Count(); ++i)
            rows.push_back(&m_list.At(i));
        end();
    }
    std::vector<const DeviceRow*> rows;
    int notices = 0;

private:
    void begin(int first, int count)
    {
        ++notices;
        EXPECT_FALSE(m_open);
        m_open = true;
        m_first = first;
        m_count = count;
    }
    void end()
    {
        EXPECT_TRUE(m_open);
        m_open = false;
    }

    const DeviceRowList& m_list;
    bool m_open = false;
    int m_first = 0;
    int m_count = 0;
};

class RowListTest : public ::testing::Test {
protected:
    explicit RowListTest(DeviceListMode mode = DeviceListMode::Tree)
    {
        session.canned.classifiers.push_back(testcommon::MakeClassifier(5, u"Microwave oven", u"Ovens"));
        kestor::Classifier headset = testcommon::MakeClassifier(6, u"Headset", u"Audio");
        testcommon::SetRecordText(headset.supercategory, u"Bluetooth");
        session.canned.classifiers.push_back(headset);
        session.canned.categoryNames[-3] = u"Unknown networks";
        session.canned.categoryNames[-6] = u"In-network";
        list = std::make_unique<DeviceRowList>(
            settings, DeviceRowContext{DeviceTextSources{&session, nullptr}, mode, kNow, QByteArrayLiteral("%H:%M:%S")});
        mirror = std::make_unique<MirrorList>(*list);
        list->SetListener(mirror.get());
        list->SetInterfererTap([this](const Interferer& record) { tapped.push_back(record.instanceId); });
    }
    ~RowListTest() override { EXPECT_EQ(mirror->rows, shown()); }

    std::vector<const DeviceRow*> shown() const
    {
        std::vector<const DeviceRow*> rows;
        for (int i = 0; i < list->Count(); ++i)
            rows.push_back(&list->At(i));
        return rows;
    }
    // Column 0 of each shown row, a group row as its path and "/".
    QStringList names() const
    {
        QStringList out;
        for (const DeviceRow* row : shown())
            out << (DeviceRowList::IsGroup(*row) ? DeviceRowList::GroupKey(row->groupPath) : row->texts[col::kName]);
        return out;
    }

    static Interferer interferer(std::uint64_t id, int templateId, int transmitters = 1)
    {
        Interferer record = testcommon::MakeInterferer(id, {1});
        record.templateId = templateId;
        record.firstSeen = kNow - 100;
        record.lastSeen = kNow;
        record.transmitterCount = transmitters;
        for (int i = 0; i < transmitters; ++i) {
            record.transmitters[i].kind = 0;
            record.transmitters[i].power = -60.0f - static_cast<float>(i);
        }
        return record;
    }
    void post(const Interferer& record) { list->OnDeviceRecord(std::make_unique<Interferer>(record), DeviceKind::Interferer); }
    void post(const Bss& record) { list->OnDeviceRecord(std::make_unique<Bss>(record), DeviceKind::Bss); }

    ::testing::NiceMock<testcommon::FakeKestor> session;
    CDevicesViewSettings settings;
    std::unique_ptr<DeviceRowList> list;
    std::unique_ptr<MirrorList> mirror;
    std::vector<std::uint64_t> tapped;
};

class ListModeRowListTest : public RowListTest {
protected:
    ListModeRowListTest() : RowListTest(DeviceListMode::List) {}
};

TEST_F(ListModeRowListTest, TransmitterRowsGrowAsANewDeviceAndShrinkInPlace)
{
    Interferer oven = interferer(7, 5, 1);
    post(oven);
    const std::uint64_t id = oven.uniqueId();
    const DeviceRow* first = list->Find(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->Count(), 1);

    oven.transmitterCount = 3;
    oven.transmitters[1].kind = 1;
    oven.transmitters[2].kind = 2;
    post(oven);
    EXPECT_EQ(list->Count(), 3);
    ASSERT_NE(list->Find(id, 2), nullptr);
    const DeviceRow* main = list->Find(id);

    oven.transmitterCount = 2;
    post(oven);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Find(id), main);  // kept
    EXPECT_EQ(list->Find(id, 2), nullptr);
    EXPECT_EQ(list->RowCount(), 2u);
    EXPECT_NE(first, nullptr);
}

// A record restored from a recording may carry any transmitter count: the rows stop at the
// eight the record holds, and a second record of the device finds every row the first made.
TEST_F(RowListTest, TransmitterCountsAboveEightMakeEightRowsMergeAfterMerge)
{
    for (const int count : {9, 200}) {
        SCOPED_TRACE(count);
        Interferer headset = interferer(static_cast<std::uint64_t>(count), 6, 8);
        headset.transmitterCount = count;
        for (int round = 0; round < 2; ++round) {
            post(headset);
            list->BeginMerge();
            post(headset);
            list->EndMerge();
        }
        for (int i = 0; i < Interferer::MAX_TRNSMIT_CNT; ++i)
            ASSERT_NE(list->Find(headset.uniqueId(), i), nullptr) << i;
        EXPECT_EQ(list->Find(headset.uniqueId(), Interferer::MAX_TRNSMIT_CNT), nullptr);
    }
    EXPECT_EQ(list->RowCount(), 2u * Interferer::MAX_TRNSMIT_CNT);
    for (const DeviceRow* row : shown())
        if (!DeviceRowList::IsGroup(*row))
            EXPECT_FALSE(row->texts[col::kName].isEmpty());
    list->Clear();
}

TEST_F(ListModeRowListTest, KeysThatDifferOnlyInTheLowByteStayApart)
{
    // An interferer's id has a zero low byte; a network's id can be that id with 1 there,
    // which the transmitter row 1 of the interferer would take if keys were ORed.
    Interferer oven = interferer(0x0203, 5, 2);
    oven.firstSeen = 0;
    Bss network = testcommon::MakeBss("Lab-Guest");
    const std::uint8_t mac[6] = {0x01, 0x03, 0x02, 0x00, 0x00, 0x00};
    std::copy(std::begin(mac), std::end(mac), network.mac);
    network.firstSeen = 0;
    ASSERT_EQ(network.uniqueId(), oven.uniqueId() | 1);
    post(oven);
    post(network);
    EXPECT_EQ(list->RowCount(), 3u);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Find(oven.uniqueId(), 1)->kind, DeviceKind::Interferer);
    EXPECT_EQ(list->Find(network.uniqueId())->kind, DeviceKind::Bss);
}

TEST_F(ListModeRowListTest, ARecordReplacedUnderAStartTimeSortLeavesNoRowOnAFreedRecord)
{
    list->SetOrder(DeviceRowOrder(false, DevicesSortKeys({0, true}, {1, false}),
                                  [](int position) { return position == 0 ? col::kStartTime : col::kPower; }));
    for (std::uint64_t id = 1; id <= 4; ++id) {
        Interferer record = interferer(id, 5, 3);
        record.firstSeen = kNow - static_cast<kestor::time32>(id * 10);
        post(record);
    }
    for (int round = 0; round < 3; ++round)
        for (std::uint64_t id = 1; id <= 4; ++id) {
            Interferer record = interferer(id, 5, 3);
            record.firstSeen = kNow - static_cast<kestor::time32>(id * 10);
            record.transmitters[0].power = -40.0f - static_cast<float>(round);
            post(record);
        }
    EXPECT_EQ(list->Count(), 12);
    for (int i = 1; i < list->Count(); ++i)
        EXPECT_LE(list->At(i - 1).record->firstSeen, list->At(i).record->firstSeen);
}

TEST_F(ListModeRowListTest, AgeOutZeroHidesAnEndedDeviceAtItsNextRecord)
{
    Interferer oven = interferer(7, 5);
    post(oven);
    oven.active = 0;
    post(oven);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->RowCount(), 0u);
    EXPECT_EQ(tapped, (std::vector<std::uint64_t>{7, 7}));  // the hidden one reached the feed too
}

TEST_F(ListModeRowListTest, AgeOutKeepsAnEndedDeviceUntilItIsOlderThanTheTime)
{
    settings.SetAgeOutSeconds(3600);
    Interferer oven = interferer(7, 5);
    oven.active = 0;
    oven.lastSeen = kNow;
    post(oven);
    EXPECT_EQ(list->Count(), 1);
    list->Context().sessionTime = kNow + 3600;
    EXPECT_FALSE(list->AgeOutDevices());
    list->Context().sessionTime = kNow + 3601;
    EXPECT_TRUE(list->AgeOutDevices());
    EXPECT_EQ(list->Count(), 0);
}

// However long the age-out time, the list keeps no more ended devices than the session's
// history: the longest-ended go first, devices on the air stay.
TEST_F(ListModeRowListTest, EndedDevicesStayBoundedByTheSessionsHistory)
{
    settings.SetAgeOutSeconds(86400);
    const std::size_t most = DeviceRowList::kMostEndedDevices;
    for (std::uint64_t id = 1; id <= most + 40; ++id) {
        Interferer ended = interferer(id, 5);
        ended.active = 0;
        ended.lastSeen = kNow - 5000 + static_cast<kestor::time32>(id);
        post(ended);
    }
    for (std::uint64_t id = 1000; id < 1003; ++id)
        post(interferer(id, 5));
    EXPECT_EQ(list->RowCount(), most + 43);
    EXPECT_TRUE(list->AgeOutDevices());
    EXPECT_EQ(list->RowCount(), most + 3);
    EXPECT_EQ(list->Find(interferer(40, 5).uniqueId()), nullptr);
    EXPECT_NE(list->Find(interferer(41, 5).uniqueId()), nullptr);
    for (std::uint64_t id = 1000; id < 1003; ++id)
        EXPECT_NE(list->Find(interferer(id, 5).uniqueId()), nullptr) << id;
    EXPECT_FALSE(list->AgeOutDevices());  // at its bound, nothing more goes
}

TEST_F(ListModeRowListTest, NoChannelListIsHiddenByAnyChannelFilter)
{
    Interferer none = interferer(8, 5);
    none.channelCount = NetworkDevice::NO_CHANNELS;
    EXPECT_TRUE(list->PassesFilter(none));
    settings.SetChannelFilterId(BBCChannelizationID());
    EXPECT_FALSE(list->PassesFilter(none));
    post(none);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(tapped, (std::vector<std::uint64_t>{8}));
}

TEST_F(ListModeRowListTest, FirstFillSortsOnceAndShowsThePlaceholderWhenEmpty)
{
    list->BeginFill();
    post(interferer(9, 5));
    Interferer ended = interferer(10, 5);
    ended.active = 0;
    post(ended);
    list->EndFill();
    EXPECT_EQ(tapped, (std::vector<std::uint64_t>{9, 10}));
    EXPECT_FALSE(list->IsPlaceholderShown());

    list->Clear();
    list->BeginFill();
    list->EndFill();
    EXPECT_TRUE(list->IsPlaceholderShown());
    post(interferer(11, 5));
    EXPECT_FALSE(list->IsPlaceholderShown());
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(ListModeRowListTest, UpTimesAdvanceInFifteenSecondSteps)
{
    Interferer oven = interferer(7, 5);
    oven.firstSeen = kNow - 44;
    post(oven);
    EXPECT_EQ(list->At(0).seconds, 30);
    list->Context().sessionTime = kNow + 1;
    EXPECT_TRUE(list->UpdateUpTimes());
    EXPECT_EQ(list->At(0).seconds, 45);
    list->Context().sessionTime = kNow + 15;
    EXPECT_FALSE(list->UpdateUpTimes());
}

// Another order stays as it is: the rows changed are told, the list is not sorted again; an
// order by up-time is.
TEST_F(ListModeRowListTest, UpTimesSortAgainOnlyAnOrderByUpTime)
{
    for (std::uint64_t id = 1; id <= 3; ++id) {
        Interferer record = interferer(id, 5);
        record.firstSeen = kNow - 14 - 15 * static_cast<std::int64_t>(5 - id);  // 60, 45 and 30 s up
        record.transmitters[0].power = -40.0f - static_cast<float>(id);
        post(record);
    }
    const auto orderBy = [&](int columnId, bool ascending) {
        list->SetOrder(DeviceRowOrder(false, DevicesSortKeys({0, ascending}, {0, ascending}),
                                      [columnId](int) { return columnId; }));
    };
    const auto upTimes = [&] {
        std::vector<std::int64_t> seconds;
        for (int i = 0; i < list->Count(); ++i)
            seconds.push_back(list->At(i).seconds);
        return seconds;
    };
    orderBy(col::kPower, false);
    ASSERT_EQ(upTimes(), (std::vector<std::int64_t>{60, 45, 30}));
    mirror->notices = 0;
    list->Context().sessionTime = kNow + 1;
    EXPECT_TRUE(list->UpdateUpTimes());
    EXPECT_EQ(mirror->notices, 3);  // one change a row, no reset
    EXPECT_EQ(upTimes(), (std::vector<std::int64_t>{75, 60, 45}));

    orderBy(col::kUpTime, true);
    ASSERT_EQ(upTimes(), (std::vector<std::int64_t>{45, 60, 75}));
    mirror->notices = 0;
    list->Context().sessionTime = kNow + 16;
    EXPECT_TRUE(list->UpdateUpTimes());
    EXPECT_EQ(mirror->notices, 1);  // the reset of the sort
    EXPECT_EQ(upTimes(), (std::vector<std::int64_t>{60, 75, 90}));
}

TEST_F(RowListTest, TheLastDeviceOfAGroupTakesItsEmptyParentsWith)
{
    post(interferer(1, 6));  // Bluetooth / Audio
    post(interferer(2, 5));  // Ovens
    Bss network = testcommon::MakeBss("Warehouse");
    network.category = -3;
    post(network);
    EXPECT_EQ(names(), (QStringList{"Bluetooth/", "Bluetooth/Audio/", "Headset", "Ovens/", "Microwave oven",
                                    "Unknown networks/", "Warehouse"}));
    EXPECT_EQ(list->At(0).deviceCount, 1);
    EXPECT_EQ(list->GroupCount(), 4u);

    Interferer ended = interferer(1, 6);
    ended.active = 0;
    post(ended);
    EXPECT_EQ(names(), (QStringList{"Ovens/", "Microwave oven", "Unknown networks/", "Warehouse"}));
    EXPECT_EQ(list->GroupCount(), 2u);
}

// The same in a merge spread over steps with no budget, where a device is updated and then ends
// in one merge: its group and the group's parent go, a group that keeps a device stays, and the
// rows the steps leave are those of single records.
TEST_F(RowListTest, AStagedMergeEmptiesTheGroupsOfDevicesThatEndInIt)
{
    post(interferer(1, 6));  // Bluetooth / Audio
    post(interferer(2, 5));  // Ovens
    post(interferer(3, 5));
    EXPECT_EQ(list->GroupCount(), 3u);

    std::vector<PostedDeviceRecord> batch;
    Interferer headset = interferer(1, 6, 2);  // updated with a second transmitter, then ends
    batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(headset), DeviceKind::Interferer});
    headset.active = 0;
    batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(headset), DeviceKind::Interferer});
    Interferer oven = interferer(2, 5);
    batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(oven), DeviceKind::Interferer});
    oven.active = 0;
    batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(oven), DeviceKind::Interferer});

    DeviceMergeSteps steps;
    steps.Start(std::move(batch));
    int stepCount = 0;
    while (!steps.Step(*list, std::chrono::nanoseconds(0))) {
        if (steps.IsWaitingForRows())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_LT(++stepCount, 1000);
    }
    steps.Finish(list->EndStagedMerge());
    ASSERT_EQ(list->Count(), 2) << names().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(names().front(), QStringLiteral("Ovens/"));
    EXPECT_EQ(list->At(1).record->uniqueId(), interferer(3, 5).uniqueId());
    EXPECT_EQ(list->GroupCount(), 1u);
    EXPECT_EQ(list->At(0).deviceCount, 1);
    EXPECT_EQ(mirror->rows, shown());

    // The group left is whole: its next device and the end of its last one behave as ever.
    post(interferer(4, 5));
    EXPECT_EQ(list->At(0).deviceCount, 2);
    for (std::uint64_t id : {3u, 4u}) {
        Interferer ended = interferer(id, 5);
        ended.active = 0;
        post(ended);
    }
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->GroupCount(), 0u);
}

// The list keeps its staged merge from one merge to the next: the second of two merges starts
// from nothing the first left. A group that lost a device in the first keeps the one the second
// leaves it, and a device updated twice in the first and again in the second ends as its last
// record.
TEST_F(RowListTest, AStagedMergeStartsAfreshAfterAnother)
{
    for (std::uint64_t id : {2u, 3u, 4u})
        post(interferer(id, 5));  // Ovens
    DeviceMergeSteps steps;
    const auto stagedMerge = [&](const std::vector<Interferer>& records) {
        std::vector<PostedDeviceRecord> batch;
        for (const Interferer& record : records)
            batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(record), DeviceKind::Interferer});
        steps.Start(std::move(batch));
        steps.Complete(*list);
        steps.Finish(list->EndStagedMerge());
    };
    const auto ended = [&](std::uint64_t id) {
        Interferer record = interferer(id, 5);
        record.active = 0;
        return record;
    };
    Interferer updated = interferer(4, 5);
    stagedMerge({updated, updated, ended(2)});
    ASSERT_EQ(list->GroupCount(), 1u);
    EXPECT_EQ(list->At(0).deviceCount, 2);

    updated.transmitters[0].power = -20.0f;
    stagedMerge({updated, ended(3)});
    ASSERT_EQ(list->Count(), 2) << names().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(names().front(), QStringLiteral("Ovens/"));
    EXPECT_EQ(list->At(0).deviceCount, 1);
    EXPECT_EQ(list->At(1).record->uniqueId(), updated.uniqueId());
    EXPECT_EQ(static_cast<const Interferer&>(*list->At(1).record).transmitters[0].power, -20.0f);
    EXPECT_EQ(mirror->rows, shown());
}

// A merge places nothing until its end, which sorts once and tells the mirror once: groups
// appear and empty as with single records, a collapsed group keeps its rows hidden.
TEST_F(RowListTest, AMergeEndsInTheOrderOfSingleRecords)
{
    post(interferer(1, 6));
    Bss network = testcommon::MakeBss("Warehouse");
    network.category = -3;
    post(network);
    list->SetGroupExpanded(list->IndexOf(list->Find(network.uniqueId())) - 1, false);

    list->BeginMerge();
    Interferer ended = interferer(1, 6);
    ended.active = 0;
    post(ended);                   // its groups go
    post(interferer(2, 5, 3));     // a new group with three rows
    Bss moved = network;
    moved.rssi = -30.0f;
    post(moved);                   // below a collapsed group: stays hidden
    Bss second = testcommon::MakeBss("Lab-Guest", 2);
    second.category = -6;
    post(second);
    EXPECT_NE(names().front(), QStringLiteral("In-network/")) << "nothing placed before the end";
    list->EndMerge();
    EXPECT_EQ(names(), (QStringList{"In-network/", "Lab-Guest", "Ovens/", "Ovens/Microwave oven      0/",
                                    "Transmitter 1", "Transmitter 2", "Transmitter 3", "Unknown networks/"}));
}

// A merge prepared a record per step and placed at the end leaves every row as a merge of the
// same records in one go: order (power descending, ties kept as they stood), texts, a duty cycle
// a record no longer gives, transmitter rows grown and shrunk, groups gone and new.
TEST_F(RowListTest, AMergeInStepsEndsAsAMergeInOneGo)
{
    DeviceRowList stepped(settings, list->Context());
    // Positions are column ids here.
    const DeviceRowOrder byPower(true, DevicesSortKeys({col::kPower, false}, {col::kName, true}),
                                 [](int position) { return position; });
    list->SetOrder(byPower);
    stepped.SetOrder(byPower);
    const auto postBoth = [this, &stepped](const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        post(record);
        stepped.OnDeviceRecord(std::make_unique<Record>(record),
                               std::is_same_v<Record, Bss> ? DeviceKind::Bss : DeviceKind::Interferer);
    };
    std::vector<Interferer> devices;
    for (std::uint64_t id = 1; id <= 40; ++id) {
        Interferer record = interferer(id, id % 3 == 0 ? 6 : 5, 1 + static_cast<int>(id % 3));
        record.transmitters[0].power = -90.0f + static_cast<float>(id % 7);
        record.hasLevel16 = 1;
        record.level16 = static_cast<float>(id);
        devices.push_back(record);
        postBoth(record);
    }
    Bss network = testcommon::MakeBss("Warehouse");
    network.category = -3;
    postBoth(network);

    std::vector<PostedDeviceRecord> batch;
    for (Interferer record : devices) {
        record.transmitters[0].power = -90.0f + static_cast<float>(record.instanceId * 5 % 11);
        record.hasLevel16 = record.instanceId % 4 == 0 ? 0 : 1;  // no level: the old text stays
        if (record.instanceId % 10 == 0)
            record.active = 0;  // ends: its rows go (age-out 0)
        if (record.instanceId % 9 == 0)
            record.transmitterCount = 3 - record.instanceId % 3;  // rows grow or shrink
        if (record.instanceId == 7)
            record.templateId = 99;  // another group
        batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(record), DeviceKind::Interferer});
    }
    network.rssi = -20.0f;
    batch.push_back(PostedDeviceRecord{std::make_unique<Bss>(network), DeviceKind::Bss});

    list->BeginMerge();
    for (const PostedDeviceRecord& posted : batch) {
        if (posted.kind == DeviceKind::Bss)
            post(static_cast<const Bss&>(*posted.record));
        else
            post(static_cast<const Interferer&>(*posted.record));
    }
    list->EndMerge();

    // What a view reads of the stepped list before the merge ends: it must not change.
    struct Shown {
        const DeviceRow* row;
        std::array<QString, col::kCount> texts;
        int deviceCount;
    };
    const auto shown = [&stepped] {
        std::vector<Shown> rows;
        for (int i = 0; i < stepped.Count(); ++i)
            rows.push_back(Shown{&stepped.At(i), stepped.At(i).texts, stepped.At(i).deviceCount});
        return rows;
    };
    const auto same = [](const std::vector<Shown>& a, const std::vector<Shown>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Shown& x, const Shown& y) {
            return x.row == y.row && x.texts == y.texts && x.deviceCount == y.deviceCount;
        });
    };
    const std::vector<Shown> before = shown();
    const bool placeholder = stepped.IsPlaceholderShown();
    MirrorList mirror(stepped);
    stepped.SetListener(&mirror);

    DeviceMergeSteps steps;
    const std::size_t records = batch.size();
    steps.Start(std::move(batch));
    std::size_t stepCount = 1;
    while (!steps.ScreenStep(stepped, std::chrono::nanoseconds(0)))
        ++stepCount;
    EXPECT_EQ(stepCount, records) << "a record per step when the budget is spent at once";
    // The rows' texts are made on the maker's thread (it may already be done): nothing is placed yet.
    EXPECT_FALSE(steps.IsPlacing());
    std::size_t placed = 0;
    int sideSteps = 0;
    // A step may also be spent on the heap's merging of freed blocks alone when that took long
    // (a slow machine): no step places more than one record, and gathering and sorting follow.
    std::size_t placedBefore = 0;
    while (!steps.Step(stepped, std::chrono::nanoseconds(0), [&placed](const PreparedDevice&) { ++placed; })) {
        if (!steps.IsPlacing()) {
            // The maker still works, or the step went on the heap before it took the rows.
            EXPECT_EQ(placed, 0u);
            EXPECT_TRUE(same(shown(), before));
            if (steps.IsWaitingForRows())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ++sideSteps;
        EXPECT_LE(placed - placedBefore, 1u) << "side step " << sideSteps;
        placedBefore = placed;
        EXPECT_TRUE(same(shown(), before)) << "after side step " << sideSteps;
        EXPECT_EQ(stepped.IsPlaceholderShown(), placeholder);
    }
    EXPECT_EQ(placed, records);
    EXPECT_GE(sideSteps, static_cast<int>(records) + 2) << "a record per placing step, then gathering and sorting";
    EXPECT_EQ(mirror.notices, 0);
    std::vector<std::unique_ptr<DeviceRow>> retired = stepped.EndStagedMerge();
    EXPECT_EQ(mirror.notices, 1) << "one notice for the whole merge";
    EXPECT_FALSE(stepped.IsStaging());
    EXPECT_FALSE(retired.empty());
    steps.Finish(std::move(retired));
    EXPECT_FALSE(steps.IsRunning());
    EXPECT_EQ(mirror.rows.size(), static_cast<std::size_t>(stepped.Count()));
    stepped.SetListener(nullptr);

    ASSERT_EQ(stepped.Count(), list->Count());
    for (int i = 0; i < list->Count(); ++i) {
        const DeviceRow& want = list->At(i);
        const DeviceRow& got = stepped.At(i);
        EXPECT_EQ(got.groupPath, want.groupPath) << "row " << i;
        EXPECT_EQ(got.texts, want.texts) << "row " << i;
        EXPECT_EQ(got.transmitterIndex, want.transmitterIndex) << "row " << i;
    }
    const DeviceRow* kept = stepped.Find(devices[3].uniqueId());  // id 4: no level now
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->texts[col::kDutyCycle], QStringLiteral("4"));
    // The fast tree sort agrees with the row order's own comparison.
    std::vector<const DeviceRow*> rows;
    for (int i = 0; i < stepped.Count(); ++i)
        rows.push_back(&stepped.At(i));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [&](const DeviceRow* a, const DeviceRow* b) { return byPower(a, b); }));
}

// A merge dropped while the maker makes its rows (the view stopped, another merge began) leaves
// nothing behind; the next merge, completed at once, waits for its own rows.
TEST_F(RowListTest, AMergeDroppedWhileItsRowsAreMadeLeavesNothingBehind)
{
    DeviceMergeSteps steps;
    std::vector<PostedDeviceRecord> dropped;
    for (std::uint64_t id = 1; id <= 500; ++id)
        dropped.push_back(PostedDeviceRecord{std::make_unique<Interferer>(interferer(id, 5)), DeviceKind::Interferer});
    steps.Start(std::move(dropped));
    ASSERT_TRUE(steps.ScreenStep(*list, std::chrono::nanoseconds::max()));
    // Dropped while the maker works on its rows or, should it be done already, before they are taken.
    ASSERT_TRUE(steps.IsRunning());
    std::vector<PostedDeviceRecord> next;
    next.push_back(PostedDeviceRecord{std::make_unique<Interferer>(interferer(900, 6)), DeviceKind::Interferer});
    steps.Start(std::move(next));
    EXPECT_FALSE(steps.IsWaitingForRows());
    steps.Complete(*list);
    steps.Finish(list->EndStagedMerge());
    EXPECT_EQ(list->RowCount(), 1u);
    const DeviceRow* kept = list->Find(interferer(900, 6).uniqueId());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->texts[col::kName], QStringLiteral("Headset"));
    EXPECT_EQ(tapped.size(), 501u) << "each record tapped as it was screened";
}

// The view steps a merge on while it does not wait for rows, and the made notice brings the next
// step. A step after the notice may end before it takes the rows (its budget spent on the heap's
// merging of freed blocks, on a slow machine); the merge must not read as waiting then, or no
// step would ever come again and every later record would pile up in the inbox.
TEST_F(RowListTest, AMergeNoLongerWaitsOnceItsRowsAreMade)
{
    DeviceMergeSteps steps;
    std::mutex lock;
    std::condition_variable told;
    bool made = false;
    steps.SetRowsMadeNotice([&] {
        const std::lock_guard<std::mutex> hold(lock);
        made = true;
        told.notify_all();
    });
    std::vector<PostedDeviceRecord> batch;
    for (std::uint64_t id = 1; id <= 3; ++id)
        batch.push_back(PostedDeviceRecord{std::make_unique<Interferer>(interferer(id, 5)), DeviceKind::Interferer});
    steps.Start(std::move(batch));
    ASSERT_TRUE(steps.ScreenStep(*list, std::chrono::nanoseconds::max()));
    {
        std::unique_lock<std::mutex> hold(lock);
        ASSERT_TRUE(told.wait_for(hold, std::chrono::seconds(30), [&] { return made; }));
    }
    EXPECT_FALSE(steps.IsWaitingForRows()) << "the rows are made: the next step takes them";
    steps.Complete(*list);
    steps.Finish(list->EndStagedMerge());
    EXPECT_EQ(list->RowCount(), 3u);
}

TEST_F(RowListTest, CollapsingRemovesTheRowsBelowUpToTheNextGroupOfItsDepth)
{
    post(interferer(1, 6));
    post(interferer(3, 6, 2));
    post(interferer(2, 5));
    // A device of several transmitters is a group of its own below its category.
    ASSERT_EQ(names().size(), 8) << names().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(list->At(0).deviceCount, 3);  // the headsets' rows
    ASSERT_TRUE(DeviceRowList::IsGroup(list->At(3)));
    EXPECT_TRUE(list->ToggleGroup(3));
    EXPECT_EQ(list->Count(), 6);
    EXPECT_EQ(list->At(4).groupPath, QStringList{"Ovens"});  // the next group of the same depth or lower
    EXPECT_TRUE(list->ToggleGroup(3));
    EXPECT_EQ(list->Count(), 8);
    EXPECT_TRUE(list->ToggleGroup(0));
    EXPECT_EQ(names(), (QStringList{"Bluetooth/", "Ovens/", "Microwave oven"}));
    // A device arriving under a collapsed group stays out of sight.
    post(interferer(4, 6));
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(list->ToggleGroup(2));  // no group
    EXPECT_TRUE(list->ToggleGroup(0));
    EXPECT_EQ(list->Count(), 9);
    EXPECT_EQ(list->At(1).groupPath, (QStringList{"Bluetooth", "Audio"}));
    EXPECT_EQ(list->At(1).deviceCount, 4);
}

TEST_F(RowListTest, ANetworksNewCategoryMovesItToAnotherGroup)
{
    Bss network = testcommon::MakeBss("Brevind-Office");
    network.category = -3;
    post(network);
    list->ApplyNetworkCategory(network.uniqueId(), -6, QStringLiteral("In-network"));
    EXPECT_EQ(names(), (QStringList{"In-network/", "Brevind-Office"}));
    EXPECT_EQ(list->Find(network.uniqueId())->record->category, -6);
}

// The export as python3's csv module reads it back, its line ends made CR LF as the view's
// export file writes them.
std::vector<QStringList> readBack(const QString& text)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("devices.csv"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8());
    file.close();
    return wintest::ExportCsvRows(path);
}

TEST_F(ListModeRowListTest, ExportQuotesWhatNeedsItAndReadsBack)
{
    Bss network = testcommon::MakeBss("Lab, \"Guest\"");
    network.category = -3;
    post(network);
    const QString text = views::DevicesExportText(*list, QStringLiteral("Devices: all"), {col::kGroup, col::kName, col::kChannels},
                                                  {QStringLiteral("Category"), QStringLiteral("Name"), QStringLiteral("Channels")});
    const std::vector<QStringList> rows = readBack(text);
    ASSERT_EQ(rows.size(), 4u) << text.toStdString();
    EXPECT_EQ(rows[0], QStringList{"Devices: all"});
    EXPECT_EQ(rows[2], (QStringList{"Category", "Name", "Channels"}));
    EXPECT_EQ(rows[3], (QStringList{"Unknown networks", list->At(0).texts[col::kName], list->At(0).texts[col::kChannels]}));
    EXPECT_TRUE(rows[3][1].contains(QStringLiteral("Lab, \"Guest\"")));
    EXPECT_TRUE(text.contains(QStringLiteral(",\"") + list->At(0).texts[col::kChannels] + QStringLiteral("\"\n")));
}

TEST_F(RowListTest, ExportWritesGroupsByDepth)
{
    post(interferer(1, 6));
    const QString text = views::DevicesExportText(*list, QStringLiteral("Devices"), {col::kName}, {QStringLiteral("Name")});
    const std::vector<QStringList> rows = readBack(text);
    ASSERT_EQ(rows.size(), 6u) << text.toStdString();
    EXPECT_EQ(rows[3], QStringList{"+ Bluetooth [1]"});
    EXPECT_EQ(rows[4], QStringList{"++ Audio [1]"});
    EXPECT_EQ(rows[5], QStringList{"Headset"});
}

}  // namespace

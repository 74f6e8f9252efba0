/*
 * Checks that the interferer and Wi-Fi requests write their state to a file and read it back
 * unchanged, and that they refuse damaged sections. A request is filled with events and saved to a
 * temporary file, the bytes are copied, cut or built by hand, and a request then restores from
 * them. An interferer section holds the history, the current records and, in newer versions, the
 * instance numbers, each led by a count. The last two arguments of restoreState are the major and
 * minor file version.
 */
#include "EventFakes.h"

#include "events/InterfererRequestImpl.h"
#include "events/Wifi802RequestImpl.h"

#include <Sarn/DiskIOTransfer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace eventstest {
namespace {

using kestor::InterfererRequestImpl;
using kestor::Wifi802RequestImpl;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The length is the current file position, so this works only straight after writing; on a file
// already rewound it would return no bytes. The flush comes before the switch from writing to
// reading.
std::vector<std::uint8_t> bytesOf(std::FILE* f) {
    std::fflush(f);
    const long end = std::ftell(f);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> saved(kestor::ServerStream& stream) {
    File f(std::tmpfile());
    stream.save(f.get());
    return bytesOf(f.get());
}

// Rewound before it is returned, because restoreState reads from the current position.
File fileWith(const std::vector<std::uint8_t>& bytes) {
    File f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    std::rewind(f.get());
    return f;
}

// Goes through the library's own transfer class, so that hand-made counts have the same byte form
// that restoreState reads.
void putU32(std::FILE* f, std::uint32_t value) {
    sarn::DiskIOTransfer t(sarn::fileWrite, f, "test");
    t.u32(value);
}

InterfererEventData interfererEvent(std::uint32_t kind, std::uint32_t id, std::int32_t time, int templateId) {
    InterfererEventData e;
    e.event = kind;
    e.deviceId = id;
    e.timestamp = time;
    e.templateId = {1, static_cast<std::uint32_t>(templateId)};
    e.floats = {-40.0f, -44.0f};
    e.ints = {1, 2};
    e.bytes = {1, 2, 3};
    return e;
}

Wifi802EventData bssEvent(std::uint32_t kind, std::uint8_t tail, std::int32_t time) {
    Wifi802EventData e;
    e.kind = kind;
    e.timestamp = time;
    e.macValid = 1;
    const std::uint8_t mac[6] = {0x00, 0x1A, 0x6B, 0xA0, 0x10, tail};
    std::memcpy(e.mac, mac, 6);
    e.channelId = 6;
    e.channelMHz = 2437;
    e.rssi = -55.0f;
    e.byteA = 4;
    std::memcpy(e.ssid, "Beta", 4);
    return e;
}

class InterfererSaveTest : public ::testing::Test {
protected:
    std::unique_ptr<InterfererRequestImpl> make() {
        return std::make_unique<InterfererRequestImpl>(links, &sarn, nullptr, ChannelMap{});
    }
    // Devices 1 and 3 get template 20, devices 2 and 4 template 10, and then device 2 goes down.
    // That leaves three current records, one in the history, and each template with two instance
    // numbers used.
    void fill(InterfererRequestImpl& request) {
        for (std::uint32_t id = 1; id <= 4; ++id) {
            InterfererEventData up = interfererEvent(InterfererEventData::EVENT_UP, id, 100 + static_cast<int>(id),
                                                     id % 2 == 0 ? 10 : 20);
            request.writeStreamMsg(&up);
        }
        InterfererEventData down = interfererEvent(InterfererEventData::EVENT_DOWN, 2, 200, 10);
        request.writeStreamMsg(&down);
    }
    FakeLinks links;
    FakeSarn sarn;
};

TEST_F(InterfererSaveTest, SaveRestoreSaveIsByteIdentical) {
    auto first = make();
    fill(*first);
    const auto bytes = saved(*first);
    auto second = make();
    File f = fileWith(bytes);
    ASSERT_TRUE(second->restoreState(f.get(), 1, 18));
    EXPECT_EQ(second->currentCount(), 3);
    EXPECT_EQ(second->totalCount(), 4);
    // Comparing the bytes of a second save covers every saved field, including those that have no
    // check of their own here.
    EXPECT_EQ(saved(*second), bytes);
    // The instance numbers came back: the next device of template 20 is its third.
    InterfererEventData up = interfererEvent(InterfererEventData::EVENT_UP, 9, 300, 20);
    second->writeStreamMsg(&up);
    Interferer found;
    ASSERT_TRUE(second->getInterferer(&found, 9));
    EXPECT_EQ(found.instanceNumber, 3);
}

TEST_F(InterfererSaveTest, HistoryCollisionKeepsTheNewerRecord) {
    File f(std::tmpfile());
    putU32(f.get(), 2);
    // Both records have instance 5 and first-seen time 100 and so fall on the same history key.
    // Only one can stay, and it must be the one last seen at 190.
    for (std::int32_t lastSeen : {150, 190}) {
        Interferer record;
        record.instanceId = 5;
        record.firstSeen = 100;
        record.lastSeen = lastSeen;
        ASSERT_TRUE(record.diskIO(sarn::fileWrite, f.get(), 1, 18));
    }
    // Closes the section with an empty list of current records and an empty list of instance
    // numbers.
    putU32(f.get(), 0);
    putU32(f.get(), 0);
    std::rewind(f.get());
    auto request = make();
    ASSERT_TRUE(request->restoreState(f.get(), 1, 18));
    EXPECT_EQ(request->totalCount(), 1);
    Interferer found;
    ASSERT_TRUE(request->getInterferer(&found, 5));
    EXPECT_EQ(found.lastSeen, 190);
}

TEST_F(InterfererSaveTest, OldVersionHasNoInstanceNumbers) {
    File f(std::tmpfile());
    putU32(f.get(), 0);
    putU32(f.get(), 1);
    Interferer record;
    record.instanceId = 5;
    record.templateId = 20;
    // Set to 4 so that a counter taken from the record would show: the next device of template 20
    // would then get 5 and not 1.
    record.instanceNumber = 4;
    record.transmitterCount = 1;
    record.active = 1;
    ASSERT_TRUE(record.diskIO(sarn::fileWrite, f.get(), 1, 5));
    const auto bytes = bytesOf(f.get());

    auto request = make();
    File at15 = fileWith(bytes);
    ASSERT_TRUE(request->restoreState(at15.get(), 1, 5));
    EXPECT_EQ(request->currentCount(), 1);
    InterfererEventData up = interfererEvent(InterfererEventData::EVENT_UP, 9, 300, 20);
    request->writeStreamMsg(&up);
    Interferer found;
    ASSERT_TRUE(request->getInterferer(&found, 9));
    EXPECT_EQ(found.instanceNumber, 1);  // counting starts afresh

    // From 1.6 on the section must hold them.
    File at16 = fileWith(bytes);
    EXPECT_FALSE(make()->restoreState(at16.get(), 1, 6));
}

TEST_F(InterfererSaveTest, BadSectionsAreRefused) {
    auto full = make();
    fill(*full);
    const auto bytes = saved(*full);

    // A cut section keeps what came before the list it cuts: a list whose count no longer
    // fits is refused whole.
    struct Cut {
        std::size_t bytes;
        int total;
    } cuts[] = {{4, 4}, {60, 1}};  // inside the instance numbers; inside the current records
    // One request serves all the attempts below, so each restore must first drop what the previous
    // one left: the total goes from 4 to 1 and then to 0.
    auto request = make();
    for (const Cut& c : cuts) {
        // Cutting 4 bytes leaves both record lists whole, so all four records stay. Cutting 60
        // reaches into the current records, and only device 2 in the history remains.
        File cut = fileWith(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(c.bytes)));
        EXPECT_FALSE(request->restoreState(cut.get(), 1, 18));
        EXPECT_EQ(request->totalCount(), c.total) << c.bytes;
    }

    // A count far beyond the section, refused before a record is made.
    File crafted(std::tmpfile());
    // Claims 16,777,215 history records with just four bytes behind it.
    putU32(crafted.get(), 0x00FFFFFF);
    putU32(crafted.get(), 0);
    std::rewind(crafted.get());
    EXPECT_FALSE(request->restoreState(crafted.get(), 1, 18));
    EXPECT_EQ(request->totalCount(), 0);

    // An empty file lacks even the first count, and a null file must be refused without being
    // read.
    File empty(std::tmpfile());
    EXPECT_FALSE(request->restoreState(empty.get(), 1, 18));
    EXPECT_FALSE(request->restoreState(nullptr, 1, 18));
}

class WifiSaveTest : public ::testing::Test {
protected:
    WifiSaveTest() { links.addWifiChannels(); }
    std::unique_ptr<Wifi802RequestImpl> make() {
        return std::make_unique<Wifi802RequestImpl>(links, &sarn, nullptr, ChannelMap{});
    }
    FakeLinks links;
    FakeSarn sarn;
};

TEST_F(WifiSaveTest, SaveRestoreSaveIsByteIdentical) {
    auto first = make();
    // MAC 2 goes up, down and up again, which makes a retired and an active record. With MAC 1 and
    // the later retired MAC 3 that gives the four expected below. The loop copies each event
    // because the list's elements are const and writeStreamMsg takes a non-const pointer.
    for (Wifi802EventData e : {bssEvent(1, 1, 100), bssEvent(1, 2, 110), bssEvent(2, 2, 120), bssEvent(1, 2, 130),
                               bssEvent(1, 3, 65536)})
        first->writeStreamMsg(&e);
    Wifi802EventData down = bssEvent(2, 3, 65540);  // retired under the active key + 1
    first->writeStreamMsg(&down);
    ASSERT_EQ(first->bssCount(), 4);
    const auto bytes = saved(*first);

    auto second = make();
    File f = fileWith(bytes);
    ASSERT_TRUE(second->restoreState(f.get(), 1, 18));
    EXPECT_EQ(saved(*second), bytes);
    // The retired records kept their keys: the MAC coming up again adds an entry.
    Wifi802EventData again = bssEvent(1, 3, 70000);
    second->writeStreamMsg(&again);
    EXPECT_EQ(second->bssCount(), 5);
}

TEST_F(WifiSaveTest, BadSectionsAreRefused) {
    auto request = make();
    File crafted(std::tmpfile());
    // A count of 2,147,483,647 with four bytes behind it must fail without leaving a record.
    putU32(crafted.get(), 0x7FFFFFFF);
    putU32(crafted.get(), 0);
    std::rewind(crafted.get());
    EXPECT_FALSE(request->restoreState(crafted.get(), 1, 18));
    EXPECT_EQ(request->bssCount(), 0);

    auto full = make();
    for (Wifi802EventData e : {bssEvent(1, 1, 100), bssEvent(1, 2, 110)})
        full->writeStreamMsg(&e);
    const auto bytes = saved(*full);
    File cut = fileWith(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3));
    EXPECT_FALSE(request->restoreState(cut.get(), 1, 18));
    // With the last 3 bytes missing neither record is kept, not even the first, which was
    // complete.
    EXPECT_EQ(request->bssCount(), 0);
    File whole = fileWith(bytes);
    // The same request takes the whole section afterwards, so a refused restore leaves it usable.
    EXPECT_TRUE(request->restoreState(whole.get(), 1, 18));
    EXPECT_EQ(request->bssCount(), 2);
}

}  // namespace
}  // namespace eventstest

// The listener fan-out, the time window of statistics points and the stream base.

#include "FakeSession.h"

#include "streams/CacheStatsWindow.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kestortest::FakeSession;
using kestortest::Seen;

// Appends its name to a shared trace, so the order of calls across listeners shows.
class NamedListener : public NotificationCallback {
public:
    NamedListener(std::vector<std::string>& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    void notify() override {
        trace_.push_back(name_);
        // The fields belong to the latest call only, so they are copied before the next one
        // overwrites them.
        last = Seen{type, code, msg, word1, word2};
    }
    Seen last{};

private:
    std::vector<std::string>& trace_;
    std::string name_;
};

TEST(ListenerListTest, NotifiesFrontToBackSkippingNullEntries) {
    std::vector<std::string> trace;
    NamedListener a(trace, "a"), b(trace, "b"), c(trace, "c");
    kestor::ListenerList list;
    kestor::notifyListeners(list, 0, 0);  // empty: nothing to call
    list.addBack(&a);
    list.addBack(nullptr);
    list.addBack(&b);
    // Added last but at the front, so c is told before a and b. The null entry between a and b is
    // passed over and does not stop the round.
    list.addFront(&c);
    kestor::notifyListeners(list, 5, 6);
    EXPECT_EQ(trace, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(a.last.type, 3);
    EXPECT_EQ(a.last.code, 0u);
    EXPECT_EQ(a.last.msg, u"data available");
    EXPECT_EQ(a.last.word1, 5u);
    EXPECT_EQ(a.last.word2, 6u);
}

TEST(ListenerListTest, ListenerAddedTwiceIsToldTwiceAndRemovedOnce) {
    std::vector<std::string> trace;
    NamedListener a(trace, "a"), b(trace, "b");
    kestor::ListenerList list;
    list.addBack(&a);
    list.addBack(&b);
    list.addFront(&a);
    kestor::notifyListeners(list, 0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b"}));
    // A single remove() takes out both entries of a, the one at the front and the one at the back.
    list.remove(&a);
    trace.clear();
    kestor::notifyListeners(list, 0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
}

TEST(ListenerListTest, DataWordCarriesA64BitPointer) {
    std::vector<std::string> trace;
    NamedListener a(trace, "a");
    kestor::ListenerList list;
    list.addBack(&a);
    Bss record;
    // Bits are set in both halves, so a word cut to 32 bits anywhere on the way would compare
    // unequal. The record's address makes the same trip through word1 and is cast back.
    const auto high = static_cast<std::uintptr_t>(0xFEDCBA9876543210ull);
    kestor::notifyListeners(list, reinterpret_cast<std::uintptr_t>(&record), high);
    EXPECT_EQ(reinterpret_cast<Bss*>(a.last.word1), &record);
    EXPECT_EQ(a.last.word2, high);
}

// The least a window needs from its points in these tests. Only t matters here; record() returns
// the same statistics whatever its argument.
struct Point {
    int t = 0;
    DeviceStats stats;
    int time() const { return t; }
    void setTime(int value) { t = value; }
    DeviceStats* record(int) { return &stats; }
};

std::vector<int> timesOf(const kestor::CacheStatsWindow<Point>& window) {
    std::vector<int> times;
    for (const Point& p : window.points())
        times.push_back(p.time());
    return times;
}

TEST(CacheStatsWindowTest, KeepsAPointExactlyTheWindowOldAndDropsOlderOnes) {
    FakeSession session;
    kestor::CacheStatsWindow<Point> window(&session, 60);
    window.trim(1000);  // empty: nothing to do
    // An empty window reports 0 as its newest time.
    EXPECT_EQ(window.newestTime(), 0);
    // The limit is 1000 - 60 = 940. The point at 940 is exactly as old as the window and stays,
    // the one at 939 goes. Passing true keeps add() from trimming by the session's clock.
    for (int t : {939, 940, 970})
        window.add(Point{t, {}}, true);
    window.trim(1000);
    EXPECT_EQ(timesOf(window), (std::vector<int>{940, 970}));
    EXPECT_EQ(window.newestTime(), 970);
}

TEST(CacheStatsWindowTest, AddTrimsToTheSessionClockUnlessAskedNotTo) {
    FakeSession session;
    session.now = 2000;
    kestor::CacheStatsWindow<Point> window(&session, 100);
    window.add(Point{1000, {}}, true);  // older than the window, kept
    window.add(Point{1500, {}}, true);
    EXPECT_EQ(timesOf(window), (std::vector<int>{1000, 1500}));
    // The limit is 2000 - 100 = 1900, so 1000 and 1500 are dropped and the new point is left
    // alone.
    window.add(Point{1950, {}});  // trims to 2000 first
    EXPECT_EQ(timesOf(window), (std::vector<int>{1950}));
    window.clear();
    EXPECT_TRUE(window.empty());
}

TEST(CacheStatsWindowTest, TrimDoesNotOverflowAtExtremeTimes) {
    FakeSession session;
    kestor::CacheStatsWindow<Point> window(&session, 10);
    window.add(Point{-2000000000, {}}, true);
    // The age is 4000000000, more than a 32-bit int holds. Computed in int it would overflow, and
    // the point could look newer than the limit.
    window.trim(2000000000);
    EXPECT_TRUE(window.empty());
}

// Overrides just the type and the key, so save() and restore() run as the base class has them.
class StatelessStream : public kestor::ServerStream {
public:
    int requestType() override { return kestor::CACHE_REQUEST_TYPE; }
    std::uint32_t streamKey() override { return 0x706; }
};

TEST(ServerStreamTest, BaseSaveAndRestoreLeaveTheFileAlone) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("abc", file);
    StatelessStream stream;
    const long before = std::ftell(file);
    stream.save(file);
    stream.restore(file, 1, 18);
    // Neither call may move the position, which is 3 after "abc". A stream without state adds no
    // bytes to a saved file and consumes none that belong to the next section.
    EXPECT_EQ(std::ftell(file), before);
    std::fclose(file);
}

}  // namespace

/*
 * Feeds the caches from memory in place of a sensor. A test fills the records of the session's
 * buffers, then a deliver function calls the callback that the cache handed over when it opened
 * the buffer, and the cache copies the records out. The callbacks start as null, so a cache must
 * have opened the buffers before anything is delivered, and the records must be in place by then.
 * Delivery runs on the calling thread. The classifiers come from the project's own description
 * file, so the tests work with its real categories.
 */
#pragma once
// Sources the caches read, filled by hand: interferer, BSS and duty-cycle buffers, and a
// session that hands them out with its monitored channels and the project's classifier set.
#include "../kestor-support/FakeSession.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorSensorRecords.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace cachestest {

// The lock guards copying and counting. Tests fill records directly without it, so they must do
// that while nothing else reads the buffer.
class FakeInterfererBuffer final : public InterfererBuffer {
public:
    // Sets a flag and keeps the records, so a later cache can open the same buffer.
    void close() override { closed = true; }
    kestor::StreamStatus status() override { return static_cast<kestor::StreamStatus>(2); }
    int size() override { return getInterfererCount(); }
    void disable() override {}
    // Copies the smaller of max and the number of records: 3 records with a max of 2 give 2.
    int cpyInterferers(Interferer* out, int max) override {
        std::lock_guard guard(mutex);
        int n = 0;
        for (; n < max && n < static_cast<int>(records.size()); ++n)
            out[n] = records[static_cast<std::size_t>(n)];
        return n;
    }
    int getInterfererCount() override {
        std::lock_guard guard(mutex);
        return static_cast<int>(records.size());
    }
    int cpyAllInterferers(Interferer* out, int max) override { return cpyInterferers(out, max); }
    int getAllInterfererCount() override { return getInterfererCount(); }
    std::mutex mutex;
    std::vector<Interferer> records;
    std::atomic<bool> closed{false};
};

class FakeBssBuffer final : public BssBuffer {
public:
    void close() override { closed = true; }
    kestor::StreamStatus status() override { return static_cast<kestor::StreamStatus>(2); }
    int size() override { return getBssCount(); }
    void disable() override {}
    int cpyBss(Bss* out, int max) override {
        std::lock_guard guard(mutex);
        int n = 0;
        for (; n < max && n < static_cast<int>(records.size()); ++n)
            out[n] = records[static_cast<std::size_t>(n)];
        return n;
    }
    int getBssCount() override {
        std::lock_guard guard(mutex);
        return static_cast<int>(records.size());
    }
    std::mutex mutex;
    std::vector<Bss> records;
    std::atomic<bool> closed{false};
};

class FakeSmcBuffer final : public SmcPlotBuffer {
public:
    void close() override { closed = true; }
    kestor::StreamStatus status() override { return static_cast<kestor::StreamStatus>(2); }
    int size() override { return 1; }
    void disable() override {}
    int cpyRange(SmcAqStats*, int) override { return 0; }
    // Hands out the one point a test has put into last; there is no history, and cpyRange returns
    // 0.
    void cpyLast(SmcAqStats* out) override { *out = last; }
    int getChannel() override { return 0; }
    std::int64_t getSpan() override { return 0; }
    int getInterval() override { return 0; }
    SmcAqStats last;
    bool closed = false;
};

// The classifier set's template type and category pairs, read from its English descriptions.
inline std::map<int, std::u16string> classifierCategories() {
    // A file that cannot be read gives an empty map, and getClassifier then finds nothing.
    std::ifstream file(std::string(PROJECT_SOURCE_DIR) + "/serverLib/Sarn/classifiers/set/description.1.en.US.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    std::map<int, std::u16string> categories;
    // Takes each type with the next category after it; [\s\S] lets the gap run over line ends,
    // which a dot would not.
    const std::regex pair(R"(<type>(\d+)</type>[\s\S]*?<category>([^<]*)</category>)");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), pair); it != std::sregex_iterator(); ++it)
    {
        const std::string name = (*it)[2].str();
        // Widens byte by byte, which is right for ASCII names. A type listed twice keeps its last
        // category.
        categories[std::stoi((*it)[1])] = std::u16string(name.begin(), name.end());
    }
    return categories;
}

inline constexpr std::int64_t MHZ = 1000000;
inline constexpr int MICROWAVE = 10;
inline constexpr int BLUETOOTH = 20;
inline constexpr int JAMMER = 50;
inline constexpr int CONTINUOUS = 71;

class CacheSession : public kestortest::FakeSession {
public:
    CacheSession() {
        for (const auto& [type, category] : classifierCategories()) {
            kestor::Classifier c;
            c.templateId = static_cast<std::uint32_t>(type);
            std::copy(category.begin(), category.end(), c.category);
            classifiers[type] = c;
        }
        // 2.4 GHz channels 1, 6 and 11 (20 MHz wide, not overlapping), id = number.
        for (int number : {1, 6, 11}) {
            // Channel 6 gives 2407 + 30 = 2437 MHz, so it spans 2427 to 2447 MHz.
            const std::int64_t centre = (2407 + 5 * number) * MHZ;
            channels.emplace_back(number, number, centre - 10 * MHZ, centre + 10 * MHZ, u"");
        }
    }
    int getMonitoredChannelCount() override { return static_cast<int>(channels.size()); }
    int cpyMonitoredChannels(Channel* out, int max) override {
        int n = 0;
        for (; n < max && n < static_cast<int>(channels.size()); ++n)
            out[n] = channels[static_cast<std::size_t>(n)];
        return n;
    }
    // The session keeps the buffer, and the cache must not delete it. A second open replaces the
    // callback.
    InterfererBuffer* openInterfererBuffer(NotificationCallback* callback) override {
        interfererCallback = callback;
        return &interferers;
    }
    BssBuffer* openBssBuffer(NotificationCallback* callback) override {
        bssCallback = callback;
        return &bss;
    }
    // The pointer leads into the map and holds until its entry is removed.
    kestor::Classifier* getClassifier(int id) override {
        auto found = classifiers.find(id);
        return found == classifiers.end() ? nullptr : &found->second;
    }
    // Fires the source's notification as its delivery thread would.
    void deliverInterferers() {
        interfererCallback->word1 = 0;
        interfererCallback->notify();
    }
    // word1 carries the record's address and word2 is 1. For an event without a BSS, a test sets
    // word1 to 0 and word2 to the event's address.
    void deliverBss(const Bss* record) {
        bssCallback->word1 = reinterpret_cast<std::uintptr_t>(record);
        bssCallback->word2 = 1;
        bssCallback->notify();
    }

    std::vector<Channel> channels;
    std::map<int, kestor::Classifier> classifiers;
    FakeInterfererBuffer interferers;
    FakeBssBuffer bss;
    NotificationCallback* interfererCallback = nullptr;
    NotificationCallback* bssCallback = nullptr;
};

inline Interferer makeInterferer(int templateId, int category, std::vector<int> channelIds, float power = -60.0f) {
    Interferer i;
    i.templateId = templateId;
    i.category = category;
    i.active = 1;
    i.channelCount = static_cast<int>(channelIds.size());
    for (std::size_t k = 0; k < channelIds.size(); ++k)
        i.channelIds[k] = static_cast<std::uint32_t>(channelIds[k]);
    i.transmitterCount = 1;
    i.transmitters[0].kind = 0;
    i.transmitters[0].power = power;
    return i;
}

inline Bss makeBss(int channel, int category, float rssi, std::vector<int> listed = {}) {
    Bss b;
    b.channelId = static_cast<std::uint32_t>(channel);
    b.category = category;
    b.rssi = rssi;
    b.active = 1;
    // Without a list the BSS occupies its own channel alone. With {1, 6} and channel 1, it also
    // reaches into channel 6.
    if (listed.empty())
        listed = {channel};
    b.channelCount = static_cast<int>(listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k)
        b.channelIds[k] = static_cast<std::uint32_t>(listed[k]);
    return b;
}

}  // namespace cachestest

#pragma once
// Stand-ins for what the event requests meet: a protocol session whose event streams count
// their closes (and may feed messages from a thread of their own, closed as the protocol
// library closes a stream: after the delivery in flight), a session view with settable
// categories and channels, and listeners that remember what they were told.

#include "events/EventSessionLinks.h"

#include <Kestor/KestorCallbacks.h>
#include <Kestor/KestorRanges.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace eventstest {

// Fills the message to deliver next; runs on the feeding thread.
using Feed = std::function<StreamMsg*(SarnStreamRequest* request, int index)>;

class FakeStream final : public SarnStream {
public:
    FakeStream(std::atomic<int>& closes, SarnStreamRequest* target, Feed feed) : closes_(closes) {
        request = target;
        if (feed)
            feeder_ = std::thread([this, feed] {
                for (int i = 0; !stop_; ++i) {
                    StreamMsg* message = feed(request, i);
                    if (request->writeStreamMsg(message))
                        message->release();
                }
            });
    }
    // As the protocol library: returns once no delivery is in flight, then frees the handle.
    bool close() override {
        stop_ = true;
        if (feeder_.joinable())
            feeder_.join();
        ++closes_;
        delete this;
        return true;
    }

private:
    std::atomic<int>& closes_;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

class FakeSarn final : public Sarn {
public:
    sarn::OpenStatus openSensor(bool*, const char16_t*, char16_t**, bool) override { return sarn::OpenStatus{}; }
    void freeArray(void*) override {}
    SarnStream* createEventStream(SarnStreamRequest* request) override {
        if (refuse)
            return nullptr;
        ++opened;
        return new FakeStream(closes, request, feed);
    }
    RadioBand** getRadioBands(bool) override { return nullptr; }
    Classifier** getClassifiers() override { return nullptr; }
    bool isTemplateLoaded(unsigned) override { return false; }
    unsigned* getTemplateList() override { return nullptr; }
    bool setAntenna(sarn::AntennaSelect) override { return false; }
    SensorStatus* getSensorStatus() override { return nullptr; }
    WifiNICs* getWifiNICs() override { return nullptr; }
    VspClient* getClients(unsigned*) override { return nullptr; }
    ChannelMap* getChannelList(unsigned) override { return nullptr; }
    bool kickClient(const char16_t*, unsigned, unsigned) override { return false; }
    bool setDebug(unsigned) override { return false; }
    bool restartSensor(unsigned) override { return false; }
    SarnVSPConfigParams* getConfigParams() override { return nullptr; }

    bool refuse = false;
    Feed feed;  // none: messages are handed in by the test
    std::atomic<int> opened{0};
    std::atomic<int> closes{0};
};

class FakeLinks final : public kestor::InterfererSessionLinks, public kestor::WifiSessionLinks {
public:
    int sessionStatus() override { return status; }
    int categoryOfTemplate(int templateId) override {
        const auto found = categories.find(templateId);
        return found != categories.end() ? found->second : -1;
    }
    std::uint32_t instanceKeyOfTemplate(int templateId) override {
        const auto found = typesToShow.find(templateId);
        return found != typesToShow.end() ? found->second : static_cast<std::uint32_t>(templateId);
    }
    int networkCategory(std::uint64_t networkId) override {
        ++networkLookups;
        const auto found = networks.find(networkId);
        return found != networks.end() ? found->second : -6;
    }
    const Channel* findChannel(int channelId) override {
        for (const Channel& channel : channels)
            if (channel.id == channelId)
                return &channel;
        return nullptr;
    }

    // Wi-Fi channels 1-11 of the 2.4 GHz band, 22 MHz wide, ids equal to their numbers.
    void addWifiChannels() {
        for (int n = 1; n <= 11; ++n) {
            const std::int64_t centreHz = (2407 + 5 * n) * 1000000LL;
            channels.emplace_back(n, n, centreHz - 11000000, centreHz + 11000000, u"");
        }
    }

    std::atomic<int> status{4};
    std::map<int, int> categories;
    std::map<int, std::uint32_t> typesToShow;
    std::map<std::uint64_t, int> networks;
    std::vector<Channel> channels;
    std::atomic<int> networkLookups{0};
};

// Remembers the first data word of every notification (a record pointer is only valid during
// notify, so the record is copied).
template <typename Record>
class Listener final : public NotificationCallback {
public:
    void notify() override {
        std::lock_guard guard(mutex);
        ++count;
        texts.emplace_back(msg);
        if (word1 != 0)
            records.push_back(*reinterpret_cast<const Record*>(word1));
        else
            nullRecords++;
        lastMessage = word2;
    }
    std::mutex mutex;
    int count = 0;
    int nullRecords = 0;
    std::uintptr_t lastMessage = 0;
    std::vector<Record> records;
    std::vector<std::u16string> texts;
};

}  // namespace eventstest

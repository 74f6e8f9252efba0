#pragma once
// The session's 802.11 event stream: a table of the access points (BSSs) heard, created,
// updated and retired from the events, each with the monitored channels it occupies and its
// network category; listeners hear of every change on the delivery thread.
//
// An active BSS is kept under makeBSSId(MAC, 0); a retired one under its uniqueId (or the
// active key + 1 when the two are equal), so a BSS coming up again gets a fresh entry. One
// recursive lock guards everything: the channel summary re-enters it through
// forEachActiveBss from its notify on the delivery thread. The active records are also indexed
// on their own, so that a reader can walk them without touching the retired ones.

#include "events/ActiveBssSource.h"
#include "events/EventSessionLinks.h"
#include "session/StreamHandle.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorDevices.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace kestor {

class StatusCallback;

class Wifi802RequestImpl final : public Wifi802Request, public ServerStream {
public:
    static constexpr int REQUEST_TYPE = 7;
    static constexpr std::uint16_t SAVE_MAJOR = 1;
    static constexpr std::uint16_t SAVE_MINOR = 18;
    // Event kinds of a BSS message.
    static constexpr std::uint32_t KIND_UP = 1;
    static constexpr std::uint32_t KIND_DOWN = 2;
    static constexpr std::uint32_t KIND_UPDATE = 3;
    static constexpr int CATEGORY_AD_HOC = -2;
    // A channel is listed when the BSS is heard on its centre above this level (dBm).
    static constexpr float CHANNEL_POWER_FLOOR = -93.0f;
    // Retired networks kept at most, as many as the interferers' history: access points that
    // come and go for weeks leave a bounded table. The longest retired goes first.
    static constexpr std::size_t RETIRED_LIMIT = 500;

    // Opens the 802.11 stream of the protocol session (none: the request stays closed).
    // channels: the map the session built for the stream. forwarder may be null.
    Wifi802RequestImpl(WifiSessionLinks& session, Sarn* protocol, StatusCallback* forwarder, ChannelMap channels);
    ~Wifi802RequestImpl() override;
    Wifi802RequestImpl(const Wifi802RequestImpl&) = delete;
    Wifi802RequestImpl& operator=(const Wifi802RequestImpl&) = delete;

    // Delivery thread.
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

    int requestType() override { return REQUEST_TYPE; }
    std::uint32_t streamKey() override { return REQUEST_TYPE; }
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;
    // restore that tells whether the whole table was read; the records read whole are kept.
    bool restoreState(std::FILE* file, std::uint16_t major, std::uint16_t minor);
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;

    int cpyBss(Bss* out, int max);
    int bssCount();  // active and retired
    // The records cpyBss would give that are not retired, in its order, read in place.
    void forEachActiveBss(const BssVisitor& visit);
    bool isClosed();
    // Takes the stream and empties the listeners; returns once no delivery is in flight.
    void closeStream();
    // Looks every network's category up again and tells the listeners of the changed ones.
    void reclassify();

    // The key a retired BSS is kept under.
    static std::uint64_t downKey(const Bss& record);
    static Bss convert(const Wifi802EventData& event);
    // The channels a new BSS occupies, from the session's channel definitions.
    static void computeChannels(Bss& record, WifiSessionLinks& session);

private:
    using Table = std::map<std::uint64_t, std::unique_ptr<Bss>>;
    using ActiveIndex = std::map<std::uint64_t, const Bss*>;

    // Stores record under key, deleting a record already there, and keeps the index in step.
    Bss* place(std::uint64_t key, std::unique_ptr<Bss> record);
    static void index(ActiveIndex& active, std::uint64_t key, const Bss& record);
    // Deletes the longest-retired records above RETIRED_LIMIT, never kept.
    void boundRetired(const Bss* kept);

    // The record the event changed or made, or null.
    Bss* updateTable(Wifi802EventData& event);
    void classify(Bss& record, Wifi802EventData& event);
    static Wifi802EventData rebuildMessage(const Bss& record, int category);

    WifiSessionLinks& session_;
    StatusCallback* forwarder_;
    ChannelMap channelMap_;
    std::recursive_mutex lock_;
    StreamHandle stream_;
    ListenerList listeners_;
    Table table_;
    ActiveIndex active_;  // the records of table_ that are not retired, by the same key
};

class BssBufferImpl final : public BssBuffer, public ActiveBssSource {
public:
    // request may be null (the session has no 802.11 stream): the buffer is closed and empty.
    BssBufferImpl(Wifi802RequestImpl* request, NotificationCallback* callback);
    ~BssBufferImpl() override;
    BssBufferImpl(const BssBufferImpl&) = delete;
    BssBufferImpl& operator=(const BssBufferImpl&) = delete;

    int cpyBss(Bss* out, int max) override;
    int getBssCount() override;
    void forEachActiveBss(const BssVisitor& visit) override;

    void close() override;
    StreamStatus status() override;
    int size() override;
    void disable() override;

private:
    std::atomic<Wifi802RequestImpl*> request_;
    NotificationCallback* callback_;
};

}  // namespace kestor

#pragma once
// The session's interferer event stream: every event becomes an Interferer record with its
// category; the current interferers are kept by instance id, the ended ones in a history of
// at most 500, and listeners hear of every change on the delivery thread.
//
// One recursive timed mutex guards everything. The stream's close and the destructor wait for
// it without limit (the close rule: the handle is taken under the mutex and closed after it is
// released), listener changes wait too (a listener left listed would be called after its
// buffer is gone); copies and counts give up after 5000 ms, an event after 5000 ms is dropped.

#include "events/EventSessionLinks.h"
#include "session/StreamHandle.h"
#include "streams/ListenerList.h"
#include "streams/ServerStream.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorDevices.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace kestor {

class StatusCallback;

class InterfererRequestImpl final : public InterfererRequest, public ServerStream {
public:
    static constexpr int REQUEST_TYPE = 6;
    static constexpr std::size_t HISTORY_LIMIT = 500;
    static constexpr std::uint16_t SAVE_MAJOR = 1;
    static constexpr std::uint16_t SAVE_MINOR = 18;

    // Opens the interferer stream of the protocol session (none: the request stays closed).
    // channels: the map the session built for the stream. forwarder may be null.
    InterfererRequestImpl(InterfererSessionLinks& session, Sarn* protocol, StatusCallback* forwarder,
                          ChannelMap channels);
    ~InterfererRequestImpl() override;
    InterfererRequestImpl(const InterfererRequestImpl&) = delete;
    InterfererRequestImpl& operator=(const InterfererRequestImpl&) = delete;

    // Delivery thread.
    bool writeStreamMsg(StreamMsg* message) override;
    void notify(const SarnNotification* notification) override;

    int requestType() override { return REQUEST_TYPE; }
    std::uint32_t streamKey() override { return REQUEST_TYPE; }
    void save(std::FILE* file) override;
    void restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) override;
    // restore that tells whether the whole state was read; what was read whole is kept.
    bool restoreState(std::FILE* file, std::uint16_t major, std::uint16_t minor);
    void addListener(NotificationCallback* listener) override;
    void removeListener(NotificationCallback* listener) override;

    int cpyInterferers(Interferer* out, int max);
    int cpyAllInterferers(Interferer* out, int max);
    bool getInterferer(Interferer* out, std::int64_t instanceId);
    bool findInterferer(Interferer* out, const Interferer& key);
    int currentCount();
    int totalCount();
    // 0 open, 1 closed or failed.
    int state();
    // Any thread but the delivery thread's writeStreamMsg; returns once no delivery is in flight.
    void closeStream();

    // The record an event makes, before the current interferers are consulted.
    static Interferer convert(const InterfererEventData& event, InterfererSessionLinks& session);
    static int categoryOf(const Interferer& record, InterfererSessionLinks& session);

private:
    using Records = std::map<std::uint64_t, std::unique_ptr<Interferer>>;
    using Lock = std::recursive_timed_mutex;

    void handleEvent(std::unique_ptr<Interferer> record, const InterfererEventData& event);
    std::uint32_t nextInstanceNumber(int templateId);
    void addToHistory(std::unique_ptr<Interferer> record);

    InterfererSessionLinks& session_;
    StatusCallback* forwarder_;
    ChannelMap channelMap_;
    Lock lock_;
    StreamHandle stream_;
    ListenerList listeners_;
    Records current_;
    Records history_;
    std::map<std::uint32_t, std::uint32_t> instanceNumbers_;
};

class InterfererBufferImpl final : public InterfererBuffer {
public:
    // request may be null (no interferer stream): the buffer is closed and empty.
    InterfererBufferImpl(InterfererRequestImpl* request, NotificationCallback* callback);
    ~InterfererBufferImpl() override;
    InterfererBufferImpl(const InterfererBufferImpl&) = delete;
    InterfererBufferImpl& operator=(const InterfererBufferImpl&) = delete;

    int cpyInterferers(Interferer* out, int max) override;
    int getInterfererCount() override;
    int cpyAllInterferers(Interferer* out, int max) override;
    int getAllInterfererCount() override;

    void close() override;
    StreamStatus status() override;
    int size() override;  // the current interferers
    void disable() override;

private:
    std::atomic<InterfererRequestImpl*> request_;
    NotificationCallback* callback_;
};

}  // namespace kestor

/*
 * Turns interferer events into records and keeps them in two maps, the current ones by instance id
 * and the ended ones by unique id. On the delivery thread writeStreamMsg checks and converts an
 * event, then handleEvent merges it with the record already held and tells the listeners, all
 * under lock_. Copies and counts take the same mutex, so they see a change whole or not at all.
 * save and restoreState carry both maps and the instance counters in one fixed order. A buffer
 * holds just a request pointer and a callback, and answers as closed and empty once disable has
 * cleared the pointer.
 */
#include "events/InterfererRequestImpl.h"

#include "events/StateReader.h"
#include "streams/StreamEnd.h"
#include "events/TimedLock.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"

#include <Sarn/DiskIOTransfer.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kestor {

namespace {

constexpr auto COPY_WAIT = std::chrono::milliseconds(5000);
constexpr int CATEGORY_NONE = -1;
constexpr int CATEGORY_ANALOG_VIDEO = -5;
constexpr int SESSION_STARTED = 3;

// Widens to 64 bits and writes 0 for an absent value, so no stale number stays behind the flag. A
// signed T is sign-extended: an 8-bit -70 is stored as 2^64 - 70 and reads as -70 again once cast
// to a signed type.
template <typename T>
void copyOptional(const OptionalValue<T>& from, std::uint64_t& to, std::uint8_t& present) {
    present = from.present;
    to = from.present != 0 ? static_cast<std::uint64_t>(from.value) : 0;
}

void copyOptional(const OptionalValue<float>& from, float& to, std::uint8_t& present) {
    present = from.present;
    to = from.present != 0 ? from.value : 0.0f;
}

std::uintptr_t word(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

InterfererRequestImpl::InterfererRequestImpl(InterfererSessionLinks& session, Sarn* protocol,
                                             StatusCallback* forwarder, ChannelMap channels)
    : session_(session), forwarder_(forwarder), channelMap_(std::move(channels)) {
    // The parameter hides the inherited pointer of the same name, hence this->. It points into
    // this object's own map, and is set before createEventStream is handed this.
    this->channels = &channelMap_;
    // Held until the handle is stored: an event that another thread delivers meanwhile waits in
    // writeStreamMsg, so handleEvent tests the handle only after open has run.
    std::lock_guard guard(lock_);
    SarnStream* stream = protocol != nullptr ? protocol->createEventStream(this) : nullptr;
    stream_.open(stream);
    if (stream == nullptr)
        kestorLog(LOG_LEVEL_ERROR, "createIntfStream failed");
}

InterfererRequestImpl::~InterfererRequestImpl() {
    {
        // Listeners go first, so an event that still arrives while the stream closes reaches none
        // of them. The guard ends before closeStream, which must not wait for a delivery while
        // this thread holds the mutex that delivery needs.
        std::lock_guard guard(lock_);
        listeners_.clear();
    }
    closeStream();
    // The maps are emptied only after the close, because until then a delivery could still add to
    // them.
    std::lock_guard guard(lock_);
    current_.clear();
    history_.clear();
    instanceNumbers_.clear();
}

// Device types 2 to 4 decide the category by themselves, whatever the template says; for the
// others the session looks the template up and gives -1 when it has none.
int InterfererRequestImpl::categoryOf(const Interferer& record, InterfererSessionLinks& session) {
    if (record.deviceType >= 2 && record.deviceType <= 4)
        return CATEGORY_ANALOG_VIDEO;
    return session.categoryOfTemplate(record.templateId);
}

Interferer InterfererRequestImpl::convert(const InterfererEventData& event, InterfererSessionLinks& session) {
    Interferer record;
    // The number of floats sets the transmitter count, while the other lists may be shorter. With
    // 3 floats and 2 ints the count is 3 and the third transmitter has its power but kind -1. The
    // loop runs over all slots, so those past the lists get defaults too.
    record.transmitterCount = static_cast<int>(std::min<std::size_t>(event.floats.size(), Interferer::MAX_TRNSMIT_CNT));
    for (std::size_t i = 0; i < Interferer::MAX_TRNSMIT_CNT; ++i) {
        Transmitter& transmitter = record.transmitters[i];
        if (i < event.ints.size()) {
            const std::int32_t kind = event.ints[i];
            // A kind outside 0 to 2 becomes 0, which keeps it apart from the -1 of a slot that had
            // no kind in the event.
            transmitter.kind = kind >= 0 && kind <= 2 ? kind : 0;
        } else {
            transmitter.kind = -1;
        }
        transmitter.power = i < event.floats.size() ? event.floats[i] : 0.0f;
        transmitter.wideValue = i < event.words.size() ? event.words[i] : 0;
        transmitter.signedWideValue = i < event.words2.size() ? static_cast<std::int32_t>(event.words2[i]) : 0;
    }
    record.instanceNumber = 0;
    record.valueB = event.valueB.value;
    copyOptional(event.valueA, record.valueA, record.hasValueA);
    record.hasValueB = event.valueB.present;
    copyOptional(event.ratio, record.ratio, record.hasRatio);
    copyOptional(event.level16, record.level16, record.hasLevel16);
    copyOptional(event.count16, record.count16, record.hasCount16);
    copyOptional(event.byteA, record.byteA, record.hasByteA);
    copyOptional(event.wordA, record.wordA, record.hasWordA);
    copyOptional(event.wordB, record.wordB, record.hasWordB);
    copyOptional(event.byteB, record.byteB, record.hasByteB);
    copyOptional(event.wordC, record.wordC, record.hasWordC);
    copyOptional(event.dbm8, record.dbm8, record.hasDbm8);
    copyOptional(event.wordD, record.wordD, record.hasWordD);

    record.addressLength = static_cast<int>(std::min<std::size_t>(event.bytes.size(), Interferer::MAX_INTF_ADDR));
    std::copy_n(event.bytes.begin(), record.addressLength, record.address);
    record.deviceType = event.extraByte >= -1 && event.extraByte <= 10 ? event.extraByte : 0;
    record.instanceId = event.deviceId;
    record.lastSeen = event.timestamp;
    record.templateId = event.templateId.present != 0 ? static_cast<int>(event.templateId.value) : -1;
    // Without a template both the template id and the category are -1 here. For an instance
    // already known, handleEvent puts the earlier template back and works the category out again.
    record.category = event.templateId.present != 0 ? categoryOf(record, session) : CATEGORY_NONE;
    if (event.hasChannels != 0) {
        const auto& entries = event.channels.entries;
        record.channelCount = static_cast<int>(std::min<std::size_t>(entries.size(), NetworkDevice::MAX_CHANNELS));
        for (int i = 0; i < record.channelCount; ++i)
            record.channelIds[i] = entries[static_cast<std::size_t>(i)].id;
    } else {
        // Marks that the event said nothing about channels, as opposed to sending a list;
        // handleEvent then keeps the channels of the record before.
        record.channelCount = NetworkDevice::NO_CHANNELS;
    }
    record.active = event.event == InterfererEventData::EVENT_DOWN ? 0 : 1;
    return record;
}

// Returns true on every path, dropped events included. The event and the converted record are
// checked and built before the mutex is taken, so a long copy by another thread delays only the
// merge.
bool InterfererRequestImpl::writeStreamMsg(StreamMsg* message) {
    const auto* event = dynamic_cast<const InterfererEventData*>(message);
    if (event == nullptr)
        return true;
    const int templateId = event->templateId.present != 0 ? static_cast<int>(event->templateId.value) : -1;
    if (event->event < InterfererEventData::EVENT_UP || event->event > InterfererEventData::EVENT_UPDATE) {
        kestorLog(LOG_LEVEL_INFO, "Received interferer with unknown event %u. instanceID: %u, templateID: %d",
                  event->event, event->deviceId, templateId);
        return true;
    }
    // Only a down event may come without transmitters, since handleEvent can then fall back on
    // those of the record it already holds.
    if (event->floats.empty() && event->event != InterfererEventData::EVENT_DOWN) {
        kestorLog(LOG_LEVEL_INFO, "Received interferer with 0 transmitters. instanceID: %d, templateID: %d, eventType: %d",
                  static_cast<int>(event->deviceId), templateId, static_cast<int>(event->event));
        return true;
    }
    auto record = std::make_unique<Interferer>(convert(*event, session_));
    logInterfererState(*record, event->event == InterfererEventData::EVENT_UPDATE);

    auto guard = lockWithin(lock_, COPY_WAIT);
    if (!guard.owns_lock()) {
        kestorLog(LOG_LEVEL_WARNING, "Interferer event dropped: mutex busy for %lld msecs",
                  static_cast<long long>(COPY_WAIT.count()));
        return true;
    }
    handleEvent(std::move(record), *event);
    return true;
}

// Runs with lock_ held by writeStreamMsg. A new instance is added, a known one is replaced by the
// new record after gaps are filled from the old one, and an ended one moves from current_ to
// history_.
void InterfererRequestImpl::handleEvent(std::unique_ptr<Interferer> record, const InterfererEventData& event) {
    // Checked under the mutex, so an event that waited while the stream was being closed changes
    // nothing. Events before session status 3 are dropped as well.
    if (stream_.isClosed() || session_.sessionStatus() < SESSION_STARTED)
        return;
    // A plain pointer, because record is moved into a map further down. Moving the unique_ptr
    // leaves the Interferer at the same address, so told stays valid for the listeners.
    Interferer* told = record.get();
    std::unique_ptr<Interferer> discardAfterNotify;
    const auto found = current_.find(record->instanceId);
    if (found == current_.end()) {
        // The end of an instance that was never current has no first-seen time or number to go
        // into the history with, so it is only logged.
        if (record->active == 0) {
            kestorLog(LOG_LEVEL_INFO, "received unmapped, inactive interferer instance %lx",
                      static_cast<unsigned long>(record->instanceId));
            return;
        }
        if (record->transmitterCount == 0) {
            kestorLog(LOG_LEVEL_INFO, "received active interferer instance %lx, with zero transmitter count",
                      static_cast<unsigned long>(record->instanceId));
            return;
        }
        record->firstSeen = record->lastSeen;
        record->instanceNumber = static_cast<int>(nextInstanceNumber(record->templateId));
        current_.emplace(record->instanceId, std::move(record));
    } else {
        // Taking the old record out leaves a null in the map for a moment. Each path below either
        // erases that entry or fills it again, and the readers, which need lock_, never meet it.
        std::unique_ptr<Interferer> old = std::move(found->second);
        record->firstSeen = old->firstSeen;
        if (event.hasChannels == 0) {
            record->channelCount = old->channelCount;
            std::copy(std::begin(old->channelIds), std::end(old->channelIds), record->channelIds);
        }
        // The category has to follow the restored template. It is worked out from the new record's
        // device type, which may differ from the old one.
        if (event.templateId.present == 0) {
            record->templateId = old->templateId;
            record->category = categoryOf(*record, session_);
        }
        // An instance keeps its number while its template stays the same. If number 2 of one
        // template is reclassified to another whose counter stands at 4, it becomes number 5
        // there, and its old number is not given out again.
        record->instanceNumber = record->templateId == old->templateId
                                     ? old->instanceNumber
                                     : static_cast<int>(nextInstanceNumber(record->templateId));
        if (record->active == 0) {
            current_.erase(found);
            // Makes room before adding: at 500 entries one is erased and the new one brings the
            // count back to 500. It is a loop because restoreState does not cap the history it
            // reads. The entry with the smallest unique id goes first.
            while (history_.size() >= HISTORY_LIMIT)
                history_.erase(history_.begin());
            if (record->transmitterCount == 0) {
                // A down event without transmitters: the last ones heard go into the history,
                // and the listeners are told of that record, so a display keeps the device's
                // name, address and transmitters as the history holds them.
                old->active = 0;
                old->lastSeen = record->lastSeen;
                told = old.get();
                addToHistory(std::move(old));
                // Nothing stores the new record in this case; it lives until the function returns,
                // after the listeners have been told of the old one.
                discardAfterNotify = std::move(record);
            } else {
                addToHistory(std::move(record));
            }
        } else {
            found->second = std::move(record);
        }
    }
    // Listeners run with lock_ held. As the mutex is recursive, they may call the copy methods
    // from inside the callback. Both pointers are good only during the call: a later event may
    // replace or erase the record, so a listener copies what it wants to keep.
    notifyListeners(listeners_, word(told), word(&event));
}

void InterfererRequestImpl::addToHistory(std::unique_ptr<Interferer> record) {
    // A record with the same first-seen time and instance replaces the older one.
    history_[record->uniqueId()] = std::move(record);
}

// Counts from 1 for each key, as a missing map entry starts at 0. Templates that share a type to
// show share a counter: the first device of one gets 1 and the first of the other gets 2. Numbers
// are not reused when a device ends.
std::uint32_t InterfererRequestImpl::nextInstanceNumber(int templateId) {
    return ++instanceNumbers_[session_.instanceKeyOfTemplate(templateId)];
}

void InterfererRequestImpl::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    // Forwarded without the request's mutex: the application's callback lock is never taken
    // under it.
    if (forwarder_ != nullptr)
        forwarder_->forward(*notification);
    // Comes after forwarding, so the application hears of the final status before the stream is
    // closed.
    if (endsStream(notification->code))
        closeStream();
}

void InterfererRequestImpl::closeStream() { closeStreamOf(lock_, stream_); }

int InterfererRequestImpl::state() {
    std::lock_guard guard(lock_);
    return stream_.isClosed() ? 1 : 0;
}

void InterfererRequestImpl::addListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.addFront(listener);
}

void InterfererRequestImpl::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.remove(listener);
}

// Copies in order of instance id and stops at max; a max of 0 or less copies nothing. A return of
// 0 can mean no interferers, a null out or a mutex that stayed busy.
int InterfererRequestImpl::cpyInterferers(Interferer* out, int max) {
    auto guard = lockWithin(lock_, COPY_WAIT);
    if (!guard.owns_lock() || out == nullptr)
        return 0;
    int copied = 0;
    for (auto it = current_.begin(); it != current_.end() && copied < max; ++it)
        out[copied++] = *it->second;
    return copied;
}

int InterfererRequestImpl::cpyAllInterferers(Interferer* out, int max) {
    auto guard = lockWithin(lock_, COPY_WAIT);
    if (!guard.owns_lock() || out == nullptr || max <= 0)
        return 0;
    // Sorts pointers rather than records, so only those that fit into out are copied. They stay
    // valid because the mutex is held to the end.
    std::vector<const Interferer*> all;
    all.reserve(history_.size() + current_.size());
    for (const auto& [key, record] : history_)
        all.push_back(record.get());
    for (const auto& [key, record] : current_)
        all.push_back(record.get());
    // The latest first-seen time comes first, so a small max drops the oldest. With equal times
    // the stable sort keeps ended interferers ahead of current ones.
    std::stable_sort(all.begin(), all.end(),
                     [](const Interferer* a, const Interferer* b) { return a->firstSeen > b->firstSeen; });
    const int copied = static_cast<int>(std::min<std::size_t>(all.size(), static_cast<std::size_t>(max)));
    for (int i = 0; i < copied; ++i)
        out[i] = *all[static_cast<std::size_t>(i)];
    return copied;
}

bool InterfererRequestImpl::getInterferer(Interferer* out, std::int64_t instanceId) {
    auto guard = lockWithin(lock_, COPY_WAIT);
    if (!guard.owns_lock() || out == nullptr)
        return false;
    // The maps are keyed by the unsigned id, so a negative argument is matched by its bit pattern:
    // -1 looks for 2^64 - 1.
    const auto id = static_cast<std::uint64_t>(instanceId);
    if (const auto found = current_.find(id); found != current_.end()) {
        *out = *found->second;
        return true;
    }
    // The history is keyed by unique id, not instance id, so it has to be searched in full. If an
    // instance ended more than once, the match with the smallest unique id is returned.
    for (const auto& [key, record] : history_) {
        if (record->instanceId == id) {
            *out = *record;
            return true;
        }
    }
    return false;
}

// Searches the current interferers only, by the record's own equality; unlike getInterferer it
// does not fall back on the history.
bool InterfererRequestImpl::findInterferer(Interferer* out, const Interferer& key) {
    auto guard = lockWithin(lock_, COPY_WAIT);
    if (!guard.owns_lock() || out == nullptr)
        return false;
    for (const auto& [id, record] : current_) {
        if (*record == key) {
            *out = *record;
            return true;
        }
    }
    return false;
}

int InterfererRequestImpl::currentCount() {
    auto guard = lockWithin(lock_, COPY_WAIT);
    return guard.owns_lock() ? static_cast<int>(current_.size()) : 0;
}

int InterfererRequestImpl::totalCount() {
    auto guard = lockWithin(lock_, COPY_WAIT);
    return guard.owns_lock() ? static_cast<int>(current_.size() + history_.size()) : 0;
}

void InterfererRequestImpl::save(std::FILE* file) {
    if (file == nullptr)
        return;
    std::lock_guard guard(lock_);
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "InterfererRequestImpl");
    // History, current, then instance numbers: restoreState reads them in this order, so a change
    // here needs the same change there. Each map is preceded by its count, and after a failure no
    // more records are written.
    for (Records* records : {&history_, &current_}) {
        auto count = static_cast<std::uint32_t>(records->size());
        t.u32(count);
        for (auto& [key, record] : *records)
            if (t.ok() && !record->diskIO(sarn::fileWrite, file, SAVE_MAJOR, SAVE_MINOR))
                t.fail();
    }
    auto count = static_cast<std::uint32_t>(instanceNumbers_.size());
    t.u32(count);
    for (const auto& [key, number] : instanceNumbers_) {
        std::uint32_t k = key;
        std::uint32_t n = number;
        t.u32(k);
        t.u32(n);
    }
}

void InterfererRequestImpl::restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    restoreState(file, major, minor);
}

// Reads into local maps and swaps them in at the end, replacing what the request held even when
// reading failed. After a failure the reader refuses all later reads, so a history cut short
// leaves the current interferers and the numbers empty.
bool InterfererRequestImpl::restoreState(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    std::lock_guard guard(lock_);
    StateReader reader(file, major, minor, "InterfererRequestImpl");
    Records history;
    Records current;
    std::map<std::uint32_t, std::uint32_t> numbers;
    const std::uint64_t recordBytes = reader.recordBytes<Interferer>();
    const auto readRecords = [&](Records& into, bool byUniqueId, const char* what) {
        std::uint32_t count = 0;
        if (!reader.count(count, recordBytes, what))
            return;
        for (std::uint32_t i = 0; i < count; ++i) {
            auto record = std::make_unique<Interferer>();
            if (!reader.record(*record, what))
                return;
            const std::uint64_t key = byUniqueId ? record->uniqueId() : record->instanceId;
            into[key] = std::move(record);  // a repeated key keeps the later record
        }
    };
    readRecords(history, true, "history interferers");
    readRecords(current, false, "current interferers");
    // States up to version 1.5 hold no instance numbers. For them the counters end up empty and
    // the next new device of each key is number 1.
    if (major > 1 || minor > 5) {
        std::uint32_t count = 0;
        if (reader.count(count, 2 * sizeof(std::uint32_t), "instance numbers")) {
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t key = 0;
                std::uint32_t number = 0;
                if (!reader.u32(key, "instance numbers") || !reader.u32(number, "instance numbers"))
                    break;
                numbers[key] = number;
            }
        }
    }
    // The locals now hold the former contents, which are freed on return.
    history_.swap(history);
    current_.swap(current);
    instanceNumbers_.swap(numbers);
    return !reader.failed();
}

// The callback is listed with the request for as long as the buffer is enabled. Without a callback
// the buffer still answers copies and counts.
InterfererBufferImpl::InterfererBufferImpl(InterfererRequestImpl* request, NotificationCallback* callback)
    : request_(request), callback_(callback) {
    if (request != nullptr && callback != nullptr)
        request->addListener(callback);
}

InterfererBufferImpl::~InterfererBufferImpl() { disable(); }

int InterfererBufferImpl::cpyInterferers(Interferer* out, int max) {
    InterfererRequestImpl* request = request_.load();
    return request != nullptr ? request->cpyInterferers(out, max) : 0;
}

// The mutex is released between this and a later copy, so the number may have changed by then; the
// count the copy returns is the one to use.
int InterfererBufferImpl::getInterfererCount() {
    InterfererRequestImpl* request = request_.load();
    return request != nullptr ? request->currentCount() : 0;
}

int InterfererBufferImpl::cpyAllInterferers(Interferer* out, int max) {
    InterfererRequestImpl* request = request_.load();
    return request != nullptr ? request->cpyAllInterferers(out, max) : 0;
}

int InterfererBufferImpl::getAllInterfererCount() {
    InterfererRequestImpl* request = request_.load();
    return request != nullptr ? request->totalCount() : 0;
}

// Deletes the buffer, so it must have been created with new and not be touched afterwards. The
// destructor calls disable again, which then finds a null request and does nothing.
void InterfererBufferImpl::close() {
    disable();
    delete this;
}

StreamStatus InterfererBufferImpl::status() {
    InterfererRequestImpl* request = request_.load();
    if (request == nullptr)
        return STREAM_NOT_OPEN;
    return request->state() == 0 ? STREAM_OPEN_NO_DATA : STREAM_NOT_OPEN;
}

int InterfererBufferImpl::size() { return getInterfererCount(); }

// The exchange lets just one caller see the pointer, so the listener is removed once however often
// this runs. removeListener waits for the request's mutex, under which listeners are called, so on
// return no other thread is still inside the callback for an event.
void InterfererBufferImpl::disable() {
    InterfererRequestImpl* request = request_.exchange(nullptr);
    if (request != nullptr && callback_ != nullptr)
        request->removeListener(callback_);
}

}  // namespace kestor

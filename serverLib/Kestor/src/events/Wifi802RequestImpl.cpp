/*
 * Turns 802.11 event messages into a table of networks and tells the listeners what each one
 * changed. A message enters through writeStreamMsg, updateTable makes, refreshes or retires the
 * record, and the listeners get pointers to both record and message while the lock is still held.
 * Records live in table_, and active_ holds bare pointers into it, so each change to one map must
 * be matched in the other. The state can be saved and restored, with the keys worked out again
 * from the records. BssBufferImpl is a client's detachable view that passes its calls on to the
 * shared request.
 */
#include "events/Wifi802RequestImpl.h"

#include "events/StateReader.h"
#include "streams/StreamEnd.h"
#include "support/KestorLog.h"
#include "support/StatusCallback.h"

#include <Kestor/KestorRanges.h>
#include <Sarn/DiskIOTransfer.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace kestor {

namespace {

// Centre frequencies of the channel plans and their channel width, MHz.
struct ChannelPlan {
    std::int64_t lowestMHz;
    std::int64_t highestMHz;
    std::int64_t widthMHz;
};
// Both ends count as inside the plan.
constexpr ChannelPlan PLAN_2_4_GHZ{2412, 2484, 22};
constexpr ChannelPlan PLAN_5_GHZ{5160, 5825, 20};
constexpr int CHANNEL_SEARCH_REACH = 3;
constexpr std::int64_t HZ_PER_MHZ = 1000000;

// Listeners receive pointers as plain integers; 0 stands for no record.
std::uintptr_t word(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

Wifi802RequestImpl::Wifi802RequestImpl(WifiSessionLinks& session, Sarn* protocol, StatusCallback* forwarder,
                                       ChannelMap channels)
    : session_(session), forwarder_(forwarder), channelMap_(std::move(channels)) {
    // The parameter hides the inherited member of the same name and has already been moved from,
    // so the member is named through this and points at our own copy.
    this->channels = &channelMap_;
    // Held while the stream opens: a message delivered on another thread at once waits here until
    // stream_ is set, instead of being dropped as arriving on a closed stream.
    std::lock_guard guard(lock_);
    stream_.open(protocol != nullptr ? protocol->createEventStream(this) : nullptr);
}

Wifi802RequestImpl::~Wifi802RequestImpl() {
    // Must come first, so that no delivery still uses the maps when they are emptied.
    closeStream();
    std::lock_guard guard(lock_);
    active_.clear();
    table_.clear();
}

// Works on the map passed in, so restoreState can build a new index before it replaces the live
// one. The erase matters when a retired record takes over a key that an active one held.
void Wifi802RequestImpl::index(ActiveIndex& active, std::uint64_t key, const Bss& record) {
    if (record.active != 0)
        active[key] = &record;
    else
        active.erase(key);
}

Bss* Wifi802RequestImpl::place(std::uint64_t key, std::unique_ptr<Bss> record) {
    Bss* placed = record.get();
    // Before the table assignment, which deletes the old record: the index then never points at a
    // freed one.
    index(active_, key, *placed);
    table_[key] = std::move(record);  // deletes the old one under the key
    return placed;
}

void Wifi802RequestImpl::boundRetired(const Bss* kept) {
    // The difference is the number of retired records: 621 in the table with 120 active makes 501,
    // so one goes.
    while (table_.size() - active_.size() > RETIRED_LIMIT) {
        // Earliest retirement first; among equal times the lowest key (the map's order).
        auto oldest = table_.end();
        for (auto it = table_.begin(); it != table_.end(); ++it) {
            const Bss& record = *it->second;
            // The record just retired is about to be handed to the listeners, so it must survive
            // even if its time is the earliest.
            if (record.active != 0 || &record == kept)
                continue;
            if (oldest == table_.end() || record.lastSeen < oldest->second->lastSeen)
                oldest = it;
        }
        // Nothing may be removed; without this return, erase would be called on end().
        if (oldest == table_.end())
            return;
        table_.erase(oldest);
    }
}

// The result always differs from the active key of the same MAC, so the next KIND_UP cannot
// overwrite the retired record.
std::uint64_t Wifi802RequestImpl::downKey(const Bss& record) {
    const std::uint64_t activeKey = NetworkDevice::makeBSSId(record.mac, 0);
    const std::uint64_t unique = record.uniqueId();
    return unique == activeKey ? activeKey + 1 : unique;
}

// Leaves the category unset and the channel list empty; updateTable fills them through
// computeChannels and classify before the record is stored.
Bss Wifi802RequestImpl::convert(const Wifi802EventData& event) {
    Bss record;
    record.channelId = event.channelId;
    record.channelMHz = event.channelMHz;
    record.macValid = event.macValid;
    std::memcpy(record.mac, event.mac, sizeof record.mac);
    record.flagA = event.flagA;
    record.flagB = event.flagB;
    // Every reader trusts the length: never more than the SSID bytes there are.
    record.ssidLength = std::min<std::uint32_t>(event.byteA, Bss::SSID_BYTES);
    std::memcpy(record.ssid, event.ssid, record.ssidLength);
    record.rssi = event.rssi;
    record.flagC = event.flagC;
    record.byteB = event.byteB;
    record.wordB = event.wordB;
    record.rateCount = std::min<std::uint32_t>(event.rateCount, Bss::RATE_BYTES);
    std::memcpy(record.rates, event.rates, sizeof record.rates);
    record.active = 1;
    record.lastSeen = event.timestamp;
    record.firstSeen = event.timestamp;
    record.channelCount = 0;
    return record;
}

void Wifi802RequestImpl::computeChannels(Bss& record, WifiSessionLinks& session) {
    const std::int64_t heardMHz = record.channelMHz;
    // Every frequency outside 2412 to 2484 MHz falls to the 5 GHz plan.
    const ChannelPlan& plan =
        heardMHz >= PLAN_2_4_GHZ.lowestMHz && heardMHz <= PLAN_2_4_GHZ.highestMHz ? PLAN_2_4_GHZ : PLAN_5_GHZ;
    // Integer arithmetic: 22 * 3 / 4 gives 16 MHz and 20 * 3 / 4 gives 15. A network heard at 2437
    // MHz thus accepts centres from 2421 to 2453, which takes in neighbours three 5 MHz steps
    // away.
    const std::int64_t tolerance = (plan.widthMHz * 3) / 4;
    record.channelCount = 0;
    for (int offset = -CHANNEL_SEARCH_REACH; offset <= CHANNEL_SEARCH_REACH; ++offset) {
        const std::int64_t id = static_cast<std::int64_t>(record.channelId) + offset;
        // For channel 1 the offsets -3 to -1 give -2 to 0 and are skipped. The upper bound keeps
        // the cast to int below from changing the value.
        if (id < 1 || id > INT32_MAX)
            continue;
        const Channel* channel = session.findChannel(static_cast<int>(id));
        if (channel == nullptr)
            continue;
        const std::int64_t centreMHz = channel->centerFrequency() / HZ_PER_MHZ;
        if (centreMHz < plan.lowestMHz || centreMHz > plan.highestMHz)
            continue;
        if (centreMHz < heardMHz - tolerance || centreMHz > heardMHz + tolerance)
            continue;
        // A channel at exactly the floor is left out.
        if (record.getPower(static_cast<int>(centreMHz)) <= CHANNEL_POWER_FLOOR)
            continue;
        // Ids are tried in ascending order, so when the list is full it is the higher ones that
        // are dropped.
        if (record.channelCount < NetworkDevice::MAX_CHANNELS)
            record.channelIds[record.channelCount++] = static_cast<std::uint32_t>(channel->channelNumber);
    }
}

void Wifi802RequestImpl::classify(Bss& record, Wifi802EventData& event) {
    if (record.flagA != 0) {
        record.category = CATEGORY_AD_HOC;
    } else if (event.stationCode == -1) {
        // A live message: stored copies of it carry the category from now on.
        record.category = session_.networkCategory(record.geigerId());
        event.stationCode = record.category;
    } else {
        // The message already carries a category, for instance from an earlier classification, and
        // it is taken without asking the session.
        record.category = event.stationCode;
    }
}

bool Wifi802RequestImpl::writeStreamMsg(StreamMsg* message) {
    auto* event = dynamic_cast<Wifi802EventData*>(message);
    if (event == nullptr)
        return true;
    std::lock_guard guard(lock_);
    if (stream_.isClosed())
        return true;
    // Without a valid MAC there is no key to file the message under; listeners get it with no
    // record.
    if (event->macValid == 0) {
        notifyListeners(listeners_, 0, word(event));
        return true;
    }
    // A down or update for a network that is not active yields null, and the listeners hear
    // nothing.
    if (Bss* record = updateTable(*event); record != nullptr)
        notifyListeners(listeners_, word(record), word(event));
    return true;
}

Bss* Wifi802RequestImpl::updateTable(Wifi802EventData& event) {
    const std::uint64_t key = NetworkDevice::makeBSSId(event.mac, 0);
    const auto found = table_.find(key);
    if (event.kind == KIND_DOWN) {
        if (found == table_.end())
            return nullptr;
        // Taken out before the erase, which would otherwise delete the record that is to be filed
        // again under its retired key.
        std::unique_ptr<Bss> old = std::move(found->second);
        table_.erase(found);
        // Needed here because place only touches the index entry of the retired key.
        active_.erase(key);
        old->lastSeen = event.timestamp;
        // Set before place, which decides by this flag whether the record is indexed.
        old->active = 0;
        classify(*old, event);
        const std::uint64_t retiredKey = downKey(*old);
        Bss* retired = place(retiredKey, std::move(old));  // replaces a retirement on the same key
        boundRetired(retired);
        return retired;
    }
    if (event.kind == KIND_UPDATE) {
        if (found == table_.end())
            return nullptr;
        // Only time, signal, byteB and category change; the channel list and firstSeen stay as the
        // up event set them.
        Bss& old = *found->second;
        old.lastSeen = event.timestamp;
        old.rssi = event.rssi;
        old.byteB = event.byteB;
        classify(old, event);
        return &old;
    }
    // Any other kind counts as up. A record already active under the key is replaced whole, so its
    // firstSeen starts anew.
    auto record = std::make_unique<Bss>(convert(event));
    computeChannels(*record, session_);
    classify(*record, event);
    return place(key, std::move(record));
}

Wifi802EventData Wifi802RequestImpl::rebuildMessage(const Bss& record, int category) {
    Wifi802EventData event;
    event.kind = record.active != 0 ? KIND_UP : KIND_DOWN;
    event.channelId = record.channelId;
    event.channelMHz = record.channelMHz;
    event.macValid = record.macValid;
    std::memcpy(event.mac, record.mac, sizeof event.mac);
    event.flagA = record.flagA;
    event.flagB = record.flagB;
    event.byteA = record.ssidLength;
    std::memcpy(event.ssid, record.ssid, sizeof event.ssid);
    event.rssi = record.rssi;
    event.flagC = record.flagC;
    event.byteB = record.byteB;
    event.wordB = record.wordB;
    event.rateCount = record.rateCount;
    std::memcpy(event.rates, record.rates, sizeof event.rates);
    event.stationCode = category;
    // An active network is reported as of now, a retired one with the time it went down.
    event.timestamp = record.active != 0 ? static_cast<std::int32_t>(std::time(nullptr)) : record.lastSeen;
    return event;
}

void Wifi802RequestImpl::reclassify() {
    std::lock_guard guard(lock_);
    // Listeners run inside this loop and the recursive lock lets them call back in, so they must
    // not cause table entries to be erased.
    for (auto& [key, record] : table_) {
        if (record->flagA != 0)
            continue;
        const int category = session_.networkCategory(record->geigerId());
        if (category == record->category)
            continue;
        record->category = category;
        Wifi802EventData rebuilt = rebuildMessage(*record, category);
        rebuilt.request = this;
        // The message lives on this stack frame: listeners may use the pointer only during the
        // call.
        notifyListeners(listeners_, word(record.get()), word(&rebuilt));
    }
}

void Wifi802RequestImpl::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    if (endsStream(notification->code)) {
        // From the stream's own delivery: close returns at once, the lock may stay held.
        std::lock_guard guard(lock_);
        // Unlike closeStream, this keeps the listeners registered.
        StreamHandle::close(stream_.take());
        return;
    }
    if (forwarder_ != nullptr)
        forwarder_->forward(*notification);
}

void Wifi802RequestImpl::closeStream() {
    SarnStream* stream = nullptr;
    {
        std::lock_guard guard(lock_);
        stream = stream_.take();
        listeners_.clear();
    }
    // Outside the lock: close waits for a delivery in flight, and that delivery may itself be
    // waiting for the lock in writeStreamMsg.
    StreamHandle::close(stream);
}

bool Wifi802RequestImpl::isClosed() {
    std::lock_guard guard(lock_);
    return stream_.isClosed();
}

void Wifi802RequestImpl::addListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    listeners_.addBack(listener);
}

void Wifi802RequestImpl::removeListener(NotificationCallback* listener) {
    std::lock_guard guard(lock_);
    // Notifications run under the same lock, so when another thread returns from here the listener
    // is no longer being called.
    listeners_.remove(listener);
}

int Wifi802RequestImpl::cpyBss(Bss* out, int max) {
    std::lock_guard guard(lock_);
    if (out == nullptr)
        return 0;
    int copied = 0;
    // Active and retired records come mixed, in key order; a max of zero or less copies nothing.
    for (auto it = table_.begin(); it != table_.end() && copied < max; ++it)
        out[copied++] = *it->second;
    return copied;
}

void Wifi802RequestImpl::forEachActiveBss(const BssVisitor& visit) {
    std::lock_guard guard(lock_);
    // The visitor runs under the lock, so a slow one holds up delivery.
    for (const auto& [key, record] : active_)
        visit(*record);
}

int Wifi802RequestImpl::bssCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(table_.size());
}

void Wifi802RequestImpl::save(std::FILE* file) {
    if (file == nullptr)
        return;
    std::lock_guard guard(lock_);
    sarn::DiskIOTransfer t(sarn::fileWrite, file, "Wifi802RequestImpl");
    auto count = static_cast<std::uint32_t>(table_.size());
    t.u32(count);
    // Keys are not written, since restoreState derives them from each record.
    for (auto& [key, record] : table_)
        if (t.ok() && !record->diskIO(sarn::fileWrite, file, SAVE_MAJOR, SAVE_MINOR))
            t.fail();
}

void Wifi802RequestImpl::restore(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    restoreState(file, major, minor);
}

bool Wifi802RequestImpl::restoreState(std::FILE* file, std::uint16_t major, std::uint16_t minor) {
    std::lock_guard guard(lock_);
    StateReader reader(file, major, minor, "Wifi802RequestImpl");
    Table table;
    ActiveIndex active;
    std::uint32_t count = 0;
    if (reader.count(count, reader.recordBytes<Bss>(), "networks")) {
        for (std::uint32_t i = 0; i < count; ++i) {
            auto record = std::make_unique<Bss>();
            if (!reader.record(*record, "networks"))
                break;
            // The same keys as updateTable uses, so that later events find the restored networks.
            const std::uint64_t key =
                record->active != 0 ? NetworkDevice::makeBSSId(record->mac, 0) : downKey(*record);
            index(active, key, *record);
            table[key] = std::move(record);  // a record already under the key is deleted
        }
    }
    // Swapped in even after a failed read, so the previous contents are always replaced. The old
    // index, declared last, is destroyed before the records it points to.
    active_.swap(active);
    table_.swap(table);
    return !reader.failed();
}

BssBufferImpl::BssBufferImpl(Wifi802RequestImpl* request, NotificationCallback* callback)
    : request_(request), callback_(callback) {
    if (request != nullptr && callback != nullptr)
        request->addListener(callback);
}

BssBufferImpl::~BssBufferImpl() { disable(); }

int BssBufferImpl::cpyBss(Bss* out, int max) {
    // Loaded once, so that the null test and the call see the same pointer even if disable runs in
    // between.
    Wifi802RequestImpl* request = request_.load();
    return request != nullptr ? request->cpyBss(out, max) : 0;
}

void BssBufferImpl::forEachActiveBss(const BssVisitor& visit) {
    if (Wifi802RequestImpl* request = request_.load(); request != nullptr)
        request->forEachActiveBss(visit);
}

int BssBufferImpl::getBssCount() {
    Wifi802RequestImpl* request = request_.load();
    return request != nullptr ? request->bssCount() : 0;
}

void BssBufferImpl::close() {
    disable();
    // The buffer must have been created with new, and the caller may not touch it afterwards.
    delete this;
}

StreamStatus BssBufferImpl::status() {
    Wifi802RequestImpl* request = request_.load();
    return request == nullptr || request->isClosed() ? STREAM_NOT_OPEN : STREAM_OPEN_NO_DATA;
}

int BssBufferImpl::size() { return getBssCount(); }

void BssBufferImpl::disable() {
    // The exchange gives the pointer to one caller only, so close followed by the destructor
    // removes the listener just once.
    Wifi802RequestImpl* request = request_.exchange(nullptr);
    if (request != nullptr && callback_ != nullptr)
        request->removeListener(callback_);
}

}  // namespace kestor

// The receive thread: keep-alive, reading and framing, signature checks, responses and the
// session-level event messages.

#include "session/SensorSarn.h"

#include "commands/SystemCommands.h"
#include "support/Text.h"
#include "wire/ByteOrder.h"
#include "wire/MessageTypes.h"
#include "wire/NameTables.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sarn::detail {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t CODE_FATAL = 0x10010000;
// fatal() compares against this code to decide whether to read its peerAddress argument, so a
// caller that passes it must pass an address too.
constexpr std::uint32_t CODE_KICKED = 0x70010000;
constexpr std::uint32_t CODE_MASTER_CHANGE = 0x70020000;
constexpr std::uint32_t CODE_TEMPLATE_CHANGE = 0x70030000;
constexpr std::uint32_t CODE_BAND_CHANGE = 0x70040000;
constexpr std::uint16_t STATUS_KICKED_OFF = 0x0F08;
// Counts consecutive failures: a wait that ends in data or a time-out resets the counter, and
// EINTR does not add to it.
constexpr unsigned MAX_WAIT_ERRORS = 64;
// A frame starts with a big-endian 16-bit length, which counts these four bytes too, and a 16-bit
// type.
constexpr std::size_t HEADER_SIZE = 4;
constexpr std::uint32_t CODE_RECEIVE_FAILURE = 0x180B0000;
// Time-outs (unanswered commands, unsigned data, a silent sensor) are checked at least this
// often, whatever the ping and poll intervals.
constexpr std::chrono::milliseconds SUPERVISION_TICK{250};

}  // namespace

// Runs until keepAlive(), supervise() or readAvailable() returns false, or until both connected_
// and inHandshake_ are clear. Those helpers have by then reported a failure through fatal() where
// one was due, so the loop just returns.
void SensorSarn::receiveLoop() {
    try {
        log(&log_, LOG_INFO, 0xF0000000, "Entering spawned RxLoop");
        const auto pingInterval = std::chrono::milliseconds(effectivePingIntervalMs(settings_, config_));
        const auto pollInterval = std::chrono::milliseconds(settings_.pollIntervalMs);
        auto now = Clock::now();
        nextPoll_ = now + pollInterval;
        nextPing_ = now + pingInterval;
        {
            // Silence is measured from the start of the thread until a first message arrives;
            // supervise() reads this field under the same lock.
            std::lock_guard<std::mutex> cs(lock_.criticalSection());
            lastHeard_ = now;
        }
        for (;;) {
            now = Clock::now();
            if (now >= nextPing_ || now >= nextPoll_) {
                if (!keepAlive(now))
                    return;
                // A poll also pushes the next ping back, since either one serves as the keep-alive
                // for this interval.
                nextPing_ = Clock::now() + pingInterval;
            }
            if (!supervise(Clock::now()))
                return;
            auto until = std::min({nextPing_, nextPoll_, Clock::now() + SUPERVISION_TICK});
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            // The cast drops fractions of a millisecond and the deadline may already have passed;
            // without this floor a zero or negative wait could be requested.
            wait = std::max(wait, std::chrono::milliseconds(1));
            auto result = platform::net::waitReadable(socket_.fd(), wait);
            if (result == platform::net::Wait::Error) {
                // Saved before locking and logging, which may overwrite errno.
                int e = errno;
                std::unique_lock<std::mutex> cs(lock_.criticalSection());
                if (!connected_ && !inHandshake_)
                    return;
                // Logs at counts 0, 8, 16 and so on, so that a persistent error does not flood the
                // log.
                if (waitErrors_ % 8 == 0)
                    log(&log_, LOG_WARNING, 0x18090000, "Select error (%d), %s", e, systemErrorText(e).c_str());
                if (e != 0 && e != EINTR && ++waitErrors_ >= MAX_WAIT_ERRORS) {
                    log(&log_, LOG_WARNING, 0x18090000, "Select error (%d), %s", e, systemErrorText(e).c_str());
                    fatal(cs, "Select Failure", CODE_FATAL);
                    return;
                }
                continue;
            }
            waitErrors_ = 0;
            if (result == platform::net::Wait::Ready && !readAvailable())
                return;
            // Another thread may have ended the session while this one waited or read, so the
            // flags are checked again under the lock.
            std::lock_guard<std::mutex> cs(lock_.criticalSection());
            if (!connected_ && !inHandshake_)
                return;
        }
    } catch (const std::exception&) {
        log(&log_, LOG_WARNING, 0x18000000, "Exception thrown in RxLoopWin32 thread");
    }
}

// Sends a poll when one is due and a ping otherwise, followed by a signature when signing is on.
// False ends the receive thread; a command that could not be sent does so only if the session is
// already down.
bool SensorSarn::keepAlive(Clock::time_point now) {
    std::unique_lock<std::mutex> cs(lock_.criticalSection());
    bool sent;
    if (now < nextPoll_) {
        sent = sendAsync(std::make_unique<SysPingCmd>());
    } else {
        sent = sendAsync(std::make_unique<SysPollCmd>());
        nextPoll_ = now + std::chrono::milliseconds(settings_.pollIntervalMs);
    }
    if (!sent && !connected_ && !inHandshake_)
        return false;
    // The lock is still held from the command above, so the signature follows it without another
    // sender under this lock slipping in between.
    if (signing_) {
        std::uint8_t sysSign[SYSSIGN_SIZE];
        signingState_.nextSysSign(sysSign);
        if (!platform::net::sendAll(socket_.fd(), sysSign, sizeof sysSign)) {
            int e = errno;
            // When both flags are clear the session has already ended, and the failed send is not
            // reported a second time.
            if (connected_ || inHandshake_) {
                log(&log_, LOG_ERROR, 0x180A0000, "Send of SYSSIGN failed (%d), %s", e, systemErrorText(e).c_str());
                fatal(cs, "Send Signature Failure", CODE_FATAL);
            }
            return false;
        }
    }
    return true;
}

bool SensorSarn::supervise(Clock::time_point now) {
    std::unique_lock<std::mutex> cs(lock_.criticalSection());
    if (!connected_ && !inHandshake_)
        return false;
    // Runs during the handshake as well, unlike the silence check further down.
    exchange_->expireUnanswered(now);
    if (unsignedLimitExceeded(cs, now))
        return false;
    if (!connected_ || inHandshake_)
        return true;  // the handshake has time-outs of its own
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastHeard_);
    const std::uint32_t allowed = effectiveSilentSensorMs(settings_, config_);
    // Silence of exactly the allowed time still passes; one millisecond more ends the session.
    if (silent.count() < static_cast<long long>(allowed))
        return true;
    // Ends like a connection the sensor closed, so the application reacts the same way.
    log(&log_, LOG_ERROR, CODE_RECEIVE_FAILURE, "Sensor silent for %lld ms (silentSensorMs %u), connection taken as lost",
        static_cast<long long>(silent.count()), allowed);
    fatal(cs, "Receive Failure", CODE_FATAL);
    return false;
}

// Checked from the timer in supervise() and again for each unsigned frame in takeFrame(), so the
// time limit holds when nothing arrives and the size limit holds in a burst. Either limit alone is
// enough, and a value equal to its limit still passes: with maxUnsignedBytes at 1000, 1000 bytes
// wait on and 1001 end the session. On true, fatal() has already run.
bool SensorSarn::unsignedLimitExceeded(std::unique_lock<std::mutex>& cs, Clock::time_point now) {
    if (!signing_ || unverified_.empty())
        return false;
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - unverifiedSince_);
    if (unverifiedBytes_ <= settings_.maxUnsignedBytes && waited.count() <= settings_.maxUnsignedMs)
        return false;
    log(&log_, LOG_ERROR, 0x180E0000, "No signature received from sensor for %zu bytes in %lld ms", unverifiedBytes_,
        static_cast<long long>(waited.count()));
    fatal(cs, "Invalid Sensor Signature", CODE_FATAL);
    return true;
}

bool SensorSarn::readAvailable() {
    // Reads without the lock, because the receive thread owns the buffer while it runs; other
    // threads are not held up by the read. The new bytes go after any partial frame left from the
    // previous read.
    long n = platform::net::receiveSome(socket_.fd(), receiveBuffer_.data() + receiveFill_,
                                        receiveBuffer_.size() - receiveFill_);
    std::unique_lock<std::mutex> cs(lock_.criticalSection());
    if (n <= 0) {
        // Zero bytes means the peer closed the connection, in which case errno says nothing about
        // it.
        int e = n == 0 ? 0 : errno;
        // Closing the session from this side can also make the read fail; then the flags are clear
        // and nothing is reported.
        if (connected_ || inHandshake_) {
            log(&log_, LOG_ERROR, 0x180B0000, "Sensor receive failure (%d), %s", e,
                n == 0 ? "connection closed by the sensor" : systemErrorText(e).c_str());
            fatal(cs, "Receive Failure", CODE_FATAL);
        }
        return false;
    }
    rxBytes_ += static_cast<std::uint64_t>(n);
    receiveFill_ += static_cast<std::size_t>(n);
    return takeWholeFrames(cs);
}

// Feeds the same framing path as readAvailable(), in slices no larger than the free room, so input
// longer than the buffer is handled too.
bool SensorSarn::receiveBytes(const std::uint8_t* bytes, std::size_t count) {
    std::unique_lock<std::mutex> cs(lock_.criticalSection());
    if (receiveThread_.joinable() || !running_)
        return false;  // the receive thread owns the buffer, or the session has ended
    while (count > 0) {
        // A partial frame left in the buffer is shorter than the buffer: there is always room.
        const std::size_t taken = std::min(count, receiveBuffer_.size() - receiveFill_);
        std::memcpy(receiveBuffer_.data() + receiveFill_, bytes, taken);
        rxBytes_ += taken;
        receiveFill_ += taken;
        bytes += taken;
        count -= taken;
        if (!takeWholeFrames(cs))
            return false;
    }
    return true;
}

// Walks the frames with an offset and compacts the buffer once at the end. With 25 bytes holding
// frames of 8 and 12, offset reaches 20 and the last 5 bytes move to the front to wait for the
// rest of their frame. False means the session or the open attempt has ended, and the buffer is
// then left as it is.
bool SensorSarn::takeWholeFrames(std::unique_lock<std::mutex>& cs) {
    std::size_t offset = 0;
    while (receiveFill_ - offset >= HEADER_SIZE) {
        const std::uint8_t* frame = receiveBuffer_.data() + offset;
        std::size_t length = wire::be16(frame);
        // A length of 0 would never advance the offset, and one of 1 to 3 would end inside the
        // header.
        if (length < HEADER_SIZE) {
            log(&log_, LOG_ERROR, 0x180B0000, "Sensor receive failure (%d), %s", 0, "message length below 4");
            fatal(cs, "Receive Failure", CODE_FATAL);
            return false;
        }
        if (receiveFill_ - offset < length)
            break;
        if (!takeFrame(cs, frame, length))
            return false;
        offset += length;
    }
    if (offset > 0) {
        // Source and destination may overlap, which memmove allows and memcpy does not.
        std::memmove(receiveBuffer_.data(), receiveBuffer_.data() + offset, receiveFill_ - offset);
        receiveFill_ -= offset;
    }
    return true;
}

// Without signing, a frame is acted on at once. With signing, frames are held in arrival order
// until a SYSSIGN message verifies, and only then go to processMessage().
bool SensorSarn::takeFrame(std::unique_lock<std::mutex>& cs, const std::uint8_t* frame, std::size_t length) {
    // Only whole messages (signed ones once verified) show the sensor alive: a peer that
    // trickles a byte now and then must still be taken as silent.
    if (!signing_) {
        lastHeard_ = Clock::now();
        return processMessage(cs, frame, length);
    }

    const std::uint16_t type = wire::be16(frame + 2);
    if (type != msg::SYSSIGN) {
        // Every held frame must go into the signature state in the order received, or the next
        // check would cover different data.
        signingState_.feedReceived(frame, length);
        // The waiting time counts from the oldest held message, so later ones must not restart it.
        if (unverified_.empty())
            unverifiedSince_ = Clock::now();
        // Copied, because takeWholeFrames() later shifts the buffer that frame points into.
        unverified_.emplace_back(frame, frame + length);
        unverifiedBytes_ += length;
        return !unsignedLimitExceeded(cs, Clock::now());
    }
    // The length is tested first, so a short frame never reaches the signature check.
    if (length < SYSSIGN_SIZE || !signingState_.checkSysSign(frame)) {
        log(&log_, LOG_ERROR, 0x180E0000, "Bad Signature received from sensor on %uth signature",
            signingState_.receiveCounter());
        fatal(cs, "Invalid Sensor Signature", CODE_FATAL);
        return false;
    }
    lastHeard_ = Clock::now();
    // Only now are the messages this signature covers acted on.
    std::vector<std::vector<std::uint8_t>> verified;
    // The held list is emptied before any message is processed, so the next batch starts from
    // nothing even if processing stops early. A signature with no held messages is valid and
    // simply leaves the loop without work.
    verified.swap(unverified_);
    unverifiedBytes_ = 0;
    for (const auto& message : verified)
        if (!processMessage(cs, message.data(), message.size()))
            return false;
    return true;
}

// Returns false once the session or open attempt has ended. Messages that are too short or of an
// unknown class are logged and dropped, and the session goes on.
bool SensorSarn::processMessage(std::unique_lock<std::mutex>& cs, const std::uint8_t* message, std::size_t length) {
    const std::uint16_t type = wire::be16(message + 2);
    // A message without room for a status is treated as having status 0.
    const std::uint16_t status = length >= 6 ? wire::be16(message + 4) : 0;
    if (type == msg::SYSTEM_FAULT) {
        // The status fills the low 16 bits of the log code: 0x0F08 gives 0x180D0F08.
        log(&log_, LOG_ERROR, 0x180D0000 + status, "Sensor Sent System Fault message, status = %s",
            statusName(status).c_str());
        if (status == STATUS_KICKED_OFF) {
            std::uint8_t kicker[4] = {};
            std::uint8_t name[64] = {};
            // The address sits at bytes 8 to 11 and the name from byte 12, at most 64 bytes. Both
            // arrays start zeroed, so a shorter message leaves the rest zero: with length 20, only
            // 8 name bytes are copied.
            if (length >= 12)
                std::memcpy(kicker, message + 8, 4);
            if (length > 12)
                std::memcpy(name, message + 12, std::min<std::size_t>(64, length - 12));
            fatal(cs, "Kicked", CODE_KICKED, kicker, name);
        } else {
            fatal(cs, "Sensor System Fault", CODE_FATAL);
        }
        return false;
    }
    switch (type & msg::CLASS_MASK) {
    case msg::CLASS_RESPONSE:
        if (length < 6) {
            log(&log_, LOG_WARNING, 0x18070000, "Dropped short %s response of %zu bytes", typeName(type).c_str(), length);
            return true;
        }
        exchange_->matchResponse(type, length, message);
        return true;
    case msg::CLASS_STREAM:
        // The result is inverted: dispatchEvent() returns true when the session has ended, whereas
        // this method returns false.
        return !dispatchEvent(cs, message, length);
    default:
        log(&log_, LOG_WARNING, 0x180D0000 + status, "Unhandled Sensor msg Type(%04x)Len(%u), status = %s", type,
            static_cast<unsigned>(length), statusName(status).c_str());
        return true;
    }
}

bool SensorSarn::dispatchEvent(std::unique_lock<std::mutex>& cs, const std::uint8_t* message, std::size_t length) {
    const std::uint16_t type = wire::be16(message + 2);
    switch (type) {
    case msg::MASTER_ID:
        return handleMasterId(cs, message, length);
    // The first list belongs to the handshake and releases the thread waiting for it. A list
    // arriving later means the bands changed under a running session, which ends it.
    case msg::BAND_LIST:
        masterBandList_.assign(message, message + length);
        if (inHandshake_) {
            bandListSeen_.set();
            log(&log_, LOG_INFO, 0xF0000000, "Got Initial MonBand List message");
            return false;
        }
        log(&log_, LOG_ERROR, CODE_BAND_CHANGE, "Got a MonBand change message");
        fatal(cs, "Got a MonBand change message", CODE_BAND_CHANGE);
        return true;
    case msg::TEMPLATE_LIST_MSG: {
        // The order of the tests matters: byte 8, the count, is read only once the length is known
        // to reach it. The list begins at the offset in bytes 4 and 5, counted from the message
        // start, and takes 4 bytes per id. Offset 12 with 3 ids therefore needs at least 24 bytes.
        if (length < 9 || length < static_cast<std::size_t>(wire::be16(message + 4)) + 4u * message[8]) {
            log(&log_, LOG_WARNING, 0x180C0000, "Dropped Corrupted %s message", typeName(type).c_str());
            return false;
        }
        std::size_t offset = wire::be16(message + 4);
        std::vector<unsigned> ids;
        for (unsigned i = 0; i < message[8]; ++i)
            ids.push_back(wire::be32(message + offset + 4 * i));
        // Done before the handshake test, so the stored ids are current in both cases.
        replaceTemplateIds(ids);
        if (inHandshake_) {
            templateListSeen_.set();
            log(&log_, LOG_INFO, 0xF0000000, "Got Initial Template List message");
            return false;
        }
        log(&log_, LOG_ERROR, CODE_TEMPLATE_CHANGE, "Got a Template change message");
        fatal(cs, "Got a Template change message", CODE_TEMPLATE_CHANGE);
        return true;
    }
    default:
        dispatchStreamMessage(message, length);
        return false;
    }
}

// Returns true when the session has ended, like dispatchEvent(). Losing the master altogether or
// being replaced as master ends it; a change between other masters, or becoming master, does not.
bool SensorSarn::handleMasterId(std::unique_lock<std::mutex>& cs, const std::uint8_t* message, std::size_t length) {
    // Bytes beyond the end of a short message read as zero.
    std::uint8_t record[12] = {};
    std::memcpy(record, message, std::min<std::size_t>(length, sizeof record));
    MasterInfo info;
    std::memcpy(info.address, record + 4, 4);
    info.port = wire::be16(record + 8);
    info.flags = record[10];
    const std::string master = ipv4Text(info.address);
    // No master is recognised by port, address and flag bit 0 all being zero.
    const bool noMaster = info.port == 0 && (info.flags & 1) == 0 &&
                          (info.address[0] | info.address[1] | info.address[2] | info.address[3]) == 0;
    if (noMaster) {
        // masterInfo_ has not been overwritten yet, so the log names the master that left.
        log(&log_, LOG_ERROR, CODE_MASTER_CHANGE, "Master (%s) disconnected", ipv4Text(masterInfo_.address).c_str());
        fatal(cs, "Master disconnected", CODE_MASTER_CHANGE);
        return true;
    }
    const bool wasMaster = isMaster_;
    masterInfo_ = info;
    const bool nowMaster = (info.flags & 1) != 0;
    // isMaster_ is left alone during the handshake; only masterInfo_ is stored and the waiting
    // thread released.
    if (inHandshake_) {
        masterSeen_.set();
        if (nowMaster)
            log(&log_, LOG_INFO, 0xF0000000, "Connected as Master");
        else
            log(&log_, LOG_INFO, 0xF0000000, "Connected as Slave, master=%s", master.c_str());
        return false;
    }
    if (wasMaster && !nowMaster) {
        log(&log_, LOG_ERROR, CODE_KICKED, "Got Kicked as Master, new master=%s", master.c_str());
        // The message carries no name for the new master, so fatal() gets 64 zero bytes, which
        // become an empty string.
        std::uint8_t noName[64] = {};
        fatal(cs, "Got Kicked as Master", CODE_KICKED, info.address, noName);
        return true;
    }
    if (!nowMaster) {
        log(&log_, LOG_INFO, CODE_MASTER_CHANGE, "Got a Master ID message, new master=%s", master.c_str());
        return false;
    }
    isMaster_ = true;
    log(&log_, LOG_INFO, 0xF0000000, "Got a Master ID message, we are the new master");
    return false;
}

// Expects the lock held and returns with it held, but outside a handshake releases it around the
// callback. Session state may change in that gap, so callers return straight after this call.
void SensorSarn::fatal(std::unique_lock<std::mutex>& cs, const char* text, std::uint32_t code,
                       const std::uint8_t* peerAddress, const std::uint8_t* peerName) {
    if (inHandshake_) {
        // A failing handshake ends the open attempt, not the session.
        log(&log_, LOG_ERROR, code, "Connection lost during handshake, %s", text);
        // Cleared before the events are set, so the woken thread finds the handshake already over.
        // All three events are set because it may be waiting on any of them.
        inHandshake_ = false;
        socket_.shutdownBoth();
        masterSeen_.set();
        bandListSeen_.set();
        templateListSeen_.set();
        exchange_->closeAll();
        return;
    }
    // Copied while the lock is held, as it is used after the lock is released.
    SarnCallback* target = callback_;
    // Closing comes before the notification, so the application hears of a session that is already
    // closed.
    close();
    // std::mutex is not recursive: a callback that took this lock on the same thread would
    // deadlock if it were still held.
    cs.unlock();
    SarnNotification record;
    record.type = sarn::NOTIFY_ERROR;
    record.code = code;
    if (code == CODE_KICKED) {
        std::string kicker = ipv4Text(peerAddress);
        copyToFixed(record.peerAddress, 16, toU16(kicker));
        if (peerName) {
            // The name is 32 little-endian 16-bit units, so bytes 41 00 become the letter A. The
            // zeros after it terminate a name that fills all 32.
            for (std::size_t i = 0; i < 32; ++i)
                record.peerName[i] = static_cast<char16_t>(wire::le16(peerName + 2 * i));
            record.peerName[32] = record.peerName[33] = 0;
        }
        log(&log_, LOG_ERROR, code, "Kicked by %s", kicker.c_str());
    } else {
        log(&log_, LOG_ERROR, code, "Fatal condition, shutdownSarn needed, %s", text);
    }
    if (target)
        target->notify(&record);
    cs.lock();
}

}  // namespace sarn::detail

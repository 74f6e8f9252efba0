/*
 * Sends sensor commands and pairs incoming responses with them through a list kept in sending
 * order. A command is transmitted first and listed afterwards; the receive thread then hands each
 * response to matchResponse, which completes the oldest listed command of that type. Asynchronous
 * commands belong to the list and are deleted when they leave it, while synchronous ones stay the
 * caller's and are woken through their done event. The list has no lock of its own, so callers
 * hold the session's critical section, which sendSync gives up just for its wait.
 */
#include "wire/CommandExchange.h"

#include "support/Log.h"
#include "wire/ByteOrder.h"
#include "wire/CommandContext.h"
#include "wire/MessageTypes.h"
#include "wire/NameTables.h"

#include <cerrno>
#include <list>

namespace sarn::detail {

namespace {

constexpr std::chrono::milliseconds DEFAULT_SYNC_TIMEOUT{30000};

// The codes for synchronous commands differ from the others in the top two bits. The low 16 bits
// are zero where a reply status is merged in.
constexpr std::uint32_t CODE_SEND_FAILED_SYNC = 0xD80A0000;
constexpr std::uint32_t CODE_SEND_FAILED = 0x180A0000;
constexpr std::uint32_t CODE_NO_REPLY_SYNC = 0xD80B0000;
constexpr std::uint32_t CODE_NO_REPLY = 0x180B0000;
constexpr std::uint32_t CODE_ERROR_REPLY_SYNC = 0xD80D0000;
constexpr std::uint32_t CODE_ERROR_REPLY = 0x180D0000;
constexpr std::uint32_t CODE_UNSOLICITED = 0x18070000;
constexpr std::uint32_t CODE_OUT_OF_RESOURCES = 0x40000000;

// A reply's status follows its length and type.
constexpr std::size_t STATUS_END = 6;
// Status of a reply too short to carry one ("Invalid Length").
constexpr std::uint16_t STATUS_SHORT_REPLY = 0x0F07;
// A MonitorBand error reply still carries the values the sensor could not grant.
constexpr std::size_t MONITOR_ERROR_FIELDS_END = 26;

// Divides by 1000 with rounding: 2412500 gives 2413. The sum is done in 64 bits because adding 500
// near the 32-bit maximum would wrap.
std::uint32_t thousands(std::uint32_t value) { return static_cast<std::uint32_t>((std::uint64_t{value} + 500) / 1000); }

}  // namespace

struct CommandExchange::Impl {
    struct Pending {
        SensorCommand* command;
        // Null for a synchronous command, which lives with the sender waiting for it; erasing the
        // entry then deletes nothing.
        std::unique_ptr<SensorCommand> owned;  // asynchronous commands only
        std::chrono::steady_clock::time_point sentAt;
    };

    Impl(CommandContext& c, SignedSend s) : context(c), send(std::move(s)) {}

    SessionLog* sessionLog() { return context.sessionLog(); }

    // Sends the command's bytes; on failure logs the send error and leaves errno unchanged.
    bool transmit(SensorCommand& command) {
        bool sent = false;
        // A message must hold at least its length and type, and the buffer must cover the stated
        // length, or send would read beyond it.
        if (command.length >= 4 && command.buffer.size() >= command.length) {
            sent = send && send(command.buffer.data(), command.length, true);
        } else {
            errno = EMSGSIZE;
        }
        if (!sent) {
            // Saved first because the logging calls below may change errno.
            const int error = errno;
            log(sessionLog(), LOG_ERROR, command.sync ? CODE_SEND_FAILED_SYNC : CODE_SEND_FAILED,
                "Send of Sensor %s Command failed, communication err, %s", typeName(command.type).c_str(),
                systemErrorText(error).c_str());
            errno = error;
        }
        return sent;
    }

    void unlink(const SensorCommand* command) {
        pending.remove_if([command](const Pending& p) { return p.command == command; });
    }

    void logErrorReply(const SensorCommand& command, std::size_t length, const std::uint8_t* message) {
        // The status fills the low half of the code: 0x2F13 for a synchronous command gives
        // 0xD80D2F13.
        const std::uint32_t code = command.status | (command.sync ? CODE_ERROR_REPLY_SYNC : CODE_ERROR_REPLY);
        const std::string name = typeName(command.type);
        const std::string status = statusName(command.status);
        if (command.type == msg::MONITOR_BAND && length >= MONITOR_ERROR_FIELDS_END) {
            log(sessionLog(), LOG_WARNING, code, "%s Error: CF=%u Span=%u Dwell=%u Pts=%u RadioUsage=%u%%, status = %s",
                name.c_str(), thousands(wire::be32(message + 12)), thousands(wire::be32(message + 16)),
                thousands(wire::be32(message + 20)), static_cast<unsigned>(wire::be16(message + 24)),
                static_cast<unsigned>(message[6]), status.c_str());
        } else {
            log(sessionLog(), LOG_WARNING, code, "%s sensor command error response, status = %s", name.c_str(),
                status.c_str());
        }
    }

    CommandContext& context;
    SignedSend send;
    std::chrono::milliseconds syncTimeout = DEFAULT_SYNC_TIMEOUT;
    std::list<Pending> pending;  // sending order
};

CommandExchange::CommandExchange(CommandContext& context, SignedSend send)
    : impl_(std::make_unique<Impl>(context, std::move(send))) {}

CommandExchange::~CommandExchange() { closeAll(); }

void CommandExchange::setSyncTimeout(std::chrono::milliseconds timeout) {
    impl_->syncTimeout = timeout < std::chrono::milliseconds::zero() ? std::chrono::milliseconds::zero() : timeout;
}

bool CommandExchange::sendAsync(std::unique_ptr<SensorCommand> command) {
    if (!command)
        return false;
    command->sync = false;
    if (!impl_->transmit(*command))
        return false;
    SensorCommand* raw = command.get();
    // Listing after the send is sound because the caller holds the critical section, so a fast
    // reply cannot be matched before the entry exists. raw is taken beforehand because command is
    // moved from here.
    impl_->pending.push_back({raw, std::move(command), std::chrono::steady_clock::now()});
    return true;
}

bool CommandExchange::sendSync(SensorCommand& command, std::unique_lock<std::mutex>& lock) {
    command.sync = true;
    command.status = STATUS_ACCEPTED;
    // Status and event are cleared before sending, so a command object used again does not see its
    // previous result.
    command.done.reset();
    if (!impl_->transmit(command)) {
        command.status = STATUS_CONNECTION_CLOSED;
        return false;
    }
    impl_->pending.push_back({&command, nullptr, std::chrono::steady_clock::now()});

    // Only the critical section is dropped: the caller's busy mark keeps other API calls out
    // while the receive thread delivers the reply.
    const bool ownedLock = lock.owns_lock();
    if (ownedLock)
        lock.unlock();
    command.done.waitFor(impl_->syncTimeout);
    if (ownedLock)
        lock.lock();

    // The reply may have come between the wait's end and the relock: done is the answer.
    if (!command.done.isSet()) {
        // The entry points at the caller's object and must go before returning. A reply that
        // arrives later finds no entry for this command and counts as unsolicited, unless another
        // command of the same type is pending.
        impl_->unlink(&command);
        command.status = STATUS_CONNECTION_CLOSED;
        log(impl_->sessionLog(), LOG_ERROR, CODE_NO_REPLY_SYNC, "No response to Sensor %s Command within %lld ms",
            typeName(command.type).c_str(), static_cast<long long>(impl_->syncTimeout.count()));
        return false;
    }
    impl_->unlink(&command);
    return command.status == STATUS_ACCEPTED;
}

void CommandExchange::matchResponse(std::uint16_t type, std::size_t length, const std::uint8_t* message) {
    if (!message || length < 4)
        return;
    // Clearing the class bits turns a response type into its command type: 0x2112 becomes 0x2012.
    const auto key = static_cast<std::uint16_t>(type & msg::KEY_MASK);
    const bool hasStatus = length >= STATUS_END;
    const std::uint16_t status = hasStatus ? wire::be16(message + 4) : STATUS_SHORT_REPLY;

    auto match = impl_->pending.begin();
    // The search starts at the oldest entry, so two pending commands of one type take their
    // replies in sending order.
    while (match != impl_->pending.end() && match->command->type != key)
        ++match;
    if (match == impl_->pending.end()) {
        // The sensor may close a stream unasked, so this goes to the session instead of the log;
        // id 0 stands for no request.
        if (key == msg::CLOSE_STREAM && hasStatus)
            impl_->context.streamsClosed(message, length, 0, false);
        else
            log(impl_->sessionLog(), LOG_WARNING, CODE_UNSOLICITED + status, "Unsolicited %s Command Response, status = %s",
                typeName(type).c_str(), statusName(status).c_str());
        return;
    }

    SensorCommand& command = *match->command;
    command.status = status;
    if (!hasStatus) {
        log(impl_->sessionLog(), LOG_WARNING, CODE_ERROR_REPLY + status, "Malformed %s Command response",
            typeName(type).c_str());
    } else if (status != STATUS_ACCEPTED) {
        impl_->logErrorReply(command, length, message);
        // Of the error statuses, just this one is also passed on as a notification; the others end
        // in the log.
        if (status == STATUS_OUT_OF_RESOURCES)
            impl_->context.notify(command.target, sarn::NOTIFY_WARNING, CODE_OUT_OF_RESOURCES);
    } else {
        command.parseResponse(impl_->context, message, length);
    }

    // A completed command leaves the list at once, so a later reply of the same type pairs
    // with the next command even before a synchronous sender has woken up.
    std::unique_ptr<SensorCommand> owned = std::move(match->owned);
    // owned keeps an asynchronous command alive past the erase, because command is still used
    // below. It is deleted on return.
    impl_->pending.erase(match);
    if (command.sync)
        command.done.set();
}

std::size_t CommandExchange::expireUnanswered(std::chrono::steady_clock::time_point now) {
    std::size_t expired = 0;
    // The whole list is walked, since synchronous entries may stand between asynchronous ones.
    for (auto p = impl_->pending.begin(); p != impl_->pending.end();) {
        // A synchronous sender times out on its own and unlinks its command.
        if (p->command->sync || now - p->sentAt < impl_->syncTimeout) {
            ++p;
            continue;
        }
        log(impl_->sessionLog(), LOG_ERROR, CODE_NO_REPLY, "No response to Sensor %s Command within %lld ms",
            typeName(p->command->type).c_str(), static_cast<long long>(impl_->syncTimeout.count()));
        p = impl_->pending.erase(p);
        ++expired;
    }
    return expired;
}

void CommandExchange::closeAll() {
    std::list<Impl::Pending> ending;
    // After the swap the pending list is already empty, so a second call, such as the
    // destructor's, does nothing. Asynchronous commands are deleted with the local list.
    ending.swap(impl_->pending);
    for (Impl::Pending& p : ending) {
        // The status is written before the event is set, so a woken sender reads the closed status
        // and returns false.
        p.command->status = STATUS_CONNECTION_CLOSED;
        if (p.command->sync)
            p.command->done.set();
    }
}

void CommandExchange::retarget(SarnCallback* gone, SarnCallback* replacement) {
    for (auto& p : impl_->pending)
        if (p.command->target == gone)
            p.command->target = replacement;
}

std::size_t CommandExchange::pendingCount() const { return impl_->pending.size(); }

}  // namespace sarn::detail

#pragma once
// Sending commands and pairing their responses: the pending list in sending order.

#include "wire/SensorCommand.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace sarn::detail {

class CommandExchange {
public:
    // Sends the bytes (followed by a signature message when the session signs and sign is set).
    // Returns false on a short send, with errno describing the failure.
    using SignedSend = std::function<bool(const std::uint8_t* bytes, std::size_t length, bool sign)>;

    CommandExchange(CommandContext& context, SignedSend send);
    ~CommandExchange();
    CommandExchange(const CommandExchange&) = delete;
    CommandExchange& operator=(const CommandExchange&) = delete;

    // How long a synchronous command waits for its reply before failing with 0xFFFF, and how
    // long an asynchronous one stays pending (see expireUnanswered).
    void setSyncTimeout(std::chrono::milliseconds timeout);

    // Caller holds the session's critical section. The command is queued until its reply
    // is handled, then deleted; a failed send deletes it at once and returns false.
    bool sendAsync(std::unique_ptr<SensorCommand> command);
    // Caller holds the critical section through lock; it is released only while waiting.
    // The command stays the caller's. true when the reply's status is 0.
    bool sendSync(SensorCommand& command, std::unique_lock<std::mutex>& lock);

    // A response (class 0x100) read by the receive thread, under the critical section.
    void matchResponse(std::uint16_t type, std::size_t length, const std::uint8_t* message);
    // Asynchronous commands sent longer ago than the time-out and still unanswered leave the
    // list with a log line, so a sensor that stops answering cannot make it grow without end.
    // Under the critical section; returns how many left.
    std::size_t expireUnanswered(std::chrono::steady_clock::time_point now);
    // The connection ended: every pending command gets 0xFFFF, waiters wake, queued
    // asynchronous commands are deleted. Under the critical section.
    void closeAll();

    // The callback is going away: pending commands that would tell it about their failure
    // tell the replacement instead. Under the critical section.
    void retarget(SarnCallback* gone, SarnCallback* replacement);

    std::size_t pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sarn::detail

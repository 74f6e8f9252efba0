#pragma once
// The forwarder every request, controller and handler of a session notifies the application
// through.

#include "support/CallbackLock.h"

#include <Kestor/KestorCallbacks.h>
#include <Sarn/SarnRequests.h>

#include <atomic>
#include <cstdint>
#include <optional>

namespace kestor {

// Protocol notification type to application type: information 0 gives 3, warning 1 gives 2,
// error 2 gives 1; anything else 0.
int notificationTypeFromSarn(int sarnType);

// The text of every forwarded protocol notification (the protocol record carries none).
inline constexpr char16_t SARN_EVENT_TEXT[] = u"Sarn event";

class StatusCallback {
public:
    StatusCallback(NotificationCallback* callback, CallbackLock& lock) : callback_(callback), lock_(lock) {}
    StatusCallback(const StatusCallback&) = delete;
    StatusCallback& operator=(const StatusCallback&) = delete;

    // Replaces the application callback (none detaches). Once it returns, no send writes into
    // the old one any more.
    void rebind(NotificationCallback* callback);
    NotificationCallback* callback() const { return callback_.load(); }

    // Writes type, code and text into the application callback and calls its notify; nothing
    // without a callback. Any thread.
    // value, when given, goes into the second data word.
    void send(int type, std::uint32_t code, const char16_t* text, std::optional<std::uintptr_t> value = {});
    // A protocol notification, mapped, with the text "Sarn event".
    void forward(const SarnNotification& notification);

private:
    std::atomic<NotificationCallback*> callback_;
    CallbackLock& lock_;
};

}  // namespace kestor

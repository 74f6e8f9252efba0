/*
 * Fills in the application's callback and calls it, all under the session's callback lock.
 * Rebinding takes that lock too, so it waits for a send on another thread, while the application
 * can still rebind from inside its own notify because the lock is recursive.
 */
#include "support/StatusCallback.h"

namespace kestor {

int notificationTypeFromSarn(int sarnType) {
    switch (sarnType) {
    case sarn::NOTIFY_INFORMATION:
        return NOTIFY_DATA;
    case sarn::NOTIFY_WARNING:
        return NOTIFY_WARNING;
    case sarn::NOTIFY_ERROR:
        return NOTIFY_ERROR;
    default:
        return NOTIFY_NONE;
    }
}

void StatusCallback::rebind(NotificationCallback* callback) {
    std::lock_guard guard(lock_);
    callback_.store(callback);
}

void StatusCallback::send(int type, std::uint32_t code, const char16_t* text, std::optional<std::uintptr_t> value) {
    std::lock_guard guard(lock_);
    NotificationCallback* callback = callback_.load();
    if (callback == nullptr)
        return;
    callback->type = type;
    callback->code = code;
    callback->setMsg(text);
    // Without a value, word2 is left as it was, so it may still hold an earlier notification's
    // data.
    if (value)
        callback->word2 = *value;
    callback->notify();
}

void StatusCallback::forward(const SarnNotification& notification) {
    send(notificationTypeFromSarn(notification.type), notification.code, SARN_EVENT_TEXT);
}

}  // namespace kestor

/*
 * Passes protocol notifications to the application's callback under the session's callback lock.
 * Rebinding takes the same lock, so it waits for a delivery running on another thread.
 */
#include "support/SarnCallbackImpl.h"

#include "support/StatusCallback.h"

#include <Kestor/Kestor.h>

namespace kestor {

SarnCallbackImpl::~SarnCallbackImpl() {
    rebind(nullptr);
}

void SarnCallbackImpl::rebind(NotificationCallback* callback) {
    std::lock_guard guard(lock_);
    callback_.store(callback);
}

void SarnCallbackImpl::notify(const SarnNotification* notification) {
    if (notification == nullptr)
        return;
    std::lock_guard guard(lock_);
    NotificationCallback* callback = callback_.load();
    if (session_ == nullptr || callback == nullptr)
        return;
    // Errors alone are held back while idle; warnings and information still reach the application.
    if (session_->getStatus() == LIB_STATUS_IDLE && notification->type == sarn::NOTIFY_ERROR)
        return;
    callback->type = notificationTypeFromSarn(notification->type);
    callback->code = notification->code;
    callback->setMsg(SARN_EVENT_TEXT);
    callback->notify();
}

}  // namespace kestor

#pragma once
// The callback a live session gives the protocol library: it hands protocol notifications to
// the application's callback, dropping protocol errors while the session is idle.

#include "support/CallbackLock.h"

#include <Kestor/KestorCallbacks.h>
#include <Sarn/SarnRequests.h>

#include <atomic>

class Kestor;

namespace kestor {

// The session's status before a sensor is open and after it was stopped.
constexpr int LIB_STATUS_IDLE = 2;

class SarnCallbackImpl : public SarnCallback {
public:
    SarnCallbackImpl(Kestor* session, NotificationCallback* callback, CallbackLock& lock)
        : callback_(callback), session_(session), lock_(lock) {}
    ~SarnCallbackImpl() override;  // detaches first
    SarnCallbackImpl(const SarnCallbackImpl&) = delete;
    SarnCallbackImpl& operator=(const SarnCallbackImpl&) = delete;

    // On the protocol library's delivery thread.
    void notify(const SarnNotification* notification) override;
    // Replaces the application callback (none detaches); once it returns, the old one is
    // never written or called again.
    void rebind(NotificationCallback* callback);

private:
    std::atomic<NotificationCallback*> callback_;
    Kestor* session_;
    CallbackLock& lock_;
};

}  // namespace kestor

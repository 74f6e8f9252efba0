#pragma once
// The sink of the channels view's summary buffer. The buffer notifies "data available" after
// every interferer or network update, on the session's delivery thread; the sink posts the view
// the notice 0x80C9 only while none is pending, so a burst of updates costs one notice. The view
// closes the buffer, which returns once no notification is in flight, before it deletes the sink.

#include <Kestor/KestorCallbacks.h>

#include <QEvent>

#include <atomic>

class QObject;

class ChannelDataNotice final : public QEvent {
public:
    static constexpr int kType = 0x80C9;
    ChannelDataNotice() : QEvent(static_cast<QEvent::Type>(kType)) {}
};

class ChannelWndCallback final : public NotificationCallback {
public:
    explicit ChannelWndCallback(QObject* view) : m_view(view) {}

    void notify() override;
    // The view took the pending notice: the next notification posts again.
    void NoticeTaken() { m_pending.store(false, std::memory_order_release); }

private:
    QObject* const m_view;
    std::atomic<bool> m_pending{false};
};

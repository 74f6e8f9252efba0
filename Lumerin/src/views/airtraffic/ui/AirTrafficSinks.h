#pragma once
// The sinks of the air-traffic view's two buffers. On the session's delivery thread they only
// post the view a data notice (0x80C8 interferers, 0x80C9 networks), at most one pending for
// both: the view re-reads the buffers when it paints, so the records are never copied here.
// A network notice counts only for a listed record (its MAC valid); one without a record (the
// 802.11 request's answer to a message without a MAC) counts for nothing. The session's
// requests notify under their lock and a sink never blocks; the view closes both buffers (a
// close returns once no delivery is in flight) before it deletes the sinks.

#include <Kestor/KestorCallbacks.h>

#include <QEvent>

#include <atomic>

class QObject;

class AirTrafficNotice final : public QEvent {
public:
    static constexpr int kInterfererData = 0x80C8;
    static constexpr int kBssData = 0x80C9;

    explicit AirTrafficNotice(int type) : QEvent(static_cast<QEvent::Type>(type)) {}
};

// The one pending notice of a view, shared by its sinks.
class AirTrafficNoticeGate {
public:
    explicit AirTrafficNoticeGate(QObject* view) : m_view(view) {}
    // Posts a notice of the type unless one is pending.
    void Post(int type);
    // The view took the notice: the next data posts again.
    void Taken() { m_pending.store(false, std::memory_order_release); }

private:
    QObject* const m_view;
    std::atomic<bool> m_pending{false};
};

class AirTrafficInterfererSink final : public NotificationCallback {
public:
    explicit AirTrafficInterfererSink(AirTrafficNoticeGate& gate) : m_gate(gate) {}
    void notify() override;

private:
    AirTrafficNoticeGate& m_gate;
};

class AirTrafficBssSink final : public NotificationCallback {
public:
    explicit AirTrafficBssSink(AirTrafficNoticeGate& gate) : m_gate(gate) {}
    void notify() override;

private:
    AirTrafficNoticeGate& m_gate;
};

#pragma once
// The sink of the finder's stream. On the session's delivery thread it only posts the view the
// notice 0x80C9: new readings (word 0; at most one pending, the view takes it before it copies)
// or the end of the stream (word 1, always). The view closes the buffer, which returns once no
// notification is in flight, before it deletes the sink, and deletes the sink before it goes.

#include <Kestor/KestorCallbacks.h>

#include <QEvent>

#include <atomic>
#include <cstdint>

class QObject;

class FinderNotice final : public QEvent {
public:
    static constexpr int kType = 0x80C9;
    static constexpr int kNewReadings = 0;
    static constexpr int kStreamEnded = 1;

    FinderNotice(int what, std::uint32_t code)
        : QEvent(static_cast<QEvent::Type>(kType)), m_what(what), m_code(code)
    {
    }
    int What() const { return m_what; }
    std::uint32_t Code() const { return m_code; }

private:
    const int m_what;
    const std::uint32_t m_code;
};

class MyDeviceFinderCallback final : public DeviceFinderCallback {
public:
    explicit MyDeviceFinderCallback(QObject* view) : m_view(view) {}

    void notify() override;
    void streamClosed() override;
    void NoticeTaken() { m_dataPending.store(false, std::memory_order_release); }

private:
    QObject* const m_view;
    std::atomic<bool> m_dataPending{false};
};

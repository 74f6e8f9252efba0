#pragma once
// The messages a graph window receives, as Qt events whose types are the message numbers:
// its buffers' sinks post the stream and notice messages from the session's threads, and its
// title bar posts the button actions, so that a button may close the window it sits on.

#include <QEvent>
#include <QtGlobal>

// g++ and clang tell a ThreadSanitizer build apart in their own ways.
#if defined(__SANITIZE_THREAD__)
#define GRAPH_EVENTS_MARK_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GRAPH_EVENTS_MARK_HANDOVER 1
#endif
#endif
#if defined(GRAPH_EVENTS_MARK_HANDOVER)
#include <sanitizer/tsan_interface.h>
#endif

namespace graphmsg {

// wParam the trace, lParam the notification's code.
inline constexpr int kPlotData = 0x8063;
inline constexpr int kPlotStopped = 0x8064;
// wParam the command (titlebar::Command), lParam 1 when Ctrl was held at the click.
inline constexpr int kTitleBarAction = 0x8080;
// A chart's device buffers have news; both words 0.
inline constexpr int kInterfererNotify = 0x80C8;
inline constexpr int kBssNotify = 0x80C9;

// Codes of a stopped stream that the window answers; any other is ignored.
inline constexpr quint32 kStoppedOutOfResources = 0x40000000;
inline constexpr quint32 kStoppedWithKindText = 0;
inline constexpr quint32 kStoppedBySensor = 1;

}  // namespace graphmsg

// Made on the posting thread, read on the receiver's. Qt's post queue hands it over with locks
// that ThreadSanitizer cannot see (Qt is not instrumented), so the event marks the hand-over
// itself in such a build.
class GraphWindowEvent : public QEvent {
public:
    GraphWindowEvent(int message, qintptr wParam, qintptr lParam)
        : QEvent(static_cast<QEvent::Type>(message)), m_wParam(wParam), m_lParam(lParam)
    {
#if defined(GRAPH_EVENTS_MARK_HANDOVER)
        __tsan_release(this);
#endif
    }

    int Message() const { return static_cast<int>(type()); }
    qintptr WParam() const
    {
        Received();
        return m_wParam;
    }
    qintptr LParam() const
    {
        Received();
        return m_lParam;
    }

private:
    void Received() const
    {
#if defined(GRAPH_EVENTS_MARK_HANDOVER)
        __tsan_acquire(const_cast<GraphWindowEvent*>(this));
#endif
    }

    qintptr m_wParam;
    qintptr m_lParam;
};

#pragma once
// Receives the session events on the GUI thread and hands them to the main window. Made at
// start-up after the QApplication and before any session; every sink posts to it.
//
// An event of a session that is no longer current is dropped: a late error of a replaced
// session must not end its successor. While a state-machine operation runs (it may let
// events run in its middle), events wait and follow in order once it ends.

#include "session/SessionMessages.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <deque>

class SessionMessagePort;

class SessionEventDispatcher final : public QObject {
    Q_OBJECT

public:
    explicit SessionEventDispatcher(QObject* parent = nullptr);
    ~SessionEventDispatcher() override;
    SessionEventDispatcher(const SessionEventDispatcher&) = delete;
    SessionEventDispatcher& operator=(const SessionEventDispatcher&) = delete;

    // The dispatcher the sinks post to, or null; GUI thread.
    static SessionEventDispatcher* Current();
    // From any thread: posts the message to the current dispatcher; dropped when there is none.
    static void Post(std::uint32_t sessionNumber, const SessionMessage& message);

    // The main window and its handlers; events go to the port only while window exists.
    void SetMainWindow(QObject* window, SessionMessagePort* port);

    // Delivers the events of that message number posted so far, now, as the event loop would:
    // for a caller that must know what a call it made has posted. GUI thread.
    void DeliverPosted(int message);

    // Operations hold the events while they run; nested holds count.
    void Hold();
    void Release();
    bool IsHolding() const { return m_holds > 0; }

protected:
    bool event(QEvent* event) override;

private:
    struct Waiting {
        std::uint32_t sessionNumber;
        SessionMessage message;
    };

    void Arrive(const Waiting& waiting);
    void Flush();
    void Deliver(const Waiting& waiting);

    QPointer<QObject> m_window;
    SessionMessagePort* m_port = nullptr;
    int m_holds = 0;
    bool m_flushPosted = false;
    std::deque<Waiting> m_waiting;
};

// Holds the current dispatcher's events for a scope; nothing when there is no dispatcher.
class SessionEventHold {
public:
    SessionEventHold();
    ~SessionEventHold();
    SessionEventHold(const SessionEventHold&) = delete;
    SessionEventHold& operator=(const SessionEventHold&) = delete;

private:
    QPointer<SessionEventDispatcher> m_dispatcher;
};

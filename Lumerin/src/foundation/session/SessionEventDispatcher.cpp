#include "session/SessionEventDispatcher.h"

#include "session/BKestorPtr.h"
#include "session/SessionEvent.h"
#include "session/SessionMessagePort.h"

#include <QCoreApplication>

#include <mutex>

namespace {

// The post target. The lock keeps a dispatcher from going away between a library thread
// finding it and posting to it.
struct PostTarget {
    std::mutex lock;
    SessionEventDispatcher* dispatcher = nullptr;
};

PostTarget& Target()
{
    // Never destroyed: library threads may post while the process exits.
    static PostTarget* const target = new PostTarget;
    return *target;
}

}  // namespace

SessionEventDispatcher::SessionEventDispatcher(QObject* parent) : QObject(parent)
{
    PostTarget& target = Target();
    const std::lock_guard<std::mutex> guard(target.lock);
    target.dispatcher = this;
}

SessionEventDispatcher::~SessionEventDispatcher()
{
    PostTarget& target = Target();
    const std::lock_guard<std::mutex> guard(target.lock);
    if (target.dispatcher == this)
        target.dispatcher = nullptr;
}

SessionEventDispatcher* SessionEventDispatcher::Current()
{
    PostTarget& target = Target();
    const std::lock_guard<std::mutex> guard(target.lock);
    return target.dispatcher;
}

void SessionEventDispatcher::Post(std::uint32_t sessionNumber, const SessionMessage& message)
{
    PostTarget& target = Target();
    const std::lock_guard<std::mutex> guard(target.lock);
    if (target.dispatcher)
        QCoreApplication::postEvent(target.dispatcher, new SessionEvent(sessionNumber, message));
}

void SessionEventDispatcher::SetMainWindow(QObject* window, SessionMessagePort* port)
{
    m_window = window;
    m_port = port;
}

void SessionEventDispatcher::DeliverPosted(int message)
{
    // A session event's type is its message number.
    QCoreApplication::sendPostedEvents(this, message);
}

void SessionEventDispatcher::Hold()
{
    ++m_holds;
}

void SessionEventDispatcher::Release()
{
    if (m_holds == 0)
        return;
    --m_holds;
    // Delivered from the event loop, after the operation has returned to its caller.
    if (m_holds == 0 && !m_waiting.empty() && !m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &SessionEventDispatcher::Flush, Qt::QueuedConnection);
    }
}

bool SessionEventDispatcher::event(QEvent* event)
{
    {
        // Qt's queue locks are invisible to thread checkers; this pairs with the poster's lock,
        // so a posted event's fields are seen as written before they are read.
        PostTarget& target = Target();
        const std::lock_guard<std::mutex> guard(target.lock);
    }
    if (!SessionEvent::IsSessionEventType(event->type()))
        return QObject::event(event);
    const auto& sessionEvent = static_cast<const SessionEvent&>(*event);
    Arrive({sessionEvent.SessionNumber(), {sessionEvent.Message(), sessionEvent.WParam(), sessionEvent.LParam()}});
    return true;
}

void SessionEventDispatcher::Arrive(const Waiting& waiting)
{
    if (waiting.sessionNumber != BKestorPtr::CurrentSessionNumber())
        return;
    // Behind events already waiting, so the order stays the order of posting.
    if (m_holds > 0 || !m_waiting.empty()) {
        m_waiting.push_back(waiting);
        return;
    }
    Deliver(waiting);
}

void SessionEventDispatcher::Flush()
{
    m_flushPosted = false;
    // A handler may start an operation: the rest then waits for its end.
    while (m_holds == 0 && !m_waiting.empty()) {
        const Waiting waiting = m_waiting.front();
        m_waiting.pop_front();
        if (waiting.sessionNumber == BKestorPtr::CurrentSessionNumber())
            Deliver(waiting);
    }
}

void SessionEventDispatcher::Deliver(const Waiting& waiting)
{
    if (m_window.isNull() || !m_port)
        return;
    using namespace session_messages;
    switch (waiting.message.number) {
    case kSessionError:
        m_port->OnSessionError(static_cast<std::uint32_t>(waiting.message.lParam));
        break;
    case kExternalAntennaDisconnected:
        m_port->OnExternalAntennaDisconnected();
        break;
    case kClassifierLoadFailed:
        m_port->OnClassifierLoadFailed();
        break;
    case kPlaybackPulse:
        m_port->OnPlaybackPulse();
        break;
    case kRecordStopCriteriaMet:
        m_port->OnRecordStopCriteriaMet();
        break;
    case kWifiAdapterChanged:
        m_port->OnWifiAdapterChanged();
        break;
    case kRecordWriteFailed:
        m_port->OnRecordWriteFailed(static_cast<int>(waiting.message.lParam));
        break;
    default:
        break;
    }
}

SessionEventHold::SessionEventHold() : m_dispatcher(SessionEventDispatcher::Current())
{
    if (m_dispatcher)
        m_dispatcher->Hold();
}

SessionEventHold::~SessionEventHold()
{
    if (m_dispatcher)
        m_dispatcher->Release();
}

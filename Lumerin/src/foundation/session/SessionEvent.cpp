/*
 * Wraps a session message in a Qt event by casting its number to the event type; the compile-time
 * check keeps those numbers clear of Qt's own types.
 */
#include "session/SessionEvent.h"

static_assert(session_messages::kFirst > QEvent::User && session_messages::kLast < QEvent::MaxUser,
              "session messages must lie in QEvent's user range");

SessionEvent::SessionEvent(std::uint32_t sessionNumber, const SessionMessage& message)
    : QEvent(static_cast<QEvent::Type>(message.number)), m_sessionNumber(sessionNumber),
      m_wParam(message.wParam), m_lParam(message.lParam)
{
}

bool SessionEvent::IsSessionEventType(QEvent::Type type)
{
    return type >= session_messages::kFirst && type <= session_messages::kLast;
}

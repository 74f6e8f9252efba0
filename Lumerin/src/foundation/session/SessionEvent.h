#pragma once
// A session message on its way to the main window: posted by a session's sink on the
// library's thread, handled on the GUI thread. Its event type is the message number, which
// lies in QEvent's user range.

#include "session/SessionMessages.h"

#include <QEvent>

#include <cstdint>

class SessionEvent final : public QEvent {
public:
    SessionEvent(std::uint32_t sessionNumber, const SessionMessage& message);

    static bool IsSessionEventType(QEvent::Type type);

    int Message() const { return static_cast<int>(type()); }
    std::uintptr_t WParam() const { return m_wParam; }
    std::uintptr_t LParam() const { return m_lParam; }
    // The holder's number of the session whose sink posted it.
    std::uint32_t SessionNumber() const { return m_sessionNumber; }

private:
    std::uint32_t m_sessionNumber;
    std::uintptr_t m_wParam;
    std::uintptr_t m_lParam;
};

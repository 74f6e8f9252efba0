#pragma once
// The console's single session. BKestorPtr is a stateless handle: any code makes one on the
// stack and reaches the current session through it; only the sensor state machine opens,
// replaces and closes the session. Opening, replacing and closing run on the GUI thread, and
// only while the SNMP worker (the one other user of the pointer) is stopped.

#include <Kestor/Kestor.h>

#include <QString>
#include <QStringList>

#include <cstdint>

class SessionLibrary;

class BKestorPtr {
public:
    // A session's notification sink. Every session the holder opens gets one of its own,
    // stamped with the session's number, and keeps it until the program ends, so the
    // library can never notify a freed sink.
    class Callback final : public NotificationCallback {
    public:
        explicit Callback(std::uint32_t sessionNumber) : m_sessionNumber(sessionNumber) {}

        // On a library thread: posts the message for the notification and returns at once.
        void notify() override;
        std::uint32_t SessionNumber() const { return m_sessionNumber; }

    private:
        const std::uint32_t m_sessionNumber;
    };

    Kestor* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Kestor* Get() const;

    // 1 when a session is already open (kept as it is); else 0 when the library gave a
    // session, -1 when it gave none. An empty path opens the live session.
    int OpenSession(const QString& playbackFile = QString());
    // Shuts the current session down, if any.
    void CloseSession();
    // Replaces the live session by an instant replay: 0, or -1 with the previous session kept.
    int EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles);
    // The session's current time, or the system time without a session.
    kestor::time32 GetSessionTime() const;
    // The real-time FFT plots open high-definition streams: the local setting UseHdRtfft is on
    // and the session's sensor sends them.
    bool IsHdRtfftInUse() const;

    // The number of the current session's sink; 0 while none is open.
    static std::uint32_t CurrentSessionNumber();
    // Installs the entry points (borrowed) and returns the previous ones. Without any, no
    // session opens.
    static SessionLibrary* InstallLibrary(SessionLibrary* library);
    // See SessionLibrary::LastInitCompletedRecording; false without a library.
    static bool LastOpenCompletedRecording();
    // See SessionLibrary::LastInitMissingKinds; empty without a library.
    static QStringList LastOpenMissingKinds();
};

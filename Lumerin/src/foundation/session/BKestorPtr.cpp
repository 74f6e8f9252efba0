#include "session/BKestorPtr.h"

#include "session/SessionEventDispatcher.h"
#include "session/SessionLibrary.h"
#include "session/SessionMessages.h"
#include "settings/BLocalSettings.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Pointer and number are atomic for the SNMP worker's reads; their order against the changes
// comes from the state machine stopping that worker first.
struct HolderState {
    std::atomic<Kestor*> session{nullptr};
    std::atomic<std::uint32_t> sessionNumber{0};
    std::uint32_t lastNumber = 0;  // GUI thread only
    SessionLibrary* library = nullptr;
    std::deque<std::unique_ptr<BKestorPtr::Callback>> sinks;  // GUI thread only
};

HolderState& State()
{
    // Never destroyed: a library thread may still hold a sink while the process exits.
    static HolderState* const state = new HolderState;
    return *state;
}

BKestorPtr::Callback* NewSink()
{
    HolderState& state = State();
    state.sinks.push_back(std::make_unique<BKestorPtr::Callback>(++state.lastNumber));
    return state.sinks.back().get();
}

void MakeCurrent(Kestor* session, std::uint32_t number)
{
    HolderState& state = State();
    state.sessionNumber.store(number);
    state.session.store(session);
}

}  // namespace

void BKestorPtr::Callback::notify()
{
    // The library fills the record and calls notify under one lock, so type and code are whole.
    if (const std::optional<SessionMessage> message = SessionMessageFor(type, code, word2))
        SessionEventDispatcher::Post(m_sessionNumber, *message);
}

Kestor* BKestorPtr::Get() const
{
    return State().session.load();
}

int BKestorPtr::OpenSession(const QString& playbackFile)
{
    HolderState& state = State();
    if (state.session.load())
        return 1;
    if (!state.library)
        return -1;
    Callback* sink = NewSink();
    Kestor* session = state.library->Init(sink, playbackFile.toStdU16String());
    if (!session)
        return -1;
    MakeCurrent(session, sink->SessionNumber());
    return 0;
}

void BKestorPtr::CloseSession()
{
    HolderState& state = State();
    Kestor* session = state.session.load();
    if (!session)
        return;
    // Cleared first, so events the session posts while it shuts down are already stale.
    MakeCurrent(nullptr, 0);
    if (state.library)
        state.library->Shutdown(session);
}

int BKestorPtr::EnterReplay(const QString& settingsFile, std::uint64_t headerTag, const QStringList& configFiles)
{
    HolderState& state = State();
    if (!state.library)
        return -1;
    std::vector<std::u16string> files;
    files.reserve(static_cast<std::size_t>(configFiles.size()));
    for (const QString& file : configFiles)
        files.push_back(file.toStdU16String());
    Callback* sink = NewSink();
    Kestor* replay = state.library->EnterReplay(sink, settingsFile.toStdU16String(), headerTag, files);
    if (!replay)
        return -1;  // nothing was changed: the live session stays current
    MakeCurrent(replay, sink->SessionNumber());
    return 0;
}

kestor::time32 BKestorPtr::GetSessionTime() const
{
    if (Kestor* session = Get())
        return session->getCurrentTime();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<kestor::time32>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

bool BKestorPtr::IsHdRtfftInUse() const
{
    Kestor* session = Get();
    return BLocalSettings::GetInstance().GetUseHdRtfft() && session != nullptr && session->isHdRtfftSupported();
}

std::uint32_t BKestorPtr::CurrentSessionNumber()
{
    return State().sessionNumber.load();
}

bool BKestorPtr::LastOpenCompletedRecording()
{
    const SessionLibrary* library = State().library;
    return library != nullptr && library->LastInitCompletedRecording();
}

QStringList BKestorPtr::LastOpenMissingKinds()
{
    QStringList kinds;
    if (const SessionLibrary* library = State().library) {
        for (const std::string& kind : library->LastInitMissingKinds())
            kinds << QString::fromStdString(kind);
    }
    return kinds;
}

SessionLibrary* BKestorPtr::InstallLibrary(SessionLibrary* library)
{
    HolderState& state = State();
    SessionLibrary* previous = state.library;
    state.library = library;
    return previous;
}

#pragma once
// The session library's entry points for console tests: a gmock of the port, installed into
// the session holder for its lifetime. By default Init hands out `live` (no file) or
// `playback` (a file), EnterReplay hands out `replay`, and every sink handed over is kept, so a
// test can notify through the real sink of a session. GUI-thread use only.

#include "session/BKestorPtr.h"
#include "session/SessionLibrary.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace testcommon {

class FakeSessionLibrary : public SessionLibrary {
public:
    FakeSessionLibrary() : m_previous(BKestorPtr::InstallLibrary(this))
    {
        ON_CALL(*this, Init).WillByDefault([this](NotificationCallback* sink, const std::u16string& file) {
            return Handed(sink, file.empty() ? live : playback);
        });
        ON_CALL(*this, EnterReplay).WillByDefault(
            [this](NotificationCallback* sink, const std::u16string&, std::uint64_t,
                   const std::vector<std::u16string>&) { return Handed(sink, replay); });
    }

    // A session left open is closed, so the next test starts without one.
    ~FakeSessionLibrary() override
    {
        BKestorPtr().CloseSession();
        BKestorPtr::InstallLibrary(m_previous);
    }

    FakeSessionLibrary(const FakeSessionLibrary&) = delete;
    FakeSessionLibrary& operator=(const FakeSessionLibrary&) = delete;

    MOCK_METHOD(Kestor*, Init, (NotificationCallback * sink, const std::u16string& playbackFile), (override));
    bool LastInitCompletedRecording() const override { return completedRecording; }
    std::vector<std::string> LastInitMissingKinds() const override { return missingKinds; }
    MOCK_METHOD(Kestor*, EnterReplay,
                (NotificationCallback * sink, const std::u16string& settingsFile, std::uint64_t headerTag,
                 const std::vector<std::u16string>& configFiles),
                (override));
    MOCK_METHOD(void, Shutdown, (Kestor * session), (override));

    // The sink last handed over with that session, or null.
    NotificationCallback* SinkOf(const Kestor* session) const
    {
        for (auto it = m_sinks.rbegin(); it != m_sinks.rend(); ++it) {
            if (it->first == session)
                return it->second;
        }
        return nullptr;
    }

    Kestor* live = nullptr;
    Kestor* playback = nullptr;
    Kestor* replay = nullptr;
    // What LastInitCompletedRecording answers.
    bool completedRecording = false;
    // What LastInitMissingKinds answers.
    std::vector<std::string> missingKinds;

private:
    Kestor* Handed(NotificationCallback* sink, Kestor* session)
    {
        if (session)
            m_sinks.emplace_back(session, sink);
        return session;
    }

    SessionLibrary* m_previous;
    std::vector<std::pair<const Kestor*, NotificationCallback*>> m_sinks;
};

}  // namespace testcommon

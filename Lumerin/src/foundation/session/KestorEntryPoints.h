#pragma once
// The program's binding of the session library port: calls the library's entry points. Only
// the program (and tests against the real library) reference it, so only they link the library.

#include "session/SessionLibrary.h"

class KestorEntryPoints final : public SessionLibrary {
public:
    Kestor* Init(NotificationCallback* sink, const std::u16string& playbackFile) override;
    Kestor* EnterReplay(NotificationCallback* sink, const std::u16string& settingsFile, std::uint64_t headerTag,
                        const std::vector<std::u16string>& configFiles) override;
    void Shutdown(Kestor* session) override;
    bool LastInitCompletedRecording() const override { return m_completedRecording; }
    std::vector<std::string> LastInitMissingKinds() const override { return m_missingKinds; }

private:
    bool m_completedRecording = false;
    std::vector<std::string> m_missingKinds;
};

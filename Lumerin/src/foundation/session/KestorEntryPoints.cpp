#include "session/KestorEntryPoints.h"

#include <Kestor/Kestor.h>
#include <Kestor/PlaybackData.h>

Kestor* KestorEntryPoints::Init(NotificationCallback* sink, const std::u16string& playbackFile)
{
    m_completedRecording = false;
    if (playbackFile.empty())
        return initKestor(sink, nullptr);
    // An unfinished recording reads as damaged until the library completes it while opening it:
    // one that read as damaged and then plays was completed now (a really damaged one fails
    // to start, and the caller tells nothing then).
    const bool readAsDamaged =
        PlaybackData(playbackFile.c_str()).parseHeader() == kestor::OPEN_PLAYBACK_FILE_CORRUPT;
    Kestor* session = initKestor(sink, playbackFile.c_str());
    m_completedRecording = readAsDamaged && session != nullptr;
    return session;
}

Kestor* KestorEntryPoints::EnterReplay(NotificationCallback* sink, const std::u16string& settingsFile,
                                       std::uint64_t headerTag, const std::vector<std::u16string>& configFiles)
{
    // The library takes the view files as a list ended by null.
    std::vector<const char16_t*> list;
    list.reserve(configFiles.size() + 1);
    for (const std::u16string& path : configFiles)
        list.push_back(path.c_str());
    list.push_back(nullptr);
    return enterReplay(sink, settingsFile.c_str(), headerTag, list.data());
}

void KestorEntryPoints::Shutdown(Kestor* session)
{
    shutdownKestor(session);
}

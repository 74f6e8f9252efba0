#include "session/KestorEntryPoints.h"

#include <Kestor/Kestor.h>
#include <Kestor/PlaybackData.h>
#include <Kestor/RecordedStreams.h>

#include <algorithm>

namespace {

// What the completed file lacks, read from its header's bands and its sections as the library
// judged it while completing it.
std::vector<std::string> MissingKinds(const std::u16string& path)
{
    PlaybackData completed(path.c_str());
    if (completed.parseHeader() != 0)
        return {};
    std::vector<std::uint32_t> keys;
    for (const auto& [key, section] : completed.sectionIndex)
        keys.push_back(key);
    const bool wifi = std::any_of(completed.monitoredBands.begin(), completed.monitoredBands.end(), [](const auto& band) {
        return band && kestor::overlapsWifi(band->getLeftBandEdgeKHz(), band->getRightBandEdgeKHz());
    });
    return kestor::findStreamKinds(keys, completed.monitoredBands.size(), wifi).missing;
}

}  // namespace

Kestor* KestorEntryPoints::Init(NotificationCallback* sink, const std::u16string& playbackFile)
{
    m_completedRecording = false;
    m_missingKinds.clear();
    if (playbackFile.empty())
        return initKestor(sink, nullptr);
    // An unfinished recording reads as damaged until the library completes it while opening it:
    // one that read as damaged and then plays was completed now (a really damaged one fails
    // to start, and the caller tells nothing then).
    const bool readAsDamaged =
        PlaybackData(playbackFile.c_str()).parseHeader() == kestor::OPEN_PLAYBACK_FILE_CORRUPT;
    Kestor* session = initKestor(sink, playbackFile.c_str());
    m_completedRecording = readAsDamaged && session != nullptr;
    if (m_completedRecording)
        m_missingKinds = MissingKinds(playbackFile);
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

#include "session/KestorEntryPoints.h"

#include <Kestor/Kestor.h>

Kestor* KestorEntryPoints::Init(NotificationCallback* sink, const std::u16string& playbackFile)
{
    return initKestor(sink, playbackFile.empty() ? nullptr : playbackFile.c_str());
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

// Keeping an instant replay's temporary recording under a name of the user's.

#include "playback/PlaybackController.h"

#include "playback/ReplayFileMove.h"
#include "recording/RecordingOpen.h"
#include "support/KestorLog.h"

#include <Sarn/TextConversion.h>

#include <cerrno>

#include "platform/files/NewFileMode.h"

namespace kestor {

bool PlaybackController::saveReplayAs(const char16_t* path) {
    if (path == nullptr || *path == u'\0') {
        saveError_ = ENOENT;
        return false;
    }
    std::lock_guard guard(streamLock_);
    saveError_ = 0;
    const std::string from = sarn::detail::toUtf8(recordingPath);
    const std::string to = sarn::detail::toUtf8(path);
    // A saved replay is the user's recording, readable as the umask lets any file of the user be.
    switch (playback::moveRecordingFile(from, to, platform::UserFileMode(), saveError_)) {
    case playback::MoveResult::FAILED:
        return false;
    case playback::MoveResult::SAME_FILE:
        deleteFile_ = false;
        return true;
    case playback::MoveResult::MOVED:
        break;
    }
    recordingPath = path;
    deleteFile_ = false;
    // Read on from the file under its new name; the old handle still reads the same bytes
    // when that fails.
    const recording::OpenedRecording reopened = recording::openRecording(to);
    if (reopened.status == sarn::OPEN_CONNECTED) {
        std::lock_guard handle(addLock_);
        if (file != nullptr)
            std::fclose(file);
        file = reopened.file;
    } else {
        kestorLog(LOG_LEVEL_WARNING, "PlaybackController: saved replay %s not reopened; reading on from the old handle.",
                  to.c_str());
    }
    kestorLog(LOG_LEVEL_INFO, "Replay saved as %s", to.c_str());
    return true;
}

}  // namespace kestor

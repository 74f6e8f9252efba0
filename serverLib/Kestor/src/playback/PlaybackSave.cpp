// Keeping an instant replay's temporary recording under a name of the user's.

#include "playback/PlaybackController.h"

#include "recording/RecordingOpen.h"
#include "support/KestorLog.h"

#include <Sarn/TextConversion.h>

#include <cerrno>

#include "platform/files/ReplaceFile.h"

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
    // A saved replay is the user's recording, readable as the umask lets any file of the user
    // be. Whatever was at the name stays as it was until the whole replay is there.
    const platform::WriteOutcome moved = platform::MoveFileReplacing(from, to);
    if (!moved.ok()) {
        saveError_ = moved.error != 0 ? moved.error : EIO;
        kestorLog(LOG_LEVEL_ERROR, "Replay not saved as %s (%s failed): %s", to.c_str(),
                  platform::WriteStepName(moved.failed), moved.reason.c_str());
        return false;
    }
    if (moved.sameFile) {
        deleteFile_ = false;
        return true;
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

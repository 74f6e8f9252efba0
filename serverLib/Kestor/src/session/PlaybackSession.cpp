/*
 * Creates and destroys the controller that plays a recording back. Before the controller is made,
 * the head of the file is checked, and a recording left without its length is put through
 * recovery, so that the controller meets the completed file.
 */
#include "session/PlaybackSession.h"

#include "playback/PlaybackController.h"
#include "recording/RecordingFormat.h"
#include "recording/RecordingRecovery.h"
#include "support/KestorLog.h"

#include <Sarn/TextConversion.h>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kestor {

namespace {

// A recording whose length field is still 0: its writer never closed it.
bool isUnfinishedRecording(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting if the path names a FIFO, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    std::uint8_t head[recording::LENGTH_OFFSET + 4] = {};
    // A file shorter than the head gives a short read and counts as not unfinished.
    const bool read = ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    return read && std::memcmp(head, recording::MAGIC, recording::MAGIC_BYTES) == 0 &&
           std::memcmp(head + recording::LENGTH_OFFSET, "\0\0\0\0", 4) == 0;
}

}  // namespace

PlaybackController* openPlaybackSession(const char16_t* path, StatusCallback* forwarder, bool replay) {
    const std::string file = sarn::detail::toUtf8(path != nullptr ? path : u"");
    if (isUnfinishedRecording(file) && recoverRecording(sarn::detail::toU16(file)) == RecoveryResult::RECOVERED)
        kestorLog(LOG_LEVEL_INFO, "Unfinished recording recovered for playback: %s", file.c_str());
    // The controller is made whatever the recovery returned.
    return new PlaybackController(path, forwarder, replay);
}

void closePlaybackSession(PlaybackController*& controller) {
    delete controller;
    controller = nullptr;
}

}  // namespace kestor

#pragma once
// The play-back side of a session opened on a recording: the controller that stands in for
// the protocol session, on a recording whose writer was killed first completed from its
// stream files.

#include <memory>

namespace kestor {

class PlaybackController;
class StatusCallback;

// Never null; the recording opens (or is refused) with the session's startSensor. replay: an
// instant replay's temporary recording, deleted with the controller unless saved.
PlaybackController* openPlaybackSession(const char16_t* path, StatusCallback* forwarder, bool replay);
// After the sensor was stopped (every stream closed, no task handed over); sets it to null.
void closePlaybackSession(PlaybackController*& controller);

}  // namespace kestor

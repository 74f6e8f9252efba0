#pragma once
// Completes a recording whose writer was killed, or whose close could not write, before the
// length field was set (it is still 0): the header is walked as the reader walks it, each
// stream's data file beside it (StreamFileNames.h) written during the
// recording is walked up to its last whole message, and the completed file, written and synced
// beside the original, replaces it in one rename; the stream files used are deleted afterwards.
// A stream file older than the recording (an earlier recording's under the same name) is left
// out and left alone, and so is a file of a stream file's name whose state does not fit (a
// writer's always holds its whole state: that file is not one). A symbolic link at the name
// stays a link: the recording it points to is completed where it is. Runs only while no writer
// holds the recording's lock.

#include <string>

namespace kestor {

enum class RecoveryResult {
    RECOVERED,   // the completed file replaced the original
    NOT_NEEDED,  // the length field is set: the recording was closed
    BUSY,        // a writer (or reader) holds the recording
    FAILED,      // not a recording of this version, an incomplete header, bytes past the
                 // header with no stream file to rebuild them from, or a write failed
                 // (a full disk): nothing was changed
};

// Each outcome but RECOVERED is logged.
RecoveryResult recoverRecording(const std::u16string& path);

}  // namespace kestor

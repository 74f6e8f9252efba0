#pragma once
// Completes a recording whose writer was killed before it closed the file (the length field
// is still 0): the header is walked as the reader walks it, each stream's data file beside it
// (base path + decimal key + ".dat") is walked up to its last whole message, and the completed
// file replaces the original in one rename; the stream files are deleted afterwards. Runs only
// while no writer holds the recording's lock.

#include <string>

namespace kestor {

enum class RecoveryResult {
    RECOVERED,   // the completed file replaced the original
    NOT_NEEDED,  // the length field is set: the recording was closed
    BUSY,        // a writer (or reader) holds the recording
    FAILED,      // not a recording of this version, an incomplete header, or a write failed:
                 // nothing was changed
};

// Each outcome but RECOVERED is logged.
RecoveryResult recoverRecording(const std::u16string& path);

}  // namespace kestor

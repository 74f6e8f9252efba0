/*
 * Sorts the reader's status into a ReadProblem and gives each problem its string id. Where the
 * status alone is too coarse, the file system is asked as well, to tell an empty file or a folder
 * apart.
 */
#include "info/ReadProblem.h"

#include <Kestor/PlaybackData.h>

#include <filesystem>
#include <system_error>

namespace qrd {

ReadProblem readProblem(const std::string& path, int status) {
    namespace fs = std::filesystem;
    // Selects the file system overloads that do not throw. Their failure needs no check:
    // is_regular_file and is_directory then return false, and file_size returns its largest value,
    // so the more general problem is reported.
    std::error_code error;
    switch (status) {
    case 0:
        return ReadProblem::None;
    case kestor::OPEN_PLAYBACK_FILE_MISSING:
        return ReadProblem::Missing;
    case kestor::OPEN_PLAYBACK_FILE_BUSY:
        return ReadProblem::Busy;
    case kestor::OPEN_PLAYBACK_NOT_A_RECORDING:
        return fs::is_regular_file(path, error) && fs::file_size(path, error) == 0 ? ReadProblem::Empty
                                                                                   : ReadProblem::NotARecording;
    case kestor::OPEN_PLAYBACK_VERSION_TOO_NEW:
        return ReadProblem::NewerFormat;
    case kestor::OPEN_PLAYBACK_FILE_CORRUPT:
        return ReadProblem::Damaged;
    default:
        return fs::is_directory(path, error) ? ReadProblem::Folder : ReadProblem::Unreadable;
    }
}

int readProblemString(ReadProblem problem) {
    switch (problem) {
    case ReadProblem::None: return 0;
    case ReadProblem::Missing: return 3060;
    case ReadProblem::Folder: return 3061;
    case ReadProblem::Empty: return 3062;
    case ReadProblem::Unreadable: return 3025;
    case ReadProblem::Busy: return 3027;
    case ReadProblem::NotARecording: return 3028;
    case ReadProblem::Damaged: return 3030;
    case ReadProblem::NewerFormat: return 3029;
    }
    // Reached only by a value outside the enumerators, which gets 0 like None.
    return 0;
}

}  // namespace qrd

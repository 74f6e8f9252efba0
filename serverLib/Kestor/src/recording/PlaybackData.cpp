/*
 * Opens a recording and fills this object from its headers, once. parseHeader runs parse on the
 * first call and keeps its status; parse opens the file, reads the fixed header, makes a folder
 * for carried files, then reads the variable header and the section index. The destructor closes
 * the file and removes the extracted copies.
 */
#include <Kestor/PlaybackData.h>

#include "recording/ExtractedFiles.h"
#include "recording/FixedHeader.h"
#include "recording/RecordingInput.h"
#include "recording/RecordingOpen.h"
#include "recording/VariableHeader.h"
#include "support/KestorLog.h"
#include "support/PrivateTempFolder.h"

#include <Sarn/TextConversion.h>

#include <climits>
#include <system_error>

#include <unistd.h>

namespace {

constexpr char EXTRACTION_FOLDER_PREFIX[] = "recording-";

std::int32_t sizeInKB(std::uint64_t bytes) {
    // Rounds to the nearest KB: 1535 bytes give 1, 1536 give 2. Sizes too large for the result are
    // held at INT32_MAX.
    const std::uint64_t kb = (bytes + 512) / 1024;
    return kb > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(kb);
}

}  // namespace

PlaybackData::PlaybackData(const char16_t* path) : recordingPath(path != nullptr ? path : u"") {}

// The extracted files go while tempFolder_ is still held, since members are destroyed only after
// this body.
PlaybackData::~PlaybackData() {
    if (file != nullptr)
        std::fclose(file);
    removeExtractedFiles();
    if (clients != nullptr)
        clients->release();
}

sarn::OpenStatus PlaybackData::parseHeader() {
    // A failure is kept as well: later calls return the same status without opening the file
    // again.
    if (!result_)
        result_ = parse();
    return *result_;
}

sarn::OpenStatus PlaybackData::parse() {
    const std::string path = sarn::detail::toUtf8(recordingPath);
    const kestor::recording::OpenedRecording opened = kestor::recording::openRecording(path);
    if (opened.status != sarn::OPEN_CONNECTED)
        return opened.status;
    file = opened.file;
    sizeKB = sizeInKB(opened.size);

    kestor::recording::RecordingInput in(file, opened.size, path);
    kestor::recording::FixedHeader header;
    sarn::OpenStatus status = kestor::recording::readFixedHeader(in, header);
    // Copied before the status is looked at, so a refused file still shows its version as far as
    // it was read.
    majorVersion = static_cast<std::int16_t>(header.major);
    minorVersion = static_cast<std::int16_t>(header.minor);
    headerTag = header.headerTag;
    if (status == sarn::OPEN_CONNECTED) {
        // A folder of this reader's own: readers of same-named recordings keep their copies apart.
        tempFolder_ = kestor::PrivateTempFolder::acquire();
        // Without a folder parsing goes on, and readVariableHeader gets a null pointer in place of
        // the files.
        if (tempFolder_ != nullptr)
            extractionFolder_ = tempFolder_->makeSubfolder(EXTRACTION_FOLDER_PREFIX);
        std::optional<kestor::recording::ExtractedFiles> files;
        if (!extractionFolder_.empty())
            files.emplace(extractionFolder_);
        if (!kestor::recording::readVariableHeader(in, *this, files ? &*files : nullptr) ||
            !kestor::recording::readSectionIndex(in, *this))
            status = kestor::OPEN_PLAYBACK_FILE_CORRUPT;
    }
    if (status != sarn::OPEN_CONNECTED) {
        // Closed at once: a refused file keeps no lock that would stand in a recorder's way.
        std::fclose(file);
        // Null keeps the destructor from closing the file a second time. Files already extracted
        // stay until then.
        file = nullptr;
        return status;
    }
    kestorLog(kestor::LOG_LEVEL_INFO, "File opened for playback: %s", path.c_str());
    return sarn::OPEN_CONNECTED;
}

void PlaybackData::removeExtractedFiles() {
    if (extractionFolder_.empty())
        return;
    // Only what this reader wrote, then its folder.
    if (!settingsCopyPath.empty())
        ::unlink(sarn::detail::toUtf8(settingsCopyPath).c_str());
    for (const std::u16string& path : configFilePaths)
        ::unlink(sarn::detail::toUtf8(path).c_str());
    std::error_code ignored;
    // Removes the folder only if it is empty; one that still holds something stays, and the error
    // is ignored.
    std::filesystem::remove(extractionFolder_, ignored);
}

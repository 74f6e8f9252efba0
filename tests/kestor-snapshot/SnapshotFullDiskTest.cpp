// A capture on a file system with no room: the failure comes back with the system's error, and
// whatever the user answers, no archive (empty or cut) is left under the archive's name. Run in
// a child that mounts a small file system of its own and fills it; no sensor is needed, the
// capture fails before its first stream.

#include "CaptureCallback.h"

#include "common/SmallFileSystem.h"
#include "snapshot/SnapshotBufferReqHandler.h"

#include <Sarn/TextConversion.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace kestortest {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t FULL_DISK_BYTES = 1024 * 1024;

enum FullDiskFound { FULL_AS_EXPECTED = 0, FULL_NOT_FILLED = 1, FULL_WRONG_STATUS = 2, FULL_FILE_LEFT = 3 };

// Capture into the full folder, then stop keeping (or deleting) the archive.
int captureOnFullDisk(const std::string& mounted, bool keep) {
    if (!testcommon::FillFileSystem(mounted))
        return FULL_NOT_FILLED;
    const fs::path folder = fs::path(mounted) / "captures";
    // The folder itself still fits: a folder takes no data block on this file system.
    const std::u16string folderText = sarn::detail::toU16(folder.string() + "/");
    SnapshotBufferParams params;
    params.snapshotCount = 2;
    params.sweepUsecs = 1000;
    params.startCenterKHz = 2412000;
    params.stopCenterKHz = 2437000;
    params.stepKHz = 25000;
    params.folder = folderText.c_str();
    CaptureCallback callback;
    {
        SnapshotBufferReqHandler handler(nullptr, nullptr, params, &callback);
        const SnapShotCaptureInfo progress = handler.progress();
        if (progress.status != SnapshotBufferReqHandler::FILE_FAILED || progress.errorCode != ENOSPC) {
            std::fprintf(stderr, "status %u, error %u\n", progress.status, progress.errorCode);
            return FULL_WRONG_STATUS;
        }
        handler.stop(keep);
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::fprintf(stderr, "left: %s\n", entry.path().c_str());
        return FULL_FILE_LEFT;
    }
    return FULL_AS_EXPECTED;
}

TEST(SnapshotFullDisk, NoArchiveIsLeftWhateverTheAnswer) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "deleted");
        const fs::path mount = fs::temp_directory_path() / ("snapshot-full-" + std::to_string(::getpid()));
        fs::create_directories(mount);
        const int code = testcommon::InSmallFileSystem(mount.string(), FULL_DISK_BYTES,
                                                       [keep](const std::string& at) { return captureOnFullDisk(at, keep); });
        fs::remove_all(mount);
        if (code == testcommon::kNoSmallFileSystem)
            GTEST_SKIP() << "no private mount here";
        EXPECT_EQ(code, FULL_AS_EXPECTED);
    }
}

}  // namespace
}  // namespace kestortest

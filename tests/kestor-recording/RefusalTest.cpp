// What parseHeader refuses, with which result and log line, and that a refused file is
// closed and leaves nothing extracted.

#include "RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;

// Built from the string's length, not up to a zero byte, so text with an embedded zero, such as
// the seven bytes of the magic_only case, keeps its full size.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> versioned(unsigned major, unsigned minor) {
    return buildRecording(sampleLayout(major, minor)).bytes;
}

// One refused file. The list is built when the suite is instantiated, before a test's folder is
// known, so each case carries a function that makes its file later, inside the running test.
struct RefusalCase {
    // Also becomes part of the gtest test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Makes the file (or not) under the given folder and returns its path.
    std::function<fs::path(const fs::path&)> make;
    sarn::OpenStatus expected;
    std::vector<std::string> logTexts;  // each in some line of the log
};

// Names the case in test listings in place of its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

fs::path writeBytes(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    writeFile(folder / name, bytes);
    return folder / name;
}

std::vector<RefusalCase> refusalCases() {
    return {
        {"missing", [](const fs::path& f) { return f / "missing.qrd"; }, kestor::OPEN_PLAYBACK_FILE_MISSING,
         {"Playback file does not exist: "}},
        {"folder",
         [](const fs::path& f) {
             // Opening a directory for writing fails with EISDIR, which is 21 on Linux; the
             // expected log line carries that number.
             fs::create_directory(f / "folder.qrd");
             return f / "folder.qrd";
         },
         kestor::OPEN_PLAYBACK_FAILED, {"Attempt to open file for playback failed (errno 21): "}},
        {"named_pipe",
         [](const fs::path& f) {
             ::mkfifo((f / "pipe.qrd").c_str(), 0600);
             // Nothing holds the other end of the pipe, so an open that waited for a peer would
             // hang the test here instead of failing it.
             return f / "pipe.qrd";
         },
         kestor::OPEN_PLAYBACK_FAILED, {"Attempt to open file for playback failed (errno 22): "}},
        {"text_file",
         [](const fs::path& f) { return writeBytes(f, "text.qrd", bytesOf("plain text\nwith\x01 lines\n")); },
         kestor::OPEN_PLAYBACK_NOT_A_RECORDING,
         {"Attempt to open incompatible, or non-capture file for playback: plain  != QRDv2"}},
        {"shorter_than_the_magic", [](const fs::path& f) { return writeBytes(f, "short.qrd", bytesOf("QRDv2")); },
         kestor::OPEN_PLAYBACK_NOT_A_RECORDING, {"non-capture file for playback: QRDv2 != QRDv2"}},
        {"empty", [](const fs::path& f) { return writeBytes(f, "empty.qrd", {}); },
         kestor::OPEN_PLAYBACK_NOT_A_RECORDING, {"non-capture file for playback:  != QRDv2"}},
        {"magic_only",
         [](const fs::path& f) { return writeBytes(f, "magic.qrd", bytesOf(std::string("QRDv2\0\1", 7))); },
         kestor::OPEN_PLAYBACK_FILE_CORRUPT, {"Attempt to open corrupted file for playback: major version"}},
        {"version_1_19", [](const fs::path& f) { return writeBytes(f, "v119.qrd", versioned(1, 19)); },
         kestor::OPEN_PLAYBACK_VERSION_TOO_NEW,
         {"Attempt to open incompatible file for playback: 1.19\nVersion 1.18 or less expected."}},
        {"version_2_0", [](const fs::path& f) { return writeBytes(f, "v20.qrd", versioned(2, 0)); },
         kestor::OPEN_PLAYBACK_VERSION_TOO_NEW,
         {"Attempt to open incompatible file for playback: 2.0\nVersion 1.18 or less expected."}},
        {"version_1_19_with_a_wrong_length",
         [](const fs::path& f) {
             // Two faults at once: 1.19 is above the 1.18 limit, and the extra byte makes the
             // length wrong. Both log lines are expected but the result is the corrupt one, so the
             // version finding must not end the checks, and the length decides the code.
             std::vector<std::uint8_t> bytes = versioned(1, 19);
             bytes.push_back(0);
             return writeBytes(f, "v119long.qrd", bytes);
         },
         kestor::OPEN_PLAYBACK_FILE_CORRUPT,
         {"Attempt to open incompatible file for playback: 1.19", "Attempt to open corrupted file for playback: "}},
        {"wrong_length",
         [](const fs::path& f) {
             // Version 1.18 is one the reader accepts, so the missing last byte is the only ground
             // for refusal.
             std::vector<std::uint8_t> bytes = versioned(1, 18);
             bytes.pop_back();
             return writeBytes(f, "cut.qrd", bytes);
         },
         kestor::OPEN_PLAYBACK_FILE_CORRUPT, {"Attempt to open corrupted file for playback: "}},
        {"never_finished",
         [](const fs::path& f) {
             BuiltRecording built = buildRecording(sampleLayout(1, 18));
             // Only the 32-bit field at offset 10 changes. Its 0 must show up on the left of the
             // logged comparison, and the log must say unfinished, although the result code is the
             // same as for a wrong length.
             built.patchU32(10, 0);
             return writeBytes(f, "unfinished.qrd", built.bytes);
         },
         kestor::OPEN_PLAYBACK_FILE_CORRUPT, {"Attempt to open unfinished recording for playback: 0 != "}},
    };
}

class Refusals : public RecordingTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, GiveTheirResultAndLogLine) {
    const RefusalCase& c = GetParam();
    const fs::path path = c.make(folder() / "recordings");
    PlaybackData data(u16(path).c_str());
    EXPECT_EQ(data.parseHeader(), c.expected);
    EXPECT_EQ(data.file, nullptr);
    // Each text is looked for on its own, so a case can leave out the parts that vary, such as
    // paths and lengths, and the order of the lines is not checked.
    for (const std::string& text : c.logTexts)
        EXPECT_TRUE(logHas(text)) << text;
    EXPECT_FALSE(logHas("File opened for playback"));
    // The reader is still alive here, so an empty folder shows that the refusal itself left
    // nothing behind, not that the destructor tidied up.
    EXPECT_TRUE(fs::is_empty(tempRoot()));
}

INSTANTIATE_TEST_SUITE_P(Files, Refusals, ::testing::ValuesIn(refusalCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// The fields are filled before the version is refused, so a caller can still tell which version
// the file has.
TEST_F(RecordingTest, AFileTooNewStillReportsItsVersionAndTag) {
    const std::u16string path = place("v2.qrd", versioned(2, 0));
    PlaybackData data(path.c_str());
    EXPECT_EQ(data.parseHeader(), kestor::OPEN_PLAYBACK_VERSION_TOO_NEW);
    EXPECT_EQ(data.majorVersion, 2);
    EXPECT_EQ(data.minorVersion, 0);
    // All eight bytes differ, so a swapped byte order or a value cut to 32 bits would show.
    EXPECT_EQ(data.headerTag, 0x1122334455667788u);
}

// A recorder in another process holds the exclusive lock while it writes.
TEST_F(RecordingTest, ARecordingLockedByItsRecorderIsBusy) {
    const std::u16string path = place("busy.qrd", versioned(1, 18));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the file itself: an flock lock belongs to the open file description, and
        // goes when the child's death closes it.
        const int fd = ::open(utf8(path).c_str(), O_RDWR);
        // A failed open skips the flock call, and either failure sends 'n', so the parent fails
        // its check rather than waiting forever.
        const char done = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        (void)!::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    char locked = 0;
    // Blocks until the child has reported; without this the parent could parse the file before the
    // lock is taken.
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');
    {
        PlaybackData data(path.c_str());
        EXPECT_EQ(data.parseHeader(), kestor::OPEN_PLAYBACK_FILE_BUSY);
        EXPECT_TRUE(logHas("Playback file busy: " + utf8(path)));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // Once the recorder is gone the file opens, and the open reader keeps a recorder out.
    PlaybackData data(path.c_str());
    // The child has been waited for by now, so its descriptors are closed and its lock is
    // released.
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    // A second open has its own open file description, so its lock conflicts with the reader's
    // even within one process.
    const int writer = ::open(utf8(path).c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    // LOCK_NB turns a conflict into an immediate failure; a blocking request would wait on the
    // reader in this same thread and never return.
    EXPECT_NE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    ::close(writer);
}

}  // namespace
}  // namespace recordingfixture

// A recording under the name of a file that is there already: the file stays as it was, byte
// for byte, through every refused or failed start, and is replaced only once the new recording
// has begun. Each condition is met for real where the system can make it: a small file system,
// a folder the ordinary user may not write, a link at the name, a file another recorder holds.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "common/OrdinaryUser.h"
#include "common/SmallFileSystem.h"

#include "recording/RecordingRecovery.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace recordingfixture {
namespace replacedrecording {

namespace fs = std::filesystem;

constexpr kestor::time32 REPLACE_START = 1700000100;
constexpr std::uint32_t REPLACE_FFT_KEY = 0x0203;
constexpr int OLD_BYTES = 66 * 1024;
constexpr std::size_t SMALL_FS_BYTES = 4 * 1024 * 1024;

// What a case found, as a child's exit code can carry it.
enum Found { AS_EXPECTED = 0, WRONG_RESULT = 1, OLD_CHANGED = 2, FILES_LEFT = 3, NOT_MADE = 4 };

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string oldContents() {
    std::string bytes;
    for (int i = 0; static_cast<int>(bytes.size()) < OLD_BYTES; ++i)
        bytes += "old recording " + std::to_string(i) + "\n";
    return bytes;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Starts a recording as the session does: the header, the stream, then the start proper (arm).
// The first code that refuses it, or 0.
int startLikeTheSession(RecorderRig& r, FakeStream& stream) {
    const int header = r.recorder->writeHeader(REPLACE_START, {REPLACE_FFT_KEY});
    if (header != kestor::RECORD_HEADER_WRITTEN)
        return header;
    r.recorder->addStream(&stream);
    if (r.recorder->writeFailed()) {
        r.recorder->discard();
        return kestor::RECORD_STREAM_FILE_FAILED;
    }
    if (r.recorder->arm() != 0) {
        r.recorder->discard();
        return kestor::RECORD_OPEN_FAILED;
    }
    return 0;
}

// One refused start: its folder holds Old.qrd (and whatever arrange put there); the start gives
// expected, and afterwards Old.qrd and the folder are as they were.
struct Refusal {
    const char* condition;
    int expected;
    // Prepares the folder; false when the condition cannot be made here.
    std::function<bool(const fs::path& folder, RecorderRig& r)> arrange;
    // The free space the recorder is told of; none: the file system's own.
    bool realFreeSpace = false;
};

Found startRefused(const Refusal& refusal, const fs::path& folder, const fs::path& settings) {
    const fs::path old = folder / "Old.qrd";
    const std::string before = bytesOf(old);
    RecorderRig r(u16(old), u16(settings));
    if (refusal.realFreeSpace)
        *r.freeBytes = std::nullopt;
    FakeStream fft(sarn::HW_FFT, REPLACE_FFT_KEY, {0x11, 0x22});
    if (!refusal.arrange(folder, r))
        return NOT_MADE;
    if (refusal.realFreeSpace) {
        // The file system's own answer.
        struct statvfs info {};
        if (::statvfs(folder.c_str(), &info) != 0)
            return NOT_MADE;
        *r.freeBytes = std::uint64_t{info.f_bavail} * info.f_frsize;
    }
    const std::set<std::string> names = namesIn(folder);
    const int result = startLikeTheSession(r, fft);
    r.recorder.reset();
    if (result != refusal.expected) {
        std::fprintf(stderr, "%s: result %d, expected %d\n", refusal.condition, result, refusal.expected);
        return WRONG_RESULT;
    }
    if (bytesOf(old) != before)
        return OLD_CHANGED;
    if (namesIn(folder) != names) {
        for (const std::string& name : namesIn(folder))
            std::fprintf(stderr, "%s: %s\n", refusal.condition, name.c_str());
        return FILES_LEFT;
    }
    return AS_EXPECTED;
}

class ReplacedRecordingTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        settings = folder() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>";
        ::chmod(settings.c_str(), 0644);
    }

    static void plantOld(const fs::path& folder) { std::ofstream(folder / "Old.qrd", std::ios::binary) << oldContents(); }

    fs::path settings;
};

class ReplacedRecordingRefusals : public ReplacedRecordingTest, public ::testing::WithParamInterface<Refusal> {};

// In a folder of the test's own.
TEST_P(ReplacedRecordingRefusals, LeaveTheFileAtTheNameAsItWas) {
    const Refusal& refusal = GetParam();
    const fs::path place = folder() / "recordings";
    plantOld(place);
    const Found found = startRefused(refusal, place, settings);
    if (found == NOT_MADE)
        GTEST_SKIP() << refusal.condition << " cannot be made here";
    EXPECT_EQ(found, AS_EXPECTED) << refusal.condition;
}

bool nothingToArrange(const fs::path&, RecorderRig&) { return true; }

INSTANTIATE_TEST_SUITE_P(
    Conditions, ReplacedRecordingRefusals,
    ::testing::Values(
        Refusal{"settings file missing", kestor::RECORD_SETTINGS_FILE_FAILED,
                [](const fs::path&, RecorderRig& r) {
                    // A rig whose settings file is not there.
                    r = RecorderRig(r.recorder->recordingPath(), u"/nonexistent/LocalSettings.xml");
                    return true;
                }},
        Refusal{"free space below 10 MB", kestor::RECORD_LOW_DISK,
                [](const fs::path&, RecorderRig& r) {
                    *r.freeBytes = kestor::RECORD_MIN_FREE_BYTES - 1;
                    return true;
                }},
        Refusal{"free space unknown", kestor::RECORD_LOW_DISK,
                [](const fs::path&, RecorderRig& r) {
                    *r.freeBytes = std::nullopt;
                    return true;
                }},
        Refusal{"a file of the user's at a stream file's name", kestor::RECORD_STREAM_FILE_FAILED,
                [](const fs::path& folder, RecorderRig&) {
                    std::ofstream(folder / ("Old.qrd." + std::to_string(REPLACE_FFT_KEY) + ".dat")) << "notes";
                    return true;
                }}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        std::string name;
        for (const char c : std::string(info.param.condition))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The real conditions of a small file system, in a child that mounts one.
TEST_F(ReplacedRecordingTest, ASmallOrFullFileSystemRefusesTheStartAndLeavesTheFile) {
    const Refusal lowDisk{"less than 10 MB free", kestor::RECORD_LOW_DISK, nothingToArrange, true};
    // The header does not fit: the recorder is told there is room, the file system has none.
    const Refusal full{"header does not fit", kestor::RECORD_HEADER_WRITE_FAILED,
                       [](const fs::path& folder, RecorderRig&) { return testcommon::FillFileSystem(folder); }};
    for (const Refusal* refusal : {&lowDisk, &full}) {
        const fs::path mount = folder() / "small";
        fs::create_directories(mount);
        const fs::path settingsFile = settings;
        const int code = testcommon::InSmallFileSystem(mount.string(), SMALL_FS_BYTES, [&](const std::string& at) {
            plantOld(at);
            return static_cast<int>(startRefused(*refusal, at, settingsFile));
        });
        if (code == testcommon::kNoSmallFileSystem)
            GTEST_SKIP() << "no private mount here";
        EXPECT_EQ(code, AS_EXPECTED) << refusal->condition;
    }
}

// A folder the user may read but not write, holding a recording of theirs they may write.
TEST_F(ReplacedRecordingTest, AFolderTheUserMayNotWriteRefusesTheStartAndLeavesTheFile) {
    const fs::path place = folder() / "readonly";
    fs::create_directories(place);
    plantOld(place);
    const Refusal readOnly{"read-only folder", kestor::RECORD_OPEN_FAILED, [](const fs::path& at, RecorderRig&) {
                               return ::chmod(at.c_str(), 0555) == 0;
                           }};
    const fs::path settingsFile = settings;
    const int code = testcommon::AsOrdinaryUser(
        place.string(), [&] { return static_cast<int>(startRefused(readOnly, place, settingsFile)); });
    ::chmod(place.c_str(), 0755);
    if (code == testcommon::kNoOrdinaryUser)
        GTEST_SKIP() << "no ordinary user reaches the folder here";
    EXPECT_EQ(code, AS_EXPECTED);
}

// A link at the name to a file of the user's elsewhere: a refused start leaves the link and
// what it points to; a start that begins replaces the link, never what it points to.
TEST_F(ReplacedRecordingTest, ALinkAtTheNameStaysThroughARefusalAndIsReplacedByAStartThatBegins) {
    const fs::path place = folder() / "recordings";
    const fs::path notes = folder() / "notes.txt";
    std::ofstream(notes) << oldContents();
    const fs::path link = place / "Old.qrd";
    fs::create_symlink(notes, link);
    {
        RecorderRig r(u16(link), u16(settings));
        *r.freeBytes = 1024;
        FakeStream fft(sarn::HW_FFT, REPLACE_FFT_KEY, {0x11});
        EXPECT_EQ(startLikeTheSession(r, fft), kestor::RECORD_LOW_DISK);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(notes), oldContents());
    EXPECT_EQ(namesIn(place), (std::set<std::string>{"Old.qrd"}));
    {
        RecorderRig r(u16(link), u16(settings));
        FakeStream fft(sarn::HW_FFT, REPLACE_FFT_KEY, {0x11});
        ASSERT_EQ(startLikeTheSession(r, fft), 0);
        EXPECT_EQ(r.recorder->close(REPLACE_START + 5), kestor::RecordCloseResult::COMPLETED);
    }
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(bytesOf(notes), oldContents());
    PlaybackData data(u16(link).c_str());
    EXPECT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
}

// Another recorder (a second console) records under the name: the start is busy and that
// recording goes on unharmed.
TEST_F(ReplacedRecordingTest, ARecordingAnotherRecorderWritesIsBusyAndGoesOn) {
    const fs::path path = folder() / "recordings" / "Old.qrd";
    RecorderRig first(u16(path), u16(settings));
    FakeStream fft(sarn::HW_FFT, REPLACE_FFT_KEY, {0x11});
    ASSERT_EQ(startLikeTheSession(first, fft), 0);
    const std::string header = bytesOf(path);
    {
        RecorderRig second(u16(path), u16(settings));
        FakeStream other(sarn::HW_FFT, REPLACE_FFT_KEY + 1, {0x22});
        EXPECT_EQ(startLikeTheSession(second, other), kestor::RECORD_FILE_BUSY);
    }
    EXPECT_EQ(bytesOf(path), header);
    auto message = fftMessage(REPLACE_START + 1, 50, 3);
    fft.deliver(message.get());
    EXPECT_EQ(first.recorder->close(REPLACE_START + 2), kestor::RecordCloseResult::COMPLETED);
    PlaybackData data(u16(path).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(sectionMessages(data, REPLACE_FFT_KEY).size(), 1u);
}

// The old file stays until the new recording has begun (its header whole and synced, its
// stream files holding their states); from then on the name holds a recording that opens.
TEST_F(ReplacedRecordingTest, TheFileIsReplacedOnlyOnceTheNewRecordingHasBegun) {
    const fs::path place = folder() / "recordings";
    plantOld(place);
    const fs::path old = place / "Old.qrd";
    RecorderRig r(u16(old), u16(settings));
    FakeStream fft(sarn::HW_FFT, REPLACE_FFT_KEY, {0x11});
    ASSERT_EQ(r.recorder->writeHeader(REPLACE_START, {REPLACE_FFT_KEY}), kestor::RECORD_HEADER_WRITTEN);
    r.recorder->addStream(&fft);
    EXPECT_EQ(bytesOf(old), oldContents());
    ASSERT_EQ(r.recorder->arm(), 0);
    EXPECT_NE(bytesOf(old), oldContents());
    // Begun: a writer killed now leaves a recording the recovery completes (its own tests), and
    // the name holds only the header and the stream file beside it.
    EXPECT_EQ(namesIn(place),
              (std::set<std::string>{"Old.qrd", "Old.qrd." + std::to_string(REPLACE_FFT_KEY) + ".dat"}));
    auto message = fftMessage(REPLACE_START + 1, 50, 7);
    fft.deliver(message.get());
    EXPECT_EQ(r.recorder->close(REPLACE_START + 2), kestor::RecordCloseResult::COMPLETED);
    EXPECT_EQ(namesIn(place), (std::set<std::string>{"Old.qrd"}));
    PlaybackData data(u16(old).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(sectionMessages(data, REPLACE_FFT_KEY).size(), 1u);
}

}  // namespace replacedrecording
}  // namespace recordingfixture

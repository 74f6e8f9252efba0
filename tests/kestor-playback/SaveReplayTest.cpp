// An instant replay's temporary recording: deleted with its controller unless kept under a
// name of the user's, and played on from the same message after it was moved.

#include "PlaybackTestSupport.h"

#include "common/ScopedUmask.h"

#include <filesystem>

namespace playbacktest {
namespace {

namespace fs = std::filesystem;

class SaveReplayTest : public PlaybackTest {
protected:
    RecordingLayout replayLayout() {
        RecordingLayout layout = layoutOf(30);
        layout.sections = {aqSection(0x0105, 1, 30)};
        return layout;
    }
    // Plays to +10, saves, plays on to the end: every message once, in order.
    void saveMidwayAndPlayOn(kestor::PlaybackController& controller, const fs::path& target) {
        AqReceiver aq(0x0105, sarn::AQ);
        SarnStream* stream = controller.createEventStream(&aq);
        ASSERT_NE(stream, nullptr);
        controller.pause();
        controller.seek(10);
        ASSERT_TRUE(controller.saveReplayAs(u16(target).c_str()));
        EXPECT_EQ(recordingfixture::utf8(controller.recordingPath), target.string());
        controller.seek(30);
        const std::vector<Delivery> got = aq.deliveries();
        ASSERT_EQ(got.size(), 30u);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].value, static_cast<int>(i + 1));
        stream->close();
    }
};

TEST_F(SaveReplayTest, DeletedUnlessSaved) {
    const fs::path path = folder() / "recordings" / "replay.qrd";
    open(replayLayout(), "replay.qrd", true).reset();
    EXPECT_FALSE(fs::exists(path));

    auto controller = open(replayLayout(), "replay.qrd", true);
    EXPECT_TRUE(controller->saveReplayAs(u16(path).c_str()));  // its own path: kept where it is
    controller.reset();
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SaveReplayTest, ReplacesAnExistingFileAndPlaysOn) {
    const fs::path target = folder() / "kept.qrd";
    recordingfixture::writeFile(target, {1, 2, 3});
    auto controller = open(replayLayout(), "replay.qrd", true);
    saveMidwayAndPlayOn(*controller, target);
    controller.reset();
    EXPECT_FALSE(fs::exists(folder() / "recordings" / "replay.qrd"));
    EXPECT_EQ(recordingfixture::readFile(target), recordingfixture::buildRecording(replayLayout()).bytes);
}

TEST_F(SaveReplayTest, MovesAcrossFilesystemsFromSharedMemory) {
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm))
        GTEST_SKIP() << "no /dev/shm";
    const fs::path source = shm / ("kestor-replay-" + std::to_string(::getpid()) + ".qrd");
    recordingfixture::writeFile(source, recordingfixture::buildRecording(replayLayout()).bytes);
    const fs::path target = fs::path(TEST_BINARY_DIR) / ("kestor-replay-" + std::to_string(::getpid()) + ".qrd");
    auto controller = openAt(u16(source), true);
    saveMidwayAndPlayOn(*controller, target);
    EXPECT_FALSE(fs::exists(source));
    controller.reset();
    EXPECT_TRUE(fs::exists(target));
    // No temporary copy is left beside the target.
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".kestor-replay-"), std::string::npos);
    fs::remove(target);
}

TEST_F(SaveReplayTest, AFailedSaveKeepsTheReplayWhereItIs) {
    auto controller = open(replayLayout(), "replay.qrd", true);
    EXPECT_FALSE(controller->saveReplayAs(u16(folder() / "missing-folder" / "kept.qrd").c_str()));
    EXPECT_TRUE(fs::exists(folder() / "recordings" / "replay.qrd"));
    EXPECT_EQ(recordingfixture::utf8(controller->recordingPath), (folder() / "recordings" / "replay.qrd").string());
}

// The replay is written private in the library's temporary folder; kept, it is the user's file
// and follows the umask like a recording, unless it replaces a file whose rights it keeps.
TEST_F(SaveReplayTest, AKeptReplayFollowsTheUmask) {
    const fs::path shm = "/dev/shm";
    const struct {
        mode_t umask;
        bool fromOtherFileSystem;
        int existingRights;  // -1: a new name
        mode_t expected;
    } cases[] = {
        {022, false, -1, 0644}, {027, false, -1, 0640}, {077, false, -1, 0600},
        {022, true, -1, 0644},  {027, true, -1, 0640},  {022, false, 0600, 0600},
        {022, true, 0640, 0640},
    };
    int n = 0;
    for (const auto& c : cases) {
        if (c.fromOtherFileSystem && !fs::is_directory(shm))
            continue;
        const std::string name = "kept-" + std::to_string(++n) + ".qrd";
        const fs::path target = folder() / name;
        if (c.existingRights >= 0) {
            recordingfixture::writeFile(target, {1, 2, 3});
            fs::permissions(target, static_cast<fs::perms>(c.existingRights));
        }
        std::unique_ptr<kestor::PlaybackController> controller;
        fs::path source;
        if (c.fromOtherFileSystem) {
            source = shm / ("kestor-umask-" + std::to_string(::getpid()) + "-" + name);
            recordingfixture::writeFile(source, recordingfixture::buildRecording(replayLayout()).bytes);
            controller = openAt(u16(source), true);
        } else {
            controller = open(replayLayout(), "replay-" + name, true);
            source = folder() / "recordings" / ("replay-" + name);
        }
        fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write);
        {
            const testcommon::ScopedUmask mask(c.umask);
            ASSERT_TRUE(controller->saveReplayAs(u16(target).c_str())) << name;
        }
        EXPECT_EQ(testcommon::FileRights(target.c_str()), c.expected) << name;
        controller.reset();
        EXPECT_FALSE(fs::exists(source)) << name;
    }
}

}  // namespace
}  // namespace playbacktest

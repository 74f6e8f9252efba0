// An instant replay's temporary recording: deleted with its controller unless kept under a
// name of the user's, and played on from the same message after it was moved.

#include "PlaybackTestSupport.h"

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

}  // namespace
}  // namespace playbacktest

// Recovery of recordings whose writer ended without close: a child process records and ends
// with _exit (its descriptors, and with them the lock, go as a killed process's would), then
// stream files are crafted beside the recording.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "recording/RecordingRecovery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;
using kestor::RecoveryResult;

constexpr kestor::time32 RECORD_START = 1700000100;

std::vector<std::uint8_t> le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A stream file: the state length, the state, the count word and then raw message bytes.
struct StreamFile {
    std::vector<std::uint8_t> bytes;
    StreamFile& u32(std::uint32_t value) {
        const auto b = le32(value);
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    StreamFile& raw(std::vector<std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

class RecoveryTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        settings = folder() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>";
        recording = folder() / "recordings" / "session.qrd";
    }

    // A child writes the header and, through a real writer, `messages` FFT messages of key
    // 0x0102 (times RECORD_START + 1...), then ends without closing.
    void recordInAChildAndEnd(int messages) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecorderRig r(u16(recording), u16(settings));
            FakeStream fft(sarn::HW_FFT, 0x0102, {0xAA, 0xBB});
            if (r.recorder->writeHeader(RECORD_START) != 0)
                ::_exit(1);
            r.recorder->addStream(&fft);
            r.recorder->arm();
            for (int i = 1; i <= messages; ++i) {
                auto message = fftMessage(RECORD_START + i, 50, static_cast<std::uint8_t>(i));
                fft.deliver(message.get());
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    fs::path streamFile(const std::string& name) const { return recording.parent_path() / name; }

    fs::path settings;
    fs::path recording;
};

TEST_F(RecoveryTest, CompletesTheGoodStreamsAndDropsWhatWasCut) {
    recordInAChildAndEnd(3);
    ASSERT_TRUE(fs::exists(streamFile("session.258.dat")));
    // A message cut short after a whole one.
    writeFile(streamFile("session.6.dat"), StreamFile()
                                               .u32(2).raw({7, 7}).u32(0)
                                               .u32(RECORD_START + 5).u32(3).raw({1, 2, 3})
                                               .u32(RECORD_START + 6).u32(10).raw({1, 2, 3, 4})
                                               .bytes);
    // A payload length past the end.
    writeFile(streamFile("session.7.dat"),
              StreamFile().u32(0).u32(0).u32(RECORD_START + 9).u32(0xFFFFFFF0).raw({1}).bytes);
    // A state running past the end: the stream is dropped.
    writeFile(streamFile("session.5.dat"), StreamFile().u32(0xFFFFFF00).raw({1, 2, 3, 4}).bytes);
    // Names that are no stream file of this recording.
    const std::vector<std::string> strays = {"session.12a.dat", "session.012.dat", "session.5.dat.bak",
                                             "other.5.dat", "session.-5.dat", "session..dat"};
    for (const std::string& stray : strays)
        writeFile(streamFile(stray), StreamFile().u32(0).u32(0).bytes);
    const std::vector<std::uint8_t> header = readFile(recording);

    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
    EXPECT_TRUE(logHas("Recovery drops stream 5: its state runs past the end of " + streamFile("session.5.dat").string()));
    EXPECT_TRUE(logHas("Recovery ends stream 6 after 1 messages"));

    PlaybackData data(u16(recording).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(data.recordStartTime, RECORD_START);
    RecordingSummary expected;
    expected.stop = RECORD_START + 5;  // the newest whole message
    expected.sections[0x0102] = {2, {RECORD_START + 1, RECORD_START + 2, RECORD_START + 3}};
    expected.sections[6] = {2, {RECORD_START + 5}};
    expected.sections[7] = {0, {}};
    EXPECT_EQ(librarySummary(data), expected);
    EXPECT_EQ(independentSummary(recording.string()), expected);
    EXPECT_EQ(sectionState(data, 0x0102), (std::vector<std::uint8_t>{0xAA, 0xBB}));
    auto third = fftMessage(RECORD_START + 3, 50, 3);
    EXPECT_EQ(sectionMessages(data, 0x0102).back().second, payloadOf(*third));
    // The recovered file begins with the recorded header.
    const std::vector<std::uint8_t> after = readFile(recording);
    EXPECT_TRUE(std::equal(header.begin() + 14, header.end(), after.begin() + 14));

    for (const char* used : {"session.258.dat", "session.6.dat", "session.7.dat", "session.5.dat"})
        EXPECT_FALSE(fs::exists(streamFile(used))) << used;
    for (const std::string& stray : strays)
        EXPECT_TRUE(fs::exists(streamFile(stray))) << stray;
    // Nothing else was left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(recording.parent_path()))
        ++files;
    EXPECT_EQ(files, strays.size() + 1);
}

TEST_F(RecoveryTest, WithoutMessagesTheStopTimeIsTheRecordStart) {
    recordInAChildAndEnd(0);
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
    PlaybackData data(u16(recording).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(data.stopTime, RECORD_START);
    EXPECT_EQ(data.sectionIndex.size(), 1u);
}

TEST_F(RecoveryTest, ChangesNothingWhenBusyClosedOrItsHeaderIsIncomplete) {
    {
        // A running recorder holds the lock.
        RecorderRig r(u16(recording), u16(settings));
        ASSERT_EQ(r.recorder->writeHeader(RECORD_START), 0);
        EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::BUSY);
        r.recorder->close(RECORD_START + 1);
    }
    const std::vector<std::uint8_t> closed = readFile(recording);
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::NOT_NEEDED);
    EXPECT_EQ(readFile(recording), closed);

    recordInAChildAndEnd(2);
    std::vector<std::uint8_t> cut = readFile(recording);
    cut.resize(cut.size() / 2);
    writeFile(recording, cut);
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::FAILED);
    EXPECT_TRUE(logHas("Recording not recovered, its header is incomplete"));
    EXPECT_EQ(readFile(recording), cut);
    EXPECT_TRUE(fs::exists(streamFile("session.258.dat")));

    writeFile(recording, {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd', 'i', 'n', 'g'});
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::FAILED);
    EXPECT_EQ(kestor::recoverRecording(u16(folder() / "absent.qrd")), RecoveryResult::FAILED);
}

}  // namespace
}  // namespace recordingfixture

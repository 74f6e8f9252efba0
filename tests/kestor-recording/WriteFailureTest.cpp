// Write failures, forced with a file-size limit in a child process: the header's failure gives
// 30; a failure while recording or closing is logged and told to the application once (as
// information with the error number: the session itself goes on), and leaves the header with a
// length of 0 beside its stream files, which the recovery completes once the limit is gone. A
// failure before any message was kept leaves nothing; one before arm is the caller's to learn
// from writeFailed. A recording deleted while it is written is reported lost; one whose name no
// longer leads to it is told as soon as the free space is next asked.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "recording/RecordingRecovery.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;

// The body's result as the child's exit status, under a file-size limit.
int inChildWithFileLimit(rlim_t bytes, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Without this the limit kills the process instead of failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class WriteFailureTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        settings = folder() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>";
        recording = folder() / "recordings" / "cut.qrd";
        // The log exists before the limit, well below it.
        kestorLogLine();
    }
    static void kestorLogLine() { sarnAddLogEntry(0, "write failure test"); }
    static std::size_t writeFailureNotices(RecorderRig& r) {
        std::size_t errors = 0;
        for (const auto& [type, code] : r.source->application.all())
            errors += type == kestor::NOTIFY_DATA && code == kestor::RECORD_WRITE_FAILED_CODE;
        return errors;
    }
    // The size of a whole header, written by a recorder of another name.
    rlim_t wholeHeaderBytes() const {
        const fs::path whole = folder() / "recordings" / "whole.qrd";
        RecorderRig r(u16(whole), u16(settings));
        if (r.recorder->writeHeader(1700000000) != 0)
            return 0;
        return static_cast<rlim_t>(r.recorder->totalLength());
    }
    // Armed with the stream, which has delivered one message.
    static void recordOneMessage(RecorderRig& r, FakeStream& fft) {
        ASSERT_EQ(r.recorder->writeHeader(1700000000), 0);
        r.recorder->addStream(&fft);
        r.recorder->arm();
        auto message = fftMessage(1700000001, 100);
        fft.deliver(message.get());
    }
    // Runs `body` in a child whose files may not grow past `bytes`. The limit holds for the
    // library's log too, so the log starts empty and the child works in the test's folder with
    // the recording's short name (`shortRecording`): what it logs is then as long on any machine,
    // however long the path of the build folder.
    int inFolderWithFileLimit(rlim_t bytes, const std::function<int()>& body) const {
        fs::resize_file(install.path() / "logs" / "sarnlib.txt", 0);
        return inChildWithFileLimit(bytes, [&] { return ::chdir(folder().c_str()) == 0 ? body() : 101; });
    }
    fs::path streamFile(std::uint32_t key) const {
        return recording.parent_path() / ("cut.qrd." + std::to_string(key) + ".dat");
    }

    fs::path settings;
    fs::path recording;
    const fs::path shortRecording = fs::path("recordings") / "cut.qrd";
};

TEST_F(WriteFailureTest, AHeaderThatCannotBeWrittenGives30) {
    // The limit holds for the log too: one byte short of a whole header, measured here, leaves
    // the log room for its error line however long the folder's path is.
    const rlim_t headerBytes = wholeHeaderBytes();
    ASSERT_GT(headerBytes, 0u);
    const std::string line = "Error writing initial sarn data to file: " + shortRecording.string();
    ASSERT_LT(2 * line.size(), headerBytes) << "the log line would meet the limit first";
    const int result = inFolderWithFileLimit(headerBytes - 1, [&] {
        RecorderRig r(u16(shortRecording), u16(settings));
        return r.recorder->writeHeader(1700000000);
    });
    EXPECT_EQ(result, kestor::RECORD_HEADER_WRITE_FAILED);
    EXPECT_TRUE(logHas(line));
    EXPECT_FALSE(fs::exists(recording));
}

TEST_F(WriteFailureTest, AFailureWhileRecordingIsLoggedToldOnceAndNeverReadsAsGarbage) {
    // Room for the header and about thirty messages of a stream file; the final copy fails too.
    const int result = inChildWithFileLimit(48 * 1024, [&] {
        RecorderRig r(u16(recording), u16(settings));
        FakeStream fft(sarn::HW_FFT, 0x0102);
        if (r.recorder->writeHeader(1700000000) != 0)
            return 1;
        r.recorder->addStream(&fft);
        r.recorder->arm();
        for (int i = 0; i < 100; ++i) {
            auto message = fftMessage(1700000000 + i, 1500, static_cast<std::uint8_t>(i));
            fft.deliver(message.get());
        }
        const kestor::RecordCloseResult closed = r.recorder->close(1700000100);
        return closed == kestor::RecordCloseResult::UNFINISHED && r.recorder->writeFailed() &&
                       writeFailureNotices(r) == 1 && r.source->application.allValues().back() == EFBIG
                   ? 0
                   : 2;
    });
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(logHas("Cannot write stream message (errno 27): " + streamFile(0x0102).string()));
    EXPECT_TRUE(logHas("Cannot append stream data (errno 27): " + recording.string()));

    // The stream file keeps the whole messages written before the failure; the recovery
    // makes a recording of them.
    ASSERT_TRUE(fs::exists(streamFile(0x0102)));
    ASSERT_EQ(kestor::recoverRecording(u16(recording)), kestor::RecoveryResult::RECOVERED);
    PlaybackData data(u16(recording).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    const auto messages = sectionMessages(data, 0x0102);
    EXPECT_GT(messages.size(), 10u);
    EXPECT_LT(messages.size(), 100u);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        auto expected = fftMessage(static_cast<std::int32_t>(1700000000 + i), 1500, static_cast<std::uint8_t>(i));
        EXPECT_EQ(messages[i].first, 1700000000 + i);
        EXPECT_EQ(messages[i].second, payloadOf(*expected));
    }
    EXPECT_FALSE(fs::exists(streamFile(0x0102)));
}

TEST_F(WriteFailureTest, AFinalCopyThatCannotBeWrittenLeavesTheRecordingForRecovery) {
    // Each stream file fits under the limit, the recording with all three does not: the disk
    // that is full only when close copies the streams.
    constexpr int MESSAGES = 20;
    const std::vector<std::uint32_t> keys = {0x0102, 0x0202, 0x0302};
    const int result = inChildWithFileLimit(64 * 1024, [&] {
        RecorderRig r(u16(recording), u16(settings));
        std::vector<std::unique_ptr<FakeStream>> streams;
        if (r.recorder->writeHeader(1700000000) != 0)
            return 1;
        for (const std::uint32_t key : keys) {
            streams.push_back(std::make_unique<FakeStream>(sarn::HW_FFT, key, std::vector<std::uint8_t>{1, 2, 3}));
            r.recorder->addStream(streams.back().get());
        }
        r.recorder->arm();
        for (int i = 1; i <= MESSAGES; ++i)
            for (auto& stream : streams) {
                auto message = fftMessage(1700000000 + i, 1500, static_cast<std::uint8_t>(i + stream->streamKey()));
                stream->deliver(message.get());
            }
        if (r.recorder->writeFailed())
            return 2;  // the stream files were meant to fit
        const kestor::RecordCloseResult closed = r.recorder->close(1700000000 + MESSAGES);
        return closed == kestor::RecordCloseResult::UNFINISHED && writeFailureNotices(r) == 1 ? 0 : 3;
    });
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(logHas("Cannot append stream data (errno 27): " + recording.string()));
    EXPECT_TRUE(logHas("Recording left unfinished with its stream files; it is completed when opened once the disk "
                       "has room: " + recording.string()));

    // The header alone, its length still 0, and every stream file.
    const std::vector<std::uint8_t> unfinished = readFile(recording);
    ASSERT_GT(unfinished.size(), 14u);
    EXPECT_EQ(std::vector<std::uint8_t>(unfinished.begin() + 10, unfinished.begin() + 14),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
    std::uintmax_t streamBytes = 0;
    for (const std::uint32_t key : keys) {
        ASSERT_TRUE(fs::exists(streamFile(key))) << key;
        streamBytes += fs::file_size(streamFile(key));
    }
    {
        PlaybackData refused(u16(recording).c_str());
        EXPECT_EQ(refused.parseHeader(), kestor::OPEN_PLAYBACK_FILE_CORRUPT);
    }

    ASSERT_EQ(kestor::recoverRecording(u16(recording)), kestor::RecoveryResult::RECOVERED);
    // Header, stop time and count, then each section's head and its stream file: the cut
    // sections of the failed copy were taken back off the header.
    EXPECT_EQ(fs::file_size(recording), unfinished.size() + 8 + 8 * keys.size() + streamBytes);
    PlaybackData data(u16(recording).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(data.stopTime, 1700000000 + MESSAGES);
    ASSERT_EQ(data.sectionIndex.size(), keys.size());
    for (const std::uint32_t key : keys) {
        EXPECT_EQ(sectionState(data, key), (std::vector<std::uint8_t>{1, 2, 3}));
        const auto messages = sectionMessages(data, key);
        ASSERT_EQ(messages.size(), static_cast<std::size_t>(MESSAGES)) << key;
        for (int i = 1; i <= MESSAGES; ++i) {
            auto expected = fftMessage(1700000000 + i, 1500, static_cast<std::uint8_t>(i + key));
            EXPECT_EQ(messages[i - 1].second, payloadOf(*expected)) << key << " " << i;
        }
        EXPECT_FALSE(fs::exists(streamFile(key)));
    }
}

TEST_F(WriteFailureTest, AFailureBeforeAnyMessageWasKeptLeavesNothing) {
    // Room for the header and the stream's state, not for its first message.
    const rlim_t headerBytes = wholeHeaderBytes();
    ASSERT_GT(headerBytes, 0u);
    const int result = inFolderWithFileLimit(headerBytes + 64, [&] {
        RecorderRig r(u16(shortRecording), u16(settings));
        FakeStream fft(sarn::HW_FFT, 0x0102);
        if (r.recorder->writeHeader(1700000000) != 0)
            return 1;
        r.recorder->addStream(&fft);
        r.recorder->arm();
        auto message = fftMessage(1700000001, 1500);
        fft.deliver(message.get());
        if (!r.recorder->writeFailed() || writeFailureNotices(r) != 1)
            return 2;
        return r.recorder->close(1700000002) == kestor::RecordCloseResult::DISCARDED && fft.listenerCount() == 0 ? 0
                                                                                                                  : 3;
    });
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(logHas("Recording removed, a write failed before it held any data: " + shortRecording.string()));
    EXPECT_FALSE(fs::exists(recording));
    EXPECT_FALSE(fs::exists(streamFile(0x0102)));
}

TEST_F(WriteFailureTest, AStreamFileThatCannotBeCreatedBeforeArmIsNotToldAndDiscardLeavesNothing) {
    // 251 bytes: the recording's name fits the file system's limit, its stream file's does not.
    recording = folder() / "recordings" / (std::string(247, 'M') + ".qrd");
    RecorderRig r(u16(recording), u16(settings));
    FakeStream fft(sarn::HW_FFT, 0x0102);
    ASSERT_EQ(r.recorder->writeHeader(1700000000), 0);
    r.recorder->addStream(&fft);
    EXPECT_TRUE(r.recorder->writeFailed());
    EXPECT_EQ(writeFailureNotices(r), 0u);
    EXPECT_TRUE(logHas("Cannot create stream data file (errno 36): "));

    EXPECT_EQ(r.recorder->discard(), kestor::RecordCloseResult::DISCARDED);
    EXPECT_EQ(fft.listenerCount(), 0u);
    EXPECT_TRUE(fs::is_empty(recording.parent_path()));
    EXPECT_EQ(r.recorder->close(1700000001), kestor::RecordCloseResult::NOT_OPEN);
}

TEST_F(WriteFailureTest, ARecordingDeletedWhileWrittenIsReportedLostAndLeavesNothing) {
    RecorderRig r(u16(recording), u16(settings));
    FakeStream fft(sarn::HW_FFT, 0x0102);
    ASSERT_NO_FATAL_FAILURE(recordOneMessage(r, fft));
    fs::remove(recording);

    EXPECT_EQ(r.recorder->close(1700000002), kestor::RecordCloseResult::LOST);
    EXPECT_TRUE(logHas("Recording file deleted while it was written (errno 2): " + recording.string()));
    EXPECT_EQ(writeFailureNotices(r), 1u);
    EXPECT_FALSE(fs::exists(recording));
    EXPECT_FALSE(fs::exists(streamFile(0x0102)));
}

TEST_F(WriteFailureTest, ARecordingWhoseNameNoLongerLeadsToItIsToldAtTheNextFreeSpaceQuery) {
    // Writes to the open descriptors go on succeeding: only the name tells.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"folder removed", [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
        {"moved away", [](const fs::path& file) { fs::rename(file, file.string() + ".moved"); }},
        {"another file at the name", [](const fs::path& file) {
             fs::rename(file, file.string() + ".moved");
             std::ofstream(file) << "another";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(recording.parent_path());
        RecorderRig r(u16(recording), u16(settings));
        FakeStream fft(sarn::HW_FFT, 0x0102);
        ASSERT_NO_FATAL_FAILURE(recordOneMessage(r, fft));
        EXPECT_EQ(writeFailureNotices(r), 0u);

        c.spoil(recording);
        auto second = fftMessage(1700000002, 100);
        fft.deliver(second.get());
        EXPECT_EQ(writeFailureNotices(r), 0u) << "asked before the query was due";
        *r.monotonic += kestor::recording::FREE_SPACE_QUERY_INTERVAL;
        for (int i = 3; i < 6; ++i) {
            auto message = fftMessage(1700000000 + i, 100);
            fft.deliver(message.get());
        }
        EXPECT_EQ(writeFailureNotices(r), 1u);
        EXPECT_EQ(r.source->application.allValues().back(), static_cast<std::uintptr_t>(ENOENT));
        EXPECT_TRUE(r.recorder->writeFailed());
        EXPECT_EQ(r.recorder->systemError(), ENOENT);
        EXPECT_TRUE(logHas("Recording file no longer at its name while it was written (errno 2): " + recording.string()));
        r.recorder->close(1700000010);
        EXPECT_EQ(writeFailureNotices(r), 1u);
        fs::remove_all(recording.parent_path());
    }
}

}  // namespace
}  // namespace recordingfixture

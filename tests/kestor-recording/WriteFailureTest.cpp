// Write failures, forced with a file-size limit in a child process: the header's failure gives
// 30; a failure while recording is logged and told to the application once, and the file
// read back is refused or ends the cut stream, never garbage.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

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

    fs::path settings;
    fs::path recording;
};

TEST_F(WriteFailureTest, AHeaderThatCannotBeWrittenGives30) {
    const int result = inChildWithFileLimit(200, [&] {
        RecorderRig r(u16(recording), u16(settings));
        return r.recorder->writeHeader(1700000000);
    });
    EXPECT_EQ(result, kestor::RECORD_HEADER_WRITE_FAILED);
    EXPECT_TRUE(logHas("Error writing initial sarn data to file: " + recording.string()));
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
        r.recorder->close(1700000100);
        std::size_t errors = 0;
        for (const auto& [type, code] : r.source->application.all())
            errors += type == kestor::NOTIFY_ERROR && code == kestor::RECORD_WRITE_FAILED_CODE;
        return r.recorder->writeFailed() && errors == 1 ? 0 : 2;
    });
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(logHas("Cannot write stream message (errno 27): " + (folder() / "recordings" / "cut.258.dat").string()));
    EXPECT_TRUE(logHas("Cannot append stream data (errno 27): " + recording.string()));

    PlaybackData data(u16(recording).c_str());
    const sarn::OpenStatus status = data.parseHeader();
    ASSERT_TRUE(status == kestor::OPEN_PLAYBACK_FILE_CORRUPT || status == sarn::OPEN_CONNECTED) << status;
    if (status == sarn::OPEN_CONNECTED) {
        // Whatever is read holds whole messages of the recorded ones.
        for (const auto& [time, payload] : sectionMessages(data, 0x0102)) {
            auto expected = fftMessage(static_cast<std::int32_t>(time), 1500, static_cast<std::uint8_t>(time - 1700000000));
            EXPECT_EQ(payload, payloadOf(*expected));
        }
    }
    EXPECT_FALSE(fs::exists(folder() / "recordings" / "cut.258.dat"));
}

}  // namespace
}  // namespace recordingfixture

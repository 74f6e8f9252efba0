// The user's files beside a recording: a symbolic link at the recording's name is replaced, never
// written through; a file of the user's that has a stream file's name is never taken, cut or
// deleted, by the recorder, its close or the recovery; what an earlier recording under the same
// name left still goes. Through the recorder's own writer on fake streams and through the live
// session against the stand-in, in a real folder.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "kestor-session/MonitoringFixture.h"

#include "recording/RecordingRecovery.h"
#include "session/RecordedSources.h"
#include "streams/ServerStream.h"

#include <Sarn/TextConversion.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;

constexpr kestor::time32 USER_FILES_START = 1700000100;
constexpr std::uint32_t USER_FILES_FFT_KEY = 0x0102;

// A user's own notes of about 58 KB: text, so no stream file's state fits in it.
std::vector<std::uint8_t> siteNotes() {
    std::string text;
    for (int line = 1; text.size() < 58 * 1024; ++line)
        text += "Site survey, floor " + std::to_string(line % 7) + ", reading " + std::to_string(line) + "\n";
    return {text.begin(), text.end()};
}

// The names in a folder.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A stream file as a writer leaves it: an empty state and no messages.
const std::vector<std::uint8_t> EMPTY_STREAM_FILE(8, 0);

class UserFilesTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        settings = folder() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>";
        recordings = folder() / "recordings";
    }

    // Records `seconds` FFT messages (times start + 1...) to path and closes.
    kestor::RecordCloseResult record(const fs::path& path, int seconds) {
        RecorderRig r(u16(path), u16(settings));
        FakeStream fft(sarn::HW_FFT, USER_FILES_FFT_KEY, {0xAA, 0xBB});
        if (r.recorder->writeHeader(USER_FILES_START) != kestor::RECORD_HEADER_WRITTEN)
            return kestor::RecordCloseResult::NOT_OPEN;
        r.recorder->addStream(&fft);
        r.recorder->arm();
        for (int i = 1; i <= seconds; ++i) {
            auto message = fftMessage(USER_FILES_START + i, 50, static_cast<std::uint8_t>(i));
            fft.deliver(message.get());
        }
        return r.recorder->close(USER_FILES_START + seconds + 1);
    }

    // A child records like record() and is killed before it closes.
    void recordUntilKilled(const fs::path& path, int seconds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecorderRig r(u16(path), u16(settings));
            FakeStream fft(sarn::HW_FFT, USER_FILES_FFT_KEY, {0xAA, 0xBB});
            if (r.recorder->writeHeader(USER_FILES_START) != 0)
                ::_exit(1);
            r.recorder->addStream(&fft);
            r.recorder->arm();
            for (int i = 1; i <= seconds; ++i) {
                auto message = fftMessage(USER_FILES_START + i, 50, static_cast<std::uint8_t>(i));
                fft.deliver(message.get());
            }
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    // The FFT messages' times, when the file reads back as a recording.
    static std::vector<std::uint32_t> fftTimesIn(const fs::path& path) {
        PlaybackData data(u16(path).c_str());
        if (data.parseHeader() != sarn::OPEN_CONNECTED || data.sectionIndex.count(USER_FILES_FFT_KEY) == 0)
            return {};
        std::vector<std::uint32_t> times;
        for (const auto& [time, payload] : sectionMessages(data, USER_FILES_FFT_KEY))
            times.push_back(time);
        return times;
    }

    fs::path settings;
    fs::path recordings;
};

TEST_F(UserFilesTest, ARecordingOntoASymbolicLinkReplacesTheLinkAndLeavesWhatItPointsTo) {
    const fs::path precious = folder() / "precious.txt";
    const std::vector<std::uint8_t> notes = siteNotes();
    writeFile(precious, notes);
    const fs::path link = recordings / "Link.qrd";
    fs::create_symlink(precious, link);
    // A link to nothing: the recording is not created where it leads.
    const fs::path nowhere = folder() / "nowhere.qrd";
    const fs::path dangling = recordings / "Dangling.qrd";
    fs::create_symlink(nowhere, dangling);

    for (const fs::path& path : {link, dangling}) {
        SCOPED_TRACE(path.string());
        ASSERT_EQ(record(path, 3), kestor::RecordCloseResult::COMPLETED);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fftTimesIn(path),
                  (std::vector<std::uint32_t>{USER_FILES_START + 1, USER_FILES_START + 2, USER_FILES_START + 3}));
        PlaybackData data(u16(path).c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
        EXPECT_EQ(independentSummary(path.string()), librarySummary(data));
        EXPECT_TRUE(logHas("Symbolic link at the recording's name replaced, what it points to is left as it is: " +
                           path.string()));
    }
    EXPECT_EQ(readFile(precious), notes);
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    EXPECT_EQ(namesIn(recordings), (std::set<std::string>{"Dangling.qrd", "Link.qrd"}));
    EXPECT_EQ(namesIn(folder()), (std::set<std::string>{"LocalSettings.xml", "precious.txt", "recordings", "tmp"}));
}

TEST_F(UserFilesTest, AStreamFileNeverTakesANameThatHoldsAFileTheRecorderDidNotMake) {
    // The user's own file under the name of the stream file of key 7, and the stream file of key
    // 6 that an earlier recording under the same name left.
    const fs::path users = recordings / "Site.qrd.7.dat";
    const std::vector<std::uint8_t> notes = siteNotes();
    writeFile(users, notes);
    const fs::path leftover = recordings / "Site.qrd.6.dat";
    writeFile(leftover, EMPTY_STREAM_FILE);

    RecorderRig r(u16(recordings / "Site.qrd"), u16(settings));
    FakeStream interferers(sarn::INTERFERER, 6);
    FakeStream wifi(sarn::WIFI802_EVENT, 7);
    ASSERT_EQ(r.recorder->writeHeader(USER_FILES_START), kestor::RECORD_HEADER_WRITTEN);
    // The earlier recording's file goes as it always did; the user's is left.
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(logHas("Stale stream file removed: " + leftover.string()));
    r.recorder->addStream(&interferers);
    r.recorder->addStream(&wifi);
    EXPECT_EQ(readFile(users), notes);
    EXPECT_TRUE(r.recorder->writeFailed());
    EXPECT_EQ(r.recorder->systemError(), EEXIST);
    EXPECT_EQ(wifi.listenerCount(), 0u);
    EXPECT_TRUE(logHas("Stream data file not created, its name holds a file the recorder did not make (errno 17): " +
                       users.string()));

    // What the session does with a stream file that cannot be made: the recording goes, the
    // user's file stays.
    EXPECT_EQ(r.recorder->discard(), kestor::RecordCloseResult::DISCARDED);
    EXPECT_EQ(readFile(users), notes);
    EXPECT_EQ(namesIn(recordings), std::set<std::string>{"Site.qrd.7.dat"});
}

TEST_F(UserFilesTest, AFileThatTookAStreamFilesNameWhileRecordingIsLeftByTheClose) {
    const fs::path path = recordings / "Site.qrd";
    const fs::path streamFile = recordings / ("Site.qrd." + std::to_string(USER_FILES_FFT_KEY) + ".dat");
    RecorderRig r(u16(path), u16(settings));
    FakeStream fft(sarn::HW_FFT, USER_FILES_FFT_KEY, {0xAA, 0xBB});
    ASSERT_EQ(r.recorder->writeHeader(USER_FILES_START), kestor::RECORD_HEADER_WRITTEN);
    r.recorder->addStream(&fft);
    r.recorder->arm();
    auto message = fftMessage(USER_FILES_START + 1, 50);
    fft.deliver(message.get());
    // The user moves the stream file away and puts a file of their own under its name.
    fs::rename(streamFile, recordings / "moved.dat");
    const std::vector<std::uint8_t> notes = siteNotes();
    writeFile(streamFile, notes);

    EXPECT_EQ(r.recorder->close(USER_FILES_START + 2), kestor::RecordCloseResult::COMPLETED);
    EXPECT_EQ(readFile(streamFile), notes);
    EXPECT_TRUE(logHas("File left, it took the name of a stream file while it was written: " + streamFile.string()));
    EXPECT_EQ(fftTimesIn(path), std::vector<std::uint32_t>{USER_FILES_START + 1});
}

TEST_F(UserFilesTest, RecoveryLeavesFilesNamedLikeStreamFilesThatHoldNoStreamData) {
    const fs::path path = recordings / "Site.qrd";
    recordUntilKilled(path, 3);
    const std::vector<std::uint8_t> notes = siteNotes();
    const std::vector<std::uint8_t> empty;
    writeFile(recordings / "Site.qrd.7.dat", notes);
    writeFile(recordings / "Site.qrd.9.dat", empty);

    ASSERT_EQ(kestor::recoverRecording(u16(path)), kestor::RecoveryResult::RECOVERED);
    EXPECT_EQ(fftTimesIn(path),
              (std::vector<std::uint32_t>{USER_FILES_START + 1, USER_FILES_START + 2, USER_FILES_START + 3}));
    EXPECT_EQ(readFile(recordings / "Site.qrd.7.dat"), notes);
    EXPECT_EQ(readFile(recordings / "Site.qrd.9.dat"), empty);
    EXPECT_TRUE(logHas("Recovery leaves " + (recordings / "Site.qrd.7.dat").string() +
                       " as it is: it holds no stream data"));
    // The recording's own stream file went.
    EXPECT_EQ(namesIn(recordings), (std::set<std::string>{"Site.qrd", "Site.qrd.7.dat", "Site.qrd.9.dat"}));
}

TEST_F(UserFilesTest, ALinkToAnUnfinishedRecordingStaysALinkAndTheRecordingItNamesIsCompleted) {
    const fs::path path = recordings / "real.qrd";
    recordUntilKilled(path, 3);
    const fs::path elsewhere = folder() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path link = elsewhere / "Link.qrd";
    fs::create_symlink(path, link);

    ASSERT_EQ(kestor::recoverRecording(u16(link)), kestor::RecoveryResult::RECOVERED);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), path);
    EXPECT_EQ(fftTimesIn(path),
              (std::vector<std::uint32_t>{USER_FILES_START + 1, USER_FILES_START + 2, USER_FILES_START + 3}));
    EXPECT_EQ(namesIn(recordings), std::set<std::string>{"real.qrd"});
    EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{"Link.qrd"});
}

// The live session against the stand-in, recorded through the session's startRecording and
// stopRecording as the console records.
class UserFilesLiveTest : public kestortest::MonitoringTest {
protected:
    void SetUp() override {
        MonitoringTest::SetUp();
        settings = install.path() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings/>\n";
        recordings = install.path() / "recordings";
        fs::create_directories(recordings);
    }

    int start(KestorImpl& live, const fs::path& path) {
        return live.startRecording(u16(path).c_str(), u16(settings).c_str(), 0, 0, 7, nullptr);
    }

    // The keys of the streams the session records.
    static std::vector<std::uint32_t> recordedKeys(KestorImpl& live) {
        std::vector<std::uint32_t> keys;
        for (kestor::ServerStream* source : kestor::recordedSources(live))
            keys.push_back(source->streamKey());
        return keys;
    }

    // The recording reads back, with a section for each of the keys.
    static void expectReadsBack(const fs::path& path, const std::vector<std::uint32_t>& keys) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        PlaybackData data(u16(path).c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
        for (const std::uint32_t key : keys)
            EXPECT_EQ(data.sectionIndex.count(key), 1u) << key;
        EXPECT_EQ(independentSummary(path.string()), librarySummary(data));
    }

    static std::u16string u16(const fs::path& path) { return sarn::detail::toU16(path.string()); }

    fs::path settings;
    fs::path recordings;
};

TEST_F(UserFilesLiveTest, AUsersFileNamedLikeAStreamFileRefusesTheRecordingBeforeAnythingChanges) {
    kestortest::RecordingCallback callback;
    KestorImpl* live = monitoringAll(callback);
    const std::vector<std::uint32_t> keys = recordedKeys(*live);
    // The 802.11 stream's file is Site.qrd.7.dat.
    ASSERT_NE(std::find(keys.begin(), keys.end(), 7u), keys.end());

    const fs::path path = recordings / "Site.qrd";
    const fs::path users = recordings / "Site.qrd.7.dat";
    const std::vector<std::uint8_t> notes = siteNotes();
    writeFile(users, notes);
    // The recording the user agreed to replace, and a stream file an earlier recording under
    // its name left.
    const std::string earlierText = "an earlier recording";
    const std::vector<std::uint8_t> earlier(earlierText.begin(), earlierText.end());
    writeFile(path, earlier);
    const fs::path leftover = recordings / "Site.qrd.6.dat";
    writeFile(leftover, EMPTY_STREAM_FILE);

    EXPECT_EQ(start(*live, path), kestor::RECORD_STREAM_FILE_FAILED);
    EXPECT_EQ(live->getRecordingStartError(), EEXIST);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    live->stopRecording();
    EXPECT_EQ(readFile(users), notes);
    EXPECT_EQ(readFile(path), earlier);
    EXPECT_TRUE(logHas("Recording refused, the name of its stream file holds a file the recorder did not make; move "
                       "or rename that file: " +
                       users.string()));
    // A refused start changes nothing beside the name either: the earlier recording's leftover
    // goes only with a start that writes its header.
    EXPECT_TRUE(fs::exists(leftover));
    EXPECT_EQ(namesIn(recordings), (std::set<std::string>{"Site.qrd", "Site.qrd.6.dat", "Site.qrd.7.dat"}));

    // With the user's file moved away the recording is made, with the 802.11 stream.
    fs::rename(users, recordings / "notes.txt");
    ASSERT_EQ(start(*live, path), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    live->stopRecording();
    expectReadsBack(path, keys);
    EXPECT_EQ(readFile(recordings / "notes.txt"), notes);
    EXPECT_EQ(namesIn(recordings), (std::set<std::string>{"Site.qrd", "notes.txt"}));
    shutdownKestor(live);
}

TEST_F(UserFilesLiveTest, ARecordingOntoASymbolicLinkReplacesTheLinkNotWhatItPointsTo) {
    kestortest::RecordingCallback callback;
    KestorImpl* live = monitoringAll(callback);
    const std::vector<std::uint32_t> keys = recordedKeys(*live);
    const fs::path precious = install.path() / "precious.txt";
    const std::vector<std::uint8_t> notes = siteNotes();
    writeFile(precious, notes);
    const fs::path link = recordings / "Link.qrd";
    fs::create_symlink(precious, link);

    // Refused by a file of the user's under a stream file's name: the link stays as well.
    const fs::path users = recordings / ("Link.qrd." + std::to_string(keys.front()) + ".dat");
    writeFile(users, notes);
    EXPECT_EQ(start(*live, link), kestor::RECORD_STREAM_FILE_FAILED);
    EXPECT_EQ(live->getRecordingStartError(), EEXIST);
    live->stopRecording();
    EXPECT_EQ(fs::read_symlink(link), precious);
    EXPECT_EQ(readFile(users), notes);
    fs::remove(users);

    ASSERT_EQ(start(*live, link), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    live->stopRecording();
    EXPECT_EQ(readFile(precious), notes);
    expectReadsBack(link, keys);
    EXPECT_EQ(namesIn(recordings), std::set<std::string>{"Link.qrd"});
    shutdownKestor(live);
}

}  // namespace
}  // namespace recordingfixture

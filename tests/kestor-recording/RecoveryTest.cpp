// Recovery of recordings whose writer ended without close: a child process records and is
// killed, then stream files are crafted beside the recording. Recovery takes only what it can
// rebuild from stream files of this recording, and otherwise changes nothing.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "playback/PlaybackController.h"
#include "recording/RecordingRecovery.h"
#include "session/PlaybackSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <string_view>
#include <utility>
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

    // A child writes the header at start and, through real writers, a message a second for
    // `seconds` seconds (times start + 1...) to each FFT stream (state {0xAA, 0xBB}), and is
    // killed without closing. Keys: FFT streams; a cache stream of key 0x0706 records its state
    // only.
    void recordInAChildAndKill(int seconds, kestor::time32 start = RECORD_START,
                               std::vector<std::uint32_t> fftKeys = {0x0102}, bool withCache = false) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecorderRig r(u16(recording), u16(settings));
            std::vector<std::unique_ptr<FakeStream>> streams;
            for (const std::uint32_t key : fftKeys)
                streams.push_back(std::make_unique<FakeStream>(sarn::HW_FFT, key, std::vector<std::uint8_t>{0xAA, 0xBB}));
            FakeStream cache(kestor::CACHE_REQUEST_TYPE, 0x0706, {0xCC});
            if (r.recorder->writeHeader(start) != 0)
                ::_exit(1);
            for (auto& stream : streams)
                r.recorder->addStream(stream.get());
            if (withCache)
                r.recorder->addStream(&cache);
            r.recorder->arm();
            for (int i = 1; i <= seconds; ++i)
                for (auto& stream : streams) {
                    auto message = fftMessage(start + i, 50, static_cast<std::uint8_t>(i));
                    stream->deliver(message.get());
                }
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    fs::path streamFile(const std::string& name) const { return recording.parent_path() / name; }

    fs::path settings;
    fs::path recording;
};

TEST_F(RecoveryTest, CompletesTheGoodStreamsAndDropsWhatWasCut) {
    recordInAChildAndKill(3);
    ASSERT_TRUE(fs::exists(streamFile("session.qrd.258.dat")));
    // A message cut short after a whole one.
    writeFile(streamFile("session.qrd.6.dat"), StreamFile()
                                               .u32(2).raw({7, 7}).u32(0)
                                               .u32(RECORD_START + 5).u32(3).raw({1, 2, 3})
                                               .u32(RECORD_START + 6).u32(10).raw({1, 2, 3, 4})
                                               .bytes);
    // A payload length past the end.
    writeFile(streamFile("session.qrd.7.dat"),
              StreamFile().u32(0).u32(0).u32(RECORD_START + 9).u32(0xFFFFFFF0).raw({1}).bytes);
    // A state running past the end: the stream is dropped, and the file, which no writer
    // leaves (a writer's holds its whole state from its first write), stays as it is.
    const std::vector<std::uint8_t> notAStreamFile = StreamFile().u32(0xFFFFFF00).raw({1, 2, 3, 4}).bytes;
    writeFile(streamFile("session.qrd.5.dat"), notAStreamFile);
    // Names that are no stream file of this recording; one in the earlier naming is not taken
    // beside files of the current one.
    const std::vector<std::string> strays = {"session.qrd.12a.dat", "session.qrd.012.dat", "session.qrd.5.dat.bak",
                                             "other.5.dat",         "session.qrd.-5.dat",  "session.qrd..dat",
                                             "session.9.dat"};
    for (const std::string& stray : strays)
        writeFile(streamFile(stray), StreamFile().u32(0).u32(0).bytes);
    const std::vector<std::uint8_t> header = readFile(recording);

    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
    EXPECT_TRUE(logHas("Recovery drops stream 5: its state runs past the end of " + streamFile("session.qrd.5.dat").string()));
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

    for (const char* used : {"session.qrd.258.dat", "session.qrd.6.dat", "session.qrd.7.dat"})
        EXPECT_FALSE(fs::exists(streamFile(used))) << used;
    EXPECT_EQ(readFile(streamFile("session.qrd.5.dat")), notAStreamFile);
    EXPECT_TRUE(logHas("Recovery leaves " + streamFile("session.qrd.5.dat").string() +
                       " as it is: it holds no stream data"));
    for (const std::string& stray : strays)
        EXPECT_TRUE(fs::exists(streamFile(stray))) << stray;
    // Nothing else was left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(recording.parent_path()))
        ++files;
    EXPECT_EQ(files, strays.size() + 2);
}

TEST_F(RecoveryTest, WithoutMessagesTheStopTimeIsTheRecordStart) {
    recordInAChildAndKill(0);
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
        ASSERT_EQ(r.recorder->arm(), 0);
        EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::BUSY);
        r.recorder->close(RECORD_START + 1);
    }
    const std::vector<std::uint8_t> closed = readFile(recording);
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::NOT_NEEDED);
    EXPECT_EQ(readFile(recording), closed);

    recordInAChildAndKill(2);
    std::vector<std::uint8_t> cut = readFile(recording);
    cut.resize(cut.size() / 2);
    writeFile(recording, cut);
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::FAILED);
    EXPECT_TRUE(logHas("Recording not recovered, its header is incomplete"));
    EXPECT_EQ(readFile(recording), cut);
    EXPECT_TRUE(fs::exists(streamFile("session.qrd.258.dat")));

    writeFile(recording, {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd', 'i', 'n', 'g'});
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::FAILED);
    EXPECT_EQ(kestor::recoverRecording(u16(folder() / "absent.qrd")), RecoveryResult::FAILED);
}

TEST_F(RecoveryTest, AClosedRecordingWhoseLengthReadsZeroIsLeftAsItIsWithoutStreamFiles) {
    {
        RecorderRig r(u16(recording), u16(settings));
        ASSERT_EQ(r.recorder->writeHeader(RECORD_START), 0);
        std::vector<std::unique_ptr<FakeStream>> streams;
        for (std::uint32_t key = 1; key <= 8; ++key) {
            streams.push_back(std::make_unique<FakeStream>(sarn::HW_FFT, key << 8 | 2, std::vector<std::uint8_t>{7}));
            r.recorder->addStream(streams.back().get());
        }
        for (auto& stream : streams) {
            auto message = fftMessage(RECORD_START + 1, 100);
            stream->deliver(message.get());
        }
        ASSERT_EQ(r.recorder->close(RECORD_START + 2), kestor::RecordCloseResult::COMPLETED);
    }
    // The length word damaged; nothing else beside the file.
    std::vector<std::uint8_t> damaged = readFile(recording);
    std::fill(damaged.begin() + 10, damaged.begin() + 14, 0);
    writeFile(recording, damaged);
    const auto hashOf = [](const std::vector<std::uint8_t>& bytes) {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    const std::size_t before = hashOf(damaged);

    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::FAILED);
    EXPECT_TRUE(logHas("Recording not recovered, it holds"));
    EXPECT_TRUE(logHas("bytes past its header and no stream file of it; left as it is: " + recording.string()));
    EXPECT_EQ(hashOf(readFile(recording)), before);

    // Opened for play-back, which completes unfinished recordings first: refused as damaged,
    // and still as it was.
    kestor::PlaybackController* controller = kestor::openPlaybackSession(u16(recording).c_str(), nullptr, false);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->parseHeader(), kestor::OPEN_PLAYBACK_FILE_CORRUPT);
    kestor::closePlaybackSession(controller);
    EXPECT_EQ(hashOf(readFile(recording)), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(recording.parent_path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(RecoveryTest, StreamFilesOfAnEarlierRecordingUnderTheSameNameAreNeitherKeptNorTaken) {
    // An earlier recording of other bands, killed an hour before: its stream files stay.
    recordInAChildAndKill(5, RECORD_START - 3600, {0x0102, 0x0302});
    ASSERT_TRUE(fs::exists(streamFile("session.qrd.770.dat")));

    // The new recording removes them when it starts, and is killed after 3 s.
    recordInAChildAndKill(3, RECORD_START, {0x0102, 0x0202}, true);
    EXPECT_FALSE(fs::exists(streamFile("session.qrd.770.dat")));
    EXPECT_TRUE(logHas("Stale stream file removed: " + streamFile("session.qrd.770.dat").string()));

    // Ones that appear after it started (left by a writer that held them then) are older
    // than it: one with messages, one with its state only, last written before the start.
    writeFile(streamFile("session.qrd.1030.dat"),
              StreamFile().u32(0).u32(0).u32(RECORD_START - 100).u32(2).raw({1, 2}).bytes);
    writeFile(streamFile("session.qrd.1799.dat"), StreamFile().u32(1).raw({9}).u32(0).bytes);
    fs::last_write_time(streamFile("session.qrd.1799.dat"),
                        fs::last_write_time(streamFile("session.qrd.1799.dat")) - std::chrono::hours(24 * 365 * 10));

    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
    EXPECT_TRUE(logHas("Recovery leaves stream file " + streamFile("session.qrd.1030.dat").string()));
    PlaybackData data(u16(recording).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    RecordingSummary expected;
    expected.stop = RECORD_START + 3;
    expected.sections[0x0102] = {2, {RECORD_START + 1, RECORD_START + 2, RECORD_START + 3}};
    expected.sections[0x0202] = {2, {RECORD_START + 1, RECORD_START + 2, RECORD_START + 3}};
    expected.sections[0x0706] = {1, {}};  // the state-only stream of this recording
    EXPECT_EQ(librarySummary(data), expected);
    EXPECT_EQ(independentSummary(recording.string()), expected);
    // What was not taken is left where it was.
    EXPECT_TRUE(fs::exists(streamFile("session.qrd.1030.dat")));
    EXPECT_TRUE(fs::exists(streamFile("session.qrd.1799.dat")));
}

TEST_F(RecoveryTest, AMissingStreamFileIsCountedAndItsKindOfDataNamed) {
    // The streams of a session monitoring the fake source's two Wi-Fi bands (ids 0 and -1).
    struct Stream {
        std::uint32_t key;
        const char* kind;
    };
    std::vector<Stream> streams;
    // A band's three FFT streams, by the protocol sub-type in their key, each named for what it holds.
    const std::pair<std::uint32_t, const char*> fftStreams[] = {
        {0, "FFT duty cycle"}, {2, "current spectrum"}, {1, "average spectrum"}};
    for (const std::uint32_t band : {0u, 1u}) {
        for (const auto& [subType, kind] : fftStreams)
            streams.push_back({2u | band << 8 | subType << 16, kind});
        streams.push_back({5u | band << 8, "duty cycle"});
        streams.push_back({0x10005u | band << 8, "duty-cycle history"});
    }
    streams.push_back({6, "interferers"});
    streams.push_back({7, "Wi-Fi traffic"});
    streams.push_back({0x706, "device statistics"});
    streams.push_back({0x50706, "channel summaries"});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecorderRig r(u16(recording), u16(settings));
        std::vector<std::unique_ptr<FakeStream>> fakes;
        for (const Stream& stream : streams)
            fakes.push_back(std::make_unique<FakeStream>(
                (stream.key & 0xFF) == 2 ? sarn::HW_FFT : kestor::CACHE_REQUEST_TYPE, stream.key,
                std::vector<std::uint8_t>{0xAA}));
        if (r.recorder->writeHeader(RECORD_START) != 0)
            ::_exit(1);
        for (auto& fake : fakes)
            r.recorder->addStream(fake.get());
        r.recorder->arm();
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    // Each stream file missing in turn, beside a copy of the unfinished recording.
    const fs::path original = recording;
    for (const Stream& missing : streams) {
        SCOPED_TRACE(missing.key);
        const fs::path folder = original.parent_path() / ("without-" + std::to_string(missing.key));
        fs::create_directories(folder);
        recording = folder / "session.qrd";
        fs::copy_file(original, recording);
        for (const Stream& stream : streams)
            if (stream.key != missing.key)
                fs::copy_file(original.parent_path() / ("session.qrd." + std::to_string(stream.key) + ".dat"),
                              folder / ("session.qrd." + std::to_string(stream.key) + ".dat"));
        ASSERT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
        EXPECT_TRUE(logHas("Recording recovered with 13 of 14 streams, without its " + std::string(missing.kind) +
                           ": " + recording.string()));
    }
    recording = original;
    ASSERT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
    EXPECT_TRUE(logHas("Recording recovered with 14 of 14 streams: " + recording.string()));
}

TEST_F(RecoveryTest, TheCleanUpBeforeARecordingRemovesOnlyWhatHoldsAStreamFilesData) {
    // A closed recording the user named like a stream file of the next one, a text file, and
    // bytes whose state fits but whose messages do not end the file; beside them a stream file
    // an earlier recording of the next one's name left.
    const fs::path userRecording = streamFile("Site.qrd.7.dat");
    {
        RecorderRig r(u16(userRecording), u16(settings));
        FakeStream fft(sarn::HW_FFT, 0x0102);
        ASSERT_EQ(r.recorder->writeHeader(RECORD_START), 0);
        r.recorder->addStream(&fft);
        r.recorder->arm();
        for (int i = 1; i <= 3; ++i) {
            auto message = fftMessage(RECORD_START + i, 500);
            fft.deliver(message.get());
        }
        ASSERT_EQ(r.recorder->close(RECORD_START + 4), kestor::RecordCloseResult::COMPLETED);
    }
    const std::string notes = "Site survey, second floor\n";
    writeFile(streamFile("Site.qrd.8.dat"), std::vector<std::uint8_t>(notes.begin(), notes.end()));
    writeFile(streamFile("Site.qrd.9.dat"), StreamFile().u32(0).u32(0).u32(RECORD_START).u32(2).raw({1, 2, 3}).bytes);
    writeFile(streamFile("Site.qrd.10.dat"), StreamFile().u32(0).u32(5).u32(RECORD_START).u32(1).raw({1}).bytes);
    const std::vector<std::string> kept = {"Site.qrd.7.dat", "Site.qrd.8.dat", "Site.qrd.9.dat", "Site.qrd.10.dat"};
    std::map<std::string, std::vector<std::uint8_t>> before;
    for (const std::string& name : kept)
        before[name] = readFile(streamFile(name));
    const fs::path stale = streamFile("Site.qrd.770.dat");
    writeFile(stale, StreamFile().u32(1).raw({9}).u32(2).u32(RECORD_START - 60).u32(2).raw({1, 2})
                         .u32(RECORD_START - 59).u32(0).bytes);

    RecorderRig r(u16(streamFile("Site.qrd")), u16(settings));
    ASSERT_EQ(r.recorder->writeHeader(RECORD_START + 100), 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(logHas("Stale stream file removed: " + stale.string()));
    for (const std::string& name : kept) {
        EXPECT_EQ(readFile(streamFile(name)), before[name]) << name;
        EXPECT_TRUE(logHas("File left, it is named like a stream file but holds other data: " + streamFile(name).string()))
            << name;
    }
    EXPECT_EQ(r.recorder->close(RECORD_START + 101), kestor::RecordCloseResult::COMPLETED);
    PlaybackData data(u16(userRecording).c_str());
    EXPECT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
}

// Pairs of names an earlier recorder gave the same stream files: each pair's recordings, killed
// one after the other, or written at once, come back with exactly their own messages.
struct NamePair {
    std::string first;
    std::string second;
};
const std::vector<NamePair> NAME_PAIRS = {
    {"Office.1", "Office.2"},
    {"Recording 2026-12-16 06.10.15", "Recording 2026-12-16 06.10.48"},
    {"Office", "Office.qrd"},
    {"site.a.b.qrd", "site.a.b.bak"},
};
constexpr kestor::time32 SECOND_START = RECORD_START + 60;

RecordingSummary firstOfPair() {
    RecordingSummary summary;
    summary.stop = RECORD_START + 3;
    summary.sections[0x0102] = {2, {RECORD_START + 1, RECORD_START + 2, RECORD_START + 3}};
    return summary;
}

RecordingSummary secondOfPair() {
    RecordingSummary summary;
    summary.stop = SECOND_START + 5;
    for (const std::uint32_t key : {0x0102u, 0x0202u})
        summary.sections[key] = {2, {SECOND_START + 1, SECOND_START + 2, SECOND_START + 3, SECOND_START + 4,
                                     SECOND_START + 5}};
    return summary;
}

RecordingSummary summaryOf(const fs::path& path) {
    PlaybackData data(u16(path).c_str());
    if (data.parseHeader() != sarn::OPEN_CONNECTED)
        return {};
    return librarySummary(data);
}

TEST_F(RecoveryTest, RecordingsWhoseNamesDifferAfterTheLastDotKeepTheirOwnStreamFiles) {
    const fs::path folder = recording.parent_path();
    for (const NamePair& pair : NAME_PAIRS)
        for (const bool firstRecoveredFirst : {true, false}) {
            SCOPED_TRACE(pair.first + " / " + pair.second + (firstRecoveredFirst ? ", first first" : ", second first"));
            fs::remove_all(folder);
            fs::create_directories(folder);
            recording = folder / pair.first;
            recordInAChildAndKill(3, RECORD_START, {0x0102});
            recording = folder / pair.second;
            recordInAChildAndKill(5, SECOND_START, {0x0102, 0x0202});
            EXPECT_FALSE(logHas("Stale stream file removed"));

            std::vector<fs::path> order = {folder / pair.first, folder / pair.second};
            if (!firstRecoveredFirst)
                std::swap(order[0], order[1]);
            for (const fs::path& path : order)
                EXPECT_EQ(kestor::recoverRecording(u16(path)), RecoveryResult::RECOVERED) << path;
            EXPECT_EQ(summaryOf(folder / pair.first), firstOfPair());
            EXPECT_EQ(summaryOf(folder / pair.second), secondOfPair());
            std::size_t files = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
                ++files;
            EXPECT_EQ(files, 2u);
        }
}

TEST_F(RecoveryTest, TwoRecordingsWrittenAtOnceWhoseNamesDifferAfterTheLastDotKeepTheirOwnMessages) {
    for (const NamePair& pair : NAME_PAIRS) {
        SCOPED_TRACE(pair.first + " / " + pair.second);
        const fs::path first = recording.parent_path() / pair.first;
        const fs::path second = recording.parent_path() / pair.second;
        RecorderRig a(u16(first), u16(settings));
        RecorderRig b(u16(second), u16(settings));
        FakeStream aStream(sarn::HW_FFT, 0x0102, {0xAA, 0xBB});
        FakeStream bStream(sarn::HW_FFT, 0x0102, {0xAA, 0xBB});
        ASSERT_EQ(a.recorder->writeHeader(RECORD_START), 0);
        a.recorder->addStream(&aStream);
        ASSERT_EQ(b.recorder->writeHeader(SECOND_START), 0);
        b.recorder->addStream(&bStream);
        for (int i = 1; i <= 5; ++i) {
            if (i <= 3) {
                auto message = fftMessage(RECORD_START + i, 50);
                aStream.deliver(message.get());
            }
            auto message = fftMessage(SECOND_START + i, 50);
            bStream.deliver(message.get());
        }
        EXPECT_EQ(a.recorder->close(RECORD_START + 3), kestor::RecordCloseResult::COMPLETED);
        EXPECT_EQ(b.recorder->close(SECOND_START + 5), kestor::RecordCloseResult::COMPLETED);
        RecordingSummary expectedSecond = secondOfPair();
        expectedSecond.sections.erase(0x0202);
        EXPECT_EQ(summaryOf(first), firstOfPair());
        EXPECT_EQ(summaryOf(second), expectedSecond);
    }
}

TEST_F(RecoveryTest, StreamFilesOfTheEarlierNamingAreTakenOnlyWhereNoOtherRecordingCouldOwnThem) {
    const fs::path folder = recording.parent_path();
    // What an earlier recorder left for Office.1: its files named Office.<key>.dat.
    const auto leaveEarlierNaming = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        recording = folder / "Office.1";
        recordInAChildAndKill(3, RECORD_START, {0x0102});
        fs::rename(folder / "Office.1.258.dat", folder / "Office.258.dat");
    };

    leaveEarlierNaming();
    EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::RECOVERED);
    EXPECT_EQ(summaryOf(recording), firstOfPair());
    EXPECT_FALSE(fs::exists(folder / "Office.258.dat"));

    // Office.2 beside it, or Office (whose files are named so now): left as they are.
    for (const char* other : {"Office.2", "Office"}) {
        SCOPED_TRACE(other);
        leaveEarlierNaming();
        writeFile(folder / other, {'x'});
        const std::vector<std::uint8_t> before = readFile(recording);
        EXPECT_EQ(kestor::recoverRecording(u16(recording)), RecoveryResult::FAILED);
        EXPECT_TRUE(logHas("may belong to another recording in its folder; left as they are: " + recording.string()));
        EXPECT_EQ(readFile(recording), before);
        EXPECT_TRUE(fs::exists(folder / "Office.258.dat"));
    }
}

}  // namespace
}  // namespace recordingfixture

// The recorder against a fake protocol session and fake streams: header results, sections,
// stop criteria and their one notification, progress, file names, destruction without close.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"

#include "recording/RecordStreamWriters.h"
#include "recording/RecordingHeaderWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;
using kestor::RecordController;

// Drives a RecordController through RecorderRig, whose clocks, free space and protocol session are
// fakes the tests set, and checks the result mostly by reading the finished file with
// PlaybackData. The usual order is writeHeader, addStream, arm, messages, then close. While
// recording, the streams' data goes to files of their own beside the recording; close brings them
// together as sections and removes them. Stop limits are tested without real data by accounting
// bytes through addBytes, and the stop shows as a notification collected by the fake application.
constexpr std::uint32_t FFT_KEY = 0x0102;  // FFT of band -1
constexpr std::uint32_t CACHE_KEY = 0x0706;

// Gives the tests a small settings file, which writeHeader copies into the header and without
// which it fails, and a rig bound to a recording path below the test's folder.
class RecordControllerTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        settings = folder() / "LocalSettings.xml";
        std::ofstream(settings) << "<settings spectrum=\"view\"/>";
    }

    fs::path recordingPath(const std::string& name = "session.qrd") const { return folder() / "recordings" / name; }
    // Stop mode 0 sets no limit of its own, which leaves the 500 MB cap and the free-space check
    // as the reasons to stop.
    RecorderRig rig(int stopMode = 0, int stopLimit = 0, std::vector<std::u16string> configs = {},
                    const std::string& name = "session.qrd") {
        return RecorderRig(u16(recordingPath(name)), u16(settings), stopMode, stopLimit, std::move(configs));
    }
    // Counts over all notifications received so far and does not stop at the first match, so a
    // second stop notification would show up as 2.
    static std::size_t stopNotifications(RecorderRig& r) {
        std::size_t n = 0;
        for (const auto& [type, code] : r.source->application.all())
            n += type == kestor::NOTIFY_DATA && code == kestor::RECORD_STOP_CODE;
        return n;
    }

    fs::path settings;
};

TEST_F(RecordControllerTest, StoppedAtOnceHoldsHeaderStatesAndNoMessages) {
    RecorderRig r = rig();
    FakeStream fft(sarn::HW_FFT, FFT_KEY, {1, 2, 3, 4, 5});
    FakeStream cache(kestor::CACHE_REQUEST_TYPE, CACHE_KEY);  // saves nothing
    ASSERT_EQ(r.recorder->writeHeader(1700000050), kestor::RECORD_HEADER_WRITTEN);
    r.recorder->addStream(&fft);
    r.recorder->addStream(&cache);
    r.recorder->arm();
    // The key is written in decimal: 0x0102 gives session.qrd.258.dat. The file is there before
    // any message has arrived.
    EXPECT_TRUE(fs::exists(r.recorder->basePath() + std::to_string(FFT_KEY) + ".dat"));
    r.recorder->close(1700000060);
    // Close must take the recorder off its streams, or a later delivery would reach a finished
    // recording.
    EXPECT_EQ(fft.listenerCount(), 0u);
    EXPECT_EQ(cache.listenerCount(), 0u);

    PlaybackData data(u16(recordingPath()).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(data.headerTag, 0x1122334455667788ULL);
    EXPECT_EQ(data.recordStartTime, 1700000050);
    EXPECT_EQ(data.stopTime, 1700000060);
    EXPECT_EQ(data.sessionStartTime, 1700000000);
    EXPECT_EQ(data.clientCount, 2);
    EXPECT_EQ(data.classifiers.size(), 2u);
    EXPECT_EQ(data.radioBands.size(), 1u);
    EXPECT_EQ(data.monitoredBandCount, 2);
    EXPECT_EQ(data.sensorStatus.uptimeSecs, 4242u);
    // The rig's session is master unless a test changes it, so this header holds no master bands
    // and no channel map.
    EXPECT_EQ(data.sessionFlags, kestor::SESSION_FLAG_MASTER);
    ASSERT_EQ(data.sectionIndex.size(), 2u);
    EXPECT_EQ(sectionState(data, FFT_KEY), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(data.sectionIndex[FFT_KEY].messageCount, 0u);
    // A stream that saves no state and gets no message still has a section, so the reader can tell
    // that it was recorded.
    EXPECT_EQ(data.sectionIndex[CACHE_KEY].stateLength, 0u);
    EXPECT_EQ(data.sectionIndex[CACHE_KEY].messageCount, 0u);
    // An empty state is an 8-byte section: its key and length, then the two zero words.
    EXPECT_EQ(data.sectionIndex[CACHE_KEY].firstMessagePosition - data.sectionIndex[CACHE_KEY].statePosition, 4u);
    // The stream files are gone.
    for (const auto& entry : fs::directory_iterator(recordingPath().parent_path()))
        EXPECT_EQ(entry.path().extension(), ".qrd") << entry.path();
}

TEST_F(RecordControllerTest, MessagesOfEveryWriterKindReachTheirSections) {
    RecorderRig r = rig();
    FakeStream fft(sarn::HW_FFT, FFT_KEY);
    FakeStream aq(sarn::AQ, 0x0105);
    FakeStream interferers(sarn::INTERFERER, 6);
    FakeStream wifi(sarn::WIFI802_EVENT, 7);
    FakeStream other(sarn::PVF, 3, {9});
    ASSERT_EQ(r.recorder->writeHeader(1700000050), 0);
    // The request type picks the kind of writer, and the key names the section; the keys differ
    // here because a second stream under one key is refused.
    for (FakeStream* s : {&fft, &aq, &interferers, &wifi, &other})
        r.recorder->addStream(s);
    r.recorder->arm();

    auto plain = fftMessage(1700000051, 100, 3);
    HwFftHDData hd(nullptr, 1700000052, sarn::HWFFT_HD_SUBTYPE_3);
    hd.setCount(30);
    hd.data.assign(hd.getSize(), 0xAB);
    SmcAqData aqMessage;
    aqMessage.timestamp = 1700000053;
    aqMessage.count = 1;
    aqMessage.channels.resize(1);
    aqMessage.channels[0].id = 6;
    InterfererEventData event;
    event.timestamp = 1700000054;
    event.event = InterfererEventData::EVENT_UP;
    event.deviceId = 77;
    Wifi802EventData network;
    network.timestamp = 1700000055;
    network.kind = 1;
    network.rssi = -51.5f;
    fft.deliver(plain.get());
    fft.deliver(&hd);
    fft.deliver(nullptr);  // no message: nothing written
    aq.deliver(&aqMessage);
    interferers.deliver(&event);
    wifi.deliver(&network);
    other.deliver(plain.get());  // a state-only writer ignores messages
    r.recorder->close(1700000060);

    PlaybackData data(u16(recordingPath()).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    using Messages = std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>;
    // Both FFT message forms go through one writer and land in one section in order of delivery.
    // The exact comparison also proves that the null delivery left no entry behind.
    EXPECT_EQ(sectionMessages(data, FFT_KEY),
              (Messages{{1700000051, payloadOf(*plain)}, {1700000052, payloadOf(hd)}}));
    EXPECT_EQ(sectionMessages(data, 0x0105), (Messages{{1700000053, payloadOf(aqMessage)}}));
    EXPECT_EQ(sectionMessages(data, 6), (Messages{{1700000054, payloadOf(event)}}));
    EXPECT_EQ(sectionMessages(data, 7), (Messages{{1700000055, payloadOf(network)}}));
    // The message sent to this stream was a valid one, so the empty list shows that its writer
    // drops messages, while its state below is kept.
    EXPECT_EQ(sectionMessages(data, 3), Messages{});
    EXPECT_EQ(sectionState(data, 3), std::vector<std::uint8_t>{9});
}

// The blocks have their own rigs, so a recorder is destroyed before the next case begins, and its
// clean-up of an unfinished file belongs to the case.
TEST_F(RecordControllerTest, HeaderResultsAndTheirLogLines) {
    {
        // 26: a reader holds the file.
        std::ofstream(recordingPath("held.qrd")) << "kept as it is";
        // A flock lock belongs to the open file description and not to the process, so this second
        // descriptor conflicts with the recorder's just as another program's would.
        const int reader = ::open(recordingPath("held.qrd").c_str(), O_RDONLY);
        ASSERT_EQ(::flock(reader, LOCK_SH), 0);
        RecorderRig r = rig(0, 0, {}, "held.qrd");
        EXPECT_EQ(r.recorder->writeHeader(1), kestor::RECORD_FILE_BUSY);
        EXPECT_TRUE(logHas("Cannot open record file for writing, file busy: " + recordingPath("held.qrd").string()));
        // The recorder goes while the lock is still held: its destructor deletes unfinished
        // recordings, but must leave alone a file it was never able to take over.
        r.recorder.reset();
        ::close(reader);
        EXPECT_EQ(readFile(recordingPath("held.qrd")).size(), 13u);  // neither cut nor deleted
    }
    {
        // Errno 2 is ENOENT: the recorder does not create a missing parent folder, it reports the
        // failure.
        RecorderRig r(u16(folder() / "missing" / "a.qrd"), u16(settings));
        EXPECT_EQ(r.recorder->writeHeader(1), kestor::RECORD_OPEN_FAILED);
        EXPECT_TRUE(logHas("Attempt to open file for recording failed (errno 2): " + (folder() / "missing" / "a.qrd").string()));
    }
    // 10 MB is 10 * 1048576 = 10485760 bytes, so the first value is one byte short. The second is
    // a query that fails, which counts as too little space.
    for (std::optional<std::uint64_t> free : {std::optional<std::uint64_t>(10485759), std::optional<std::uint64_t>()}) {
        RecorderRig r = rig(0, 0, {}, "low.qrd");
        *r.freeBytes = free;
        EXPECT_EQ(r.recorder->writeHeader(1), kestor::RECORD_LOW_DISK);
        EXPECT_TRUE(r.recorder->lowDisk());
        EXPECT_TRUE(logHas("Not enough free disk space to begin recording session (10MB is needed)"));
        r.recorder->close(2);
        EXPECT_FALSE(fs::exists(recordingPath("low.qrd")));  // the empty file is deleted
    }
    {
        RecorderRig r = rig(0, 0, {}, "exact.qrd");
        *r.freeBytes = 10485760;
        // Exactly 10 MB is enough: the limit itself passes.
        EXPECT_EQ(r.recorder->writeHeader(1), kestor::RECORD_HEADER_WRITTEN);
    }
    {
        RecorderRig r(u16(recordingPath("nosettings.qrd")), u16(folder() / "absent.xml"));
        EXPECT_EQ(r.recorder->writeHeader(1), kestor::RECORD_SETTINGS_FILE_FAILED);
        EXPECT_TRUE(logHas("Could not locate settings file: " + (folder() / "absent.xml").string()));
        r.recorder.reset();  // destroyed without close: the unfinished file goes
        EXPECT_FALSE(fs::exists(recordingPath("nosettings.qrd")));
    }
    {
        // Above the reader's block limit the recording could never be read.
        std::ofstream(folder() / "huge.xml") << std::string(1000001, 'x');
        // Oversized settings end the recording attempt, unlike an oversized configuration file,
        // which is left out.
        RecorderRig r(u16(recordingPath("huge.qrd")), u16(folder() / "huge.xml"));
        EXPECT_EQ(r.recorder->writeHeader(1), kestor::RECORD_SETTINGS_FILE_FAILED);
        EXPECT_TRUE(logHas("Settings file too large to record"));
    }
}

// Configuration files are optional parts of the header. One that cannot be opened or is too large
// costs a log line, and writeHeader still succeeds; the settings file, by contrast, is required.
TEST_F(RecordControllerTest, ConfigurationFilesMissingOrTooLargeAreSkippedWithALine) {
    std::ofstream(folder() / "good.cfg") << "band plan";
    std::ofstream(folder() / "huge.cfg") << std::string(1000001, 'y');
    const std::u16string missing = u16(folder() / "gone.cfg");
    {
        RecorderRig r = rig(0, 0, {missing, u16(folder() / "gone2.cfg")}, "none.qrd");
        ASSERT_EQ(r.recorder->writeHeader(1), 0);
        r.recorder->close(2);
        PlaybackData data(u16(recordingPath("none.qrd")).c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
        // With both files missing the count must be 0 and not 2, since the reader would otherwise
        // look for blocks that were not written.
        EXPECT_EQ(data.configFileCount, 0);
        EXPECT_TRUE(logHas("Could not open spectrum config file: " + utf8(missing)));
        EXPECT_TRUE(logHas("Could not open spectrum config file: " + (folder() / "gone2.cfg").string()));
    }
    RecorderRig r = rig(0, 0, {missing, u16(folder() / "huge.cfg"), u16(folder() / "good.cfg")}, "some.qrd");
    ASSERT_EQ(r.recorder->writeHeader(1), 0);
    r.recorder->close(2);
    PlaybackData data(u16(recordingPath("some.qrd")).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    // The stored count is of files written: of the three given one is missing and one too large,
    // so the good one, last in the list, is read back at index 0 with its 9 bytes.
    ASSERT_EQ(data.configFileCount, 1);
    EXPECT_EQ(fs::path(utf8(data.configFilePaths[0])).filename(), "good.cfg");
    EXPECT_EQ(readFile(utf8(data.configFilePaths[0])).size(), 9u);
    EXPECT_TRUE(logHas("Spectrum config file too large to record"));
}

// A recorder that is not master stores the master's bands and the channel map. Without a channel
// list the map is written empty and not left out, so the parts after it stay readable.
TEST_F(RecordControllerTest, NotMasterRecordsTheMastersBandsAndAnEmptyMapWithoutAChannelList) {
    for (bool channelList : {true, false}) {
        RecorderRig r = rig(0, 0, {}, channelList ? "list.qrd" : "nolist.qrd");
        r.source->master = false;
        r.source->sarn.hasChannelList = channelList;
        r.source->sarn.clientCount = 0;  // null from getClients
        ASSERT_EQ(r.recorder->writeHeader(1), 0);
        r.recorder->close(2);
        PlaybackData data(u16(recordingPath(channelList ? "list.qrd" : "nolist.qrd")).c_str());
        ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
        EXPECT_EQ(data.sessionFlags, 0u);
        EXPECT_EQ(data.clientCount, 0);
        ASSERT_TRUE(data.masterRadioBands.has_value());
        EXPECT_EQ(data.masterRadioBands->size(), 1u);
        EXPECT_EQ(data.channelMap.count(), channelList ? 2u : 0u);
    }
}

// One limit to test and the steps that lead up to it. Free space is large in the cases below, so
// that the limit and not the disk decides.
struct StopCase {
    const char* name;
    int mode;
    int limit;
    std::uint64_t freeBytes;
    // Bytes accounted one after the other with the clock's seconds since the start; the
    // notification must come with the step named.
    std::vector<std::pair<std::uint64_t, int>> steps;
    // Index of the step, counted from 0, at which the notification is due; a number past the last
    // step, such as 99, means that none may come.
    std::size_t notifiedAt;
    bool lowDisk;
};

TEST_F(RecordControllerTest, StopCriteriaTellTheApplicationOnceAtTheRightStep) {
    const std::uint64_t MB = 1048576;
    // In the first case 524288 + 524287 + 1 bytes reach 1048576 exactly at step 2, and the further
    // byte at step 3 must not notify again. For minutes, 59 seconds pass and 60 stop. The cap of
    // 500 MB is 524288000 bytes and holds for an unknown mode too. The 4096 MB limit is 2 to the
    // power 32, which cut to 32 bits would be 0 and stop at once.
    const std::vector<StopCase> cases = {
        {"two megabytes, limit 1", 2, 1, 1ULL << 40, {{MB / 2, 0}, {MB / 2 - 1, 0}, {1, 0}, {1, 0}}, 2, false},
        {"minutes, limit 1", 1, 1, 1ULL << 40, {{10, 59}, {10, 60}, {10, 61}}, 1, false},
        {"no limit, 500 MB", 0, 0, 1ULL << 40, {{524288000 - 1, 0}, {1, 0}}, 1, false},
        {"other modes count as none", 7, 1, 1ULL << 40, {{MB * 4, 9999}, {524288000, 0}}, 1, false},
        // 4096 MB does not fit 32 bits: counted in 64.
        {"limit above 2048 MB", 2, 4096, 1ULL << 40, {{400 * MB, 0}, {1, 0}}, 99, false},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderRig r = rig(c.mode, c.limit, {}, "stop.qrd");
        ASSERT_EQ(r.recorder->writeHeader(*r.clock), 0);
        // The header already counts towards the limit, so its length is taken off the first step
        // to make the totals come out exactly.
        const std::uint64_t header = r.recorder->totalLength();
        *r.freeBytes = c.freeBytes;
        // Before arm nothing is checked, however much is accounted.
        r.recorder->addBytes(0, 0);
        r.recorder->arm();
        const kestor::time32 start = *r.clock;
        // The subtraction below is unsigned, so no more than the step itself is taken off: a
        // 10-byte step under a longer header accounts 0 bytes and does not wrap round to a huge
        // number.
        std::uint64_t first = header;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            *r.clock = start + c.steps[i].second;
            // The first step also carries the header's bytes: the limits count the whole file.
            const std::uint64_t bytes = i == 0 ? c.steps[i].first - std::min(first, c.steps[i].first) : c.steps[i].first;
            r.recorder->addBytes(bytes, bytes);
            first = 0;
            // Checked after each step, so a notification that comes early, late or twice fails at
            // the step where it happens.
            EXPECT_EQ(stopNotifications(r), i >= c.notifiedAt ? 1u : 0u) << "step " << i;
        }
        EXPECT_EQ(r.recorder->lowDisk(), c.lowDisk);
        r.recorder->close(start);
    }
}

struct FreeSpaceStep {
    std::optional<std::uint64_t> free;  // what the file system reports; none: the query fails
    int elapsedMs;                      // on the clock that paces the queries
    std::uint64_t written;              // into the stream files
};

// A named run of steps on one recorder; the steps build on each other, since written bytes and
// elapsed time add up.
struct FreeSpaceCase {
    const char* name;
    std::vector<FreeSpaceStep> steps;
    std::size_t notifiedAt;  // the step whose bytes bring the notification
};

// Close needs room for a second copy of everything recorded, so the space needed grows with the
// recording. Free space is asked for at intervals and estimated in between; these cases pin down
// when a fresh query is due and when the recording must stop.
TEST_F(RecordControllerTest, FreeSpaceMustHoldAnotherCopyOfTheHeaderAndStreamFilesForClose) {
    const std::uint64_t KB = 1024;
    const std::uint64_t MB = 1048576;
    // Close writes the completed recording beside the unfinished one: the header once more too.
    const std::uint64_t header = [this] {
        RecorderRig h = rig(0, 0, {}, "header.qrd");
        return h.recorder->writeHeader(*h.clock) == 0 ? h.recorder->totalLength() : 0;
    }();
    // The measuring recorder returns 0 when its header fails; without this check the cases below
    // would run with a margin that is too small.
    ASSERT_GT(header, 0u);
    // The fixed part of the need. With 4 MB in the stream files, 4 MB plus this margin must be
    // free: exactly that is enough, and one more byte written is not.
    const std::uint64_t margin = kestor::RECORD_CLOSE_MARGIN_BYTES + header;
    // Seen 64 KB later: the first step ends with a query, then 32768 + 32767 bytes stay one short
    // of 65536 and the last byte brings the next query. In the final case 50 KB are spare after
    // the first step. Writing 40 KB more lowers the estimate by 40 KB and raises the need by 40
    // KB, so it looks 30 KB short; the query made at once finds 100 MB and recording goes on.
    const std::vector<FreeSpaceCase> cases = {
        {"room for the copy and the margin, then a byte short", {{4 * MB + margin, 0, 4 * MB}, {4 * MB + margin, 0, 1}}, 1},
        {"a third of the bytes free is not room for the copy", {{4 * MB, 0, 8 * MB}}, 0},
        {"the query fails", {{std::nullopt, 0, KB}}, 0},
        // Between queries the last answer less what was written stands; another program's
        // writes are seen at the next query, 64 KB or 100 ms on.
        {"the disk fills from elsewhere: seen 64 KB later",
         {{100 * MB, 0, KB}, {0, 0, 32 * KB}, {0, 0, 32 * KB - 1}, {0, 0, 1}}, 3},
        {"the disk fills from elsewhere: seen 100 ms later", {{100 * MB, 0, KB}, {0, 99, KB}, {0, 1, KB}}, 2},
        // An estimate short of the need is checked with a query at once, never trusted to stop.
        {"our own writes use up the estimate: asked again, room after all",
         {{MB + margin + 50 * KB, 0, MB}, {100 * MB, 0, 40 * KB}}, 99},
    };
    for (const FreeSpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderRig r = rig(0, 0, {}, "free.qrd");
        ASSERT_EQ(r.recorder->writeHeader(*r.clock), 0);
        r.recorder->arm();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            *r.freeBytes = c.steps[i].free;
            *r.monotonic += std::chrono::milliseconds(c.steps[i].elapsedMs);
            r.recorder->addBytes(c.steps[i].written, c.steps[i].written);
            EXPECT_EQ(stopNotifications(r), i >= c.notifiedAt ? 1u : 0u) << "step " << i;
        }
        // A stop for lack of space also sets lowDisk, and a run that never stops leaves it clear;
        // notifiedAt 99 lies beyond the steps and expects false.
        EXPECT_EQ(r.recorder->lowDisk(), c.notifiedAt < c.steps.size());
        r.recorder->close(*r.clock);
    }

    // A message costs a write, not a file-system query: 1 MB in 1 KB messages asks at most
    // once per 64 KB (and once for the header).
    RecorderRig r = rig(0, 0, {}, "queries.qrd");
    ASSERT_EQ(r.recorder->writeHeader(*r.clock), 0);
    r.recorder->arm();
    *r.freeSpaceQueries = 0;
    for (int i = 0; i < 1024; ++i)
        r.recorder->addBytes(KB, KB);
    // The first bytes after arm bring a query and then one follows per 64 KB, at messages 1, 65
    // and so on up to 961, which makes 16. The pacing clock stands still here, so the 100 ms rule
    // adds none.
    EXPECT_EQ(*r.freeSpaceQueries, 16);
    EXPECT_EQ(stopNotifications(r), 0u);
}

TEST_F(RecordControllerTest, CaptureInfoRoundsTheSizeAndKeepsTheStopTimeOnceClosed) {
    RecorderRig r = rig();
    CaptureInfo info;
    // getCaptureInfo fills in a structure the caller owns and does not touch this field; the odd
    // value makes a write to it visible.
    info.headerTag = 99;  // left as it was
    ASSERT_EQ(r.recorder->writeHeader(1700000100), 0);
    // (bytes + 512) / 1024: 1536 bytes are 2 KB, 2559 still 2, 2560 3. (The header alone
    // is above 511 bytes, the other example of rounding down.)
    std::uint64_t total = r.recorder->totalLength();
    // The targets below are reached by unsigned subtraction, so a header already longer than the
    // first target would wrap round.
    ASSERT_LT(total, 1536u);
    for (const auto& [target, kb] : std::vector<std::pair<std::uint64_t, int>>{{1536, 2}, {2559, 2}, {2560, 3}}) {
        // The bytes are accounted but not written to a file, so the running total can be put
        // exactly on a rounding edge.
        r.recorder->addBytes(target - total, target - total);
        total = target;
        r.recorder->getCaptureInfo(&info);
        EXPECT_EQ(info.sizeKB, kb) << target;
    }
    *r.clock = 1700000150;
    r.recorder->getCaptureInfo(&info);
    EXPECT_EQ(info.currentTime, 1700000150);
    // While recording goes on there is no stop time yet, so the current time is given for both.
    EXPECT_EQ(info.stopTime, 1700000150);
    EXPECT_EQ(info.recordStartTime, 1700000100);
    EXPECT_EQ(info.settingsPath, nullptr);
    EXPECT_EQ(std::u16string(info.recordingPath), u16(recordingPath()));
    EXPECT_EQ(info.headerTag, 99u);
    r.recorder->close(1700000160);
    *r.clock = 1700000999;
    r.recorder->getCaptureInfo(&info);
    // After close the clock no longer counts: both times stay at the 1700000160 given to close
    // although the clock has moved on.
    EXPECT_EQ(info.currentTime, 1700000160);
    EXPECT_EQ(info.stopTime, 1700000160);
    // The total had been brought to 2560 bytes that were never written, so after close the size
    // has to agree with the finished file and not with that total.
    EXPECT_EQ(info.sizeKB, static_cast<int>((fs::file_size(recordingPath()) + 512) / 1024));
}

TEST_F(RecordControllerTest, TimeZoneBlockTakesTheDaylightBiasFromJanuaryAndJuly) {
    struct ZoneCase {
        const char* tz;
        // Seconds west of UTC, as in the POSIX rule itself, so zones to the east are negative:
        // CET-1 gives -3600 and EST5 gives 18000.
        std::int32_t west;
        std::int32_t daylight;
        // What daylight time adds to the seconds west: clocks go an hour ahead, which is -3600 in
        // both hemispheres. A zone without daylight time has 0.
        std::int32_t bias;
        const char* standard;
        // Null where the zone has no daylight time; the daylight name is then not checked.
        const char* summer;
    };
    // POSIX rules need no zone database; the southern zone keeps daylight time in January.
    const std::vector<ZoneCase> cases = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", -3600, 1, -3600, "CET", "CEST"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -36000, 1, -3600, "AEST", "AEDT"},
        {"EST5EDT,M3.2.0,M11.1.0", 18000, 1, -3600, "EST", "EDT"},
        {"UTC0", 0, 0, 0, "UTC", nullptr},
    };
    const char* saved = std::getenv("TZ");
    // Copied before the first setenv, which may make the pointer from getenv invalid.
    const std::string savedTz = saved != nullptr ? saved : "";
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.tz);
        ::setenv("TZ", c.tz, 1);
        // The test sets TZ without calling tzset, so currentTimeZone has to take up the changed
        // variable by itself.
        const kestor::recording::TimeZoneBlock zone = kestor::recording::currentTimeZone();
        EXPECT_EQ(zone.secondsWest, c.west);
        EXPECT_EQ(zone.daylight, c.daylight);
        EXPECT_EQ(zone.daylightBias, c.bias);
        EXPECT_EQ(zone.standardName, std::optional<std::string>(c.standard));
        if (c.summer != nullptr) {
            EXPECT_EQ(zone.daylightName, std::optional<std::string>(c.summer));
        }
    }
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    RecorderRig r = rig();
    ASSERT_EQ(r.recorder->writeHeader(1), 0);
    r.recorder->close(2);
    // TZ is put back, or removed if it was not set, before the file is read. The CET values below
    // must therefore come from the header and not from the zone in force while reading.
    if (saved != nullptr)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    PlaybackData data(u16(recordingPath()).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    EXPECT_EQ(data.secondsWestOfUtc, -3600);
    EXPECT_EQ(data.daylightFlag, 1);
    EXPECT_EQ(data.daylightBias, -3600);
    EXPECT_EQ(data.standardZoneName, std::optional<std::string>("CET"));
    EXPECT_EQ(data.daylightZoneName, std::optional<std::string>("CEST"));
}

// The stream file name is the full recording name, extension included, then the key and .dat.
// Recordings that differ just in their extension thus keep separate stream files.
TEST_F(RecordControllerTest, StreamFilesAreNamedAfterTheWholeFileName) {
    fs::create_directories(folder() / "a.b");
    struct NameCase {
        fs::path recording;
        fs::path streamFile;
    };
    // The dot in the folder name matters for the recording without an extension: cutting at the
    // last dot of the whole path would cut inside the folder name.
    const std::vector<NameCase> cases = {
        {folder() / "a.b" / "rec", folder() / "a.b" / "rec.1798.dat"},
        {folder() / "a.b" / "rec.x.qrd", folder() / "a.b" / "rec.x.qrd.1798.dat"},
        {folder() / "a.b" / "plain.qrd", folder() / "a.b" / "plain.qrd.1798.dat"},
    };
    for (const NameCase& c : cases) {
        RecorderRig r(u16(c.recording), u16(settings));
        FakeStream stream(sarn::INTERFERER, 1798);
        ASSERT_EQ(r.recorder->writeHeader(1), 0);
        r.recorder->addStream(&stream);
        // The file appears with addStream, before arm, which this test does not call; close still
        // collects and removes it.
        EXPECT_TRUE(fs::exists(c.streamFile)) << c.streamFile;
        r.recorder->close(2);
        EXPECT_FALSE(fs::exists(c.streamFile));
        PlaybackData data(u16(c.recording).c_str());
        EXPECT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    }
}

TEST_F(RecordControllerTest, ANewRecordingLeavesStreamFilesItCannotTellFromAnotherRecordings) {
    // An earlier recorder named the files of "session.qrd.bak" session.qrd.<key>.dat, where
    // those of session.qrd go now: a new session.qrd leaves them to that recording's recovery.
    const fs::path earlier = recordingPath("session.qrd.1799.dat");
    // This file makes the owner of the leftover uncertain, and its mere presence is enough for the
    // recorder to hold back.
    writeFile(recordingPath("session.qrd.bak"), {'x'});
    writeFile(earlier, {0, 0, 0, 0, 0, 0, 0, 0});
    RecorderRig r = rig();
    ASSERT_EQ(r.recorder->writeHeader(1700000100), 0);
    // Old stream files are dealt with in writeHeader, so the leftover has already been considered
    // at this point.
    EXPECT_TRUE(fs::exists(earlier));
    EXPECT_TRUE(logHas("Stream files left, another file in the folder may own them"));
    EXPECT_EQ(r.recorder->close(1700000102), kestor::RecordCloseResult::COMPLETED);

    // Without that file the leftover is this name's own and goes.
    fs::remove(recordingPath("session.qrd.bak"));
    // The first recorder is closed by now, so the second can take over the same recording name and
    // look at the leftover afresh.
    RecorderRig again = rig();
    ASSERT_EQ(again.recorder->writeHeader(1700000200), 0);
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_EQ(again.recorder->close(1700000202), kestor::RecordCloseResult::COMPLETED);
}

// The destructor has to do the work of close when the header was written: leave the streams,
// gather their data and finish the file. A recorder whose header failed deletes its file instead.
TEST_F(RecordControllerTest, DestroyedWithoutCloseLeavesItsStreamsAndCompletesTheFile) {
    // The streams are declared outside the block so that they outlive the recorder, whose
    // destructor still has to take itself off them.
    FakeStream fft(sarn::HW_FFT, FFT_KEY);
    FakeStream same(sarn::HW_FFT, FFT_KEY);
    {
        RecorderRig r = rig();
        ASSERT_EQ(r.recorder->writeHeader(1700000100), 0);
        r.recorder->addStream(&fft);
        r.recorder->addStream(&same);  // a second stream under one key is refused
        // The refused stream must not keep a listener, since its messages would otherwise mix into
        // the section of the first.
        EXPECT_EQ(same.listenerCount(), 0u);
        auto message = fftMessage(1700000101, 64);
        // arm has not been called: it starts the stop checks, while messages are recorded from
        // addStream on.
        fft.deliver(message.get());
        *r.clock = 1700000130;
    }
    EXPECT_EQ(fft.listenerCount(), 0u);
    PlaybackData data(u16(recordingPath()).c_str());
    ASSERT_EQ(data.parseHeader(), sarn::OPEN_CONNECTED);
    // With no time passed to close, the stop time comes from the recorder's clock at destruction,
    // set to 1700000130 above.
    EXPECT_EQ(data.stopTime, 1700000130);
    EXPECT_EQ(sectionMessages(data, FFT_KEY).size(), 1u);
}

}  // namespace
}  // namespace recordingfixture

#pragma once
// The protocol session of a play-back session: every query is answered from the recording's
// header, every stream the session's requests and caches open is fed from its recorded
// section, and a pulse thread moves the recorded clock one second per second while playing
// (any distance at once on a seek), running the session's periodic tasks on its 15-second
// boundaries.
//
// Threads: the session's caller (Sarn operations and the controls) and the pulse thread, which
// alone delivers messages and runs the tasks. The stream lock guards the stream list, the
// streams' positions and the reads of the recording; the task lock guards the task list; the
// two are never held together. New streams wait in a list of their own (see addLock_). A stream closed from another thread waits through the stream lock for
// a delivery in flight, so the session's close rule holds here too.

#include <Kestor/KestorDataSets.h>
#include <Kestor/PlaybackData.h>
#include <Sarn/Sarn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestor {

class ServerStream;
class StatusCallback;
class TaskList;

class PlaybackController final : public PlaybackData, public Sarn {
public:
    class PlaybackStream;
    class streamFFT;
    class streamAQ;
    class streamInt;
    class streamWifi;

    static constexpr std::chrono::milliseconds PULSE_INTERVAL{1000};
    // Recorded seconds between two runs of the periodic tasks.
    static constexpr std::int32_t TASK_PERIOD_SECONDS = 15;

    // Nothing is opened and no thread runs until openSensor. forwarder: not owned, may be null.
    // deleteFile: the recording goes with the controller (an instant replay's temporary file).
    PlaybackController(const char16_t* path, StatusCallback* forwarder, bool deleteFile);
    ~PlaybackController() override;
    PlaybackController(const PlaybackController&) = delete;
    PlaybackController& operator=(const PlaybackController&) = delete;

    // --- Sarn ---
    // Opens the recording (the reader's result, 19-24, starts nothing); address and
    // noLocalStart are ignored, the holder is set to null.
    sarn::OpenStatus openSensor(bool* isMaster, const char16_t* address, char16_t** holder,
                                bool noLocalStart) override;
    void freeArray(void* array) override;
    SarnStream* createEventStream(SarnStreamRequest* request) override;
    ::RadioBand** getRadioBands(bool masterBands) override;
    ::Classifier** getClassifiers() override;
    bool isTemplateLoaded(unsigned templateId) override;
    unsigned* getTemplateList() override;
    bool setAntenna(sarn::AntennaSelect antenna) override;
    ::SensorStatus* getSensorStatus() override;
    WifiNICs* getWifiNICs() override;
    VspClient* getClients(unsigned* count) override;
    ChannelMap* getChannelList(unsigned templateId) override;
    bool kickClient(const char16_t* address, unsigned port, unsigned flag) override;
    bool setDebug(unsigned level) override;
    bool restartSensor(unsigned argument) override;
    SarnVSPConfigParams* getConfigParams() override;

    // --- Controls (any thread but the pulse thread) ---
    void play();
    void pause();
    // Moves to record start + seconds (at most the stop time) and returns when the pulse thread
    // has done so, or has ended (called on the pulse thread itself: at once).
    void seek(std::int32_t seconds);
    // Pause, then back to the start.
    void stop();
    void getCaptureInfo(CaptureInfo* info);
    // Keeps the recording under path (its own path only keeps it); play-back goes on from it.
    // On failure nothing at path changed and the recording plays on where it was.
    bool saveReplayAs(const char16_t* path);
    // The system error of the last saveReplayAs that failed; 0 after one that succeeded.
    int saveError() const { return saveError_; }
    // Time of the next interferer "Up" event after the play-back position; 0 when none.
    time32 getNextEventTime();
    // Times of the first and last recorded interferer "Up" events; 0 when none.
    time32 firstEventTime() const { return firstEventTime_.load(); }
    time32 lastEventTime() const { return lastEventTime_.load(); }
    // The recorded clock; any thread.
    time32 currentTime() const { return currentTime_.load(); }
    // The session's tasks (borrowed; null detaches them before they are freed).
    void setTaskList(const TaskList* tasks);
    // A cache whose state the recording holds: restored on every rewind. False when not recorded.
    bool addCache(ServerStream* cache);
    // Before the cache is freed.
    void removeCache(ServerStream* cache);
    // Pulse length for tests that play faster than real time; before openSensor.
    void setPulseInterval(std::chrono::milliseconds interval) { pulseInterval_ = interval; }

    // --- For the recorded bands and the play-back streams ---
    // The first recorded monitored band not handed out yet that holds the request's centre.
    ::MonitoredBand* takeMonitoredBand(const SarnMonBandRequest* request);
    // band: the monitored band asked, or null (an event stream).
    SarnStream* createStream(SarnStreamRequest* request, const ::MonitoredBand* band);
    void closeStream(PlaybackStream* stream);
    int fileDescriptor() const;

private:
    enum class Signal { TIMEOUT, QUIT, PLAY, PAUSE, SEEK };

    void pulseLoop();
    Signal waitForSignal(bool timed, std::int32_t& seekTarget, std::uint64_t& seekNumber);
    void seekTo(time32 target);
    void process(time32 target);
    void rewindAll();
    void runTasks(time32 now);
    void resetTasks(time32 start);
    void stopPulseThread();
    void destroyStreams();
    // With the stream lock held.
    void takeAddedStreams();
    void addStream(std::unique_ptr<PlaybackStream> stream);

    StatusCallback* const forwarder_;
    const TaskList* tasks_ = nullptr;
    bool deleteFile_;
    int saveError_ = 0;  // saveError

    // Pending controls, read in the order quit, play, pause, seek.
    std::mutex controlMutex_;
    std::condition_variable controlWake_;
    std::condition_variable seekDone_;
    bool quitPending_ = false;
    bool playPending_ = false;
    bool pausePending_ = false;
    bool seekPending_ = false;
    time32 seekTarget_ = 0;
    std::uint64_t seeksAsked_ = 0;
    std::uint64_t seeksDone_ = 0;
    bool threadEnded_ = false;
    std::thread pulseThread_;
    std::atomic<std::thread::id> pulseThreadId_{};  // set by the pulse thread itself
    std::chrono::milliseconds pulseInterval_ = PULSE_INTERVAL;

    std::atomic<time32> currentTime_{0};
    std::atomic<time32> firstEventTime_{0};
    std::atomic<time32> lastEventTime_{0};

    std::mutex streamLock_;
    std::vector<std::unique_ptr<PlaybackStream>> streams_;
    // Streams created since the last step. A request opens its stream holding its own lock,
    // which a delivery under the stream lock may be waiting for: creation takes only this
    // lock, the pulse thread moves the new streams into the list under the stream lock.
    // Also guards the file handle against saveReplayAs. Order: stream lock, then this.
    std::mutex addLock_;
    std::vector<std::unique_ptr<PlaybackStream>> addedStreams_;
    PlaybackStream* interfererStream_ = nullptr;
    // Written and read by the pulse thread only: it holds the stream lock for a step.
    bool pulseHoldsStreams_ = false;

    std::mutex taskLock_;

    // Null-ended lists handed out by the Sarn queries.
    std::vector<::RadioBand*> radioBandList_;
    std::vector<::RadioBand*> masterBandList_;
    std::vector<::Classifier*> classifierList_;
    // Monitored bands taken out of the recorded list: still ours, freed with the controller.
    std::vector<std::unique_ptr<PlaybackMonitoredBand>> handedOutBands_;
    std::vector<const char16_t*> configPathList_;
};

}  // namespace kestor

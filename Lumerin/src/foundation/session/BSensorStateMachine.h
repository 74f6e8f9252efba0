#pragma once
// The one place where the console moves between no session, a live session, a live session
// that records, and the play-back of a recording or of the live session's pre-record buffer
// (instant replay). Every command that connects, disconnects, records, plays, pauses, jumps or
// replays goes through an operation here; each asks the listeners, drives the session in a
// fixed order and tells the listeners the new state, the running flag and the sensor type.
//
// GUI thread only. Sessions are opened, replaced and closed only while running is false: the
// main window stops the SNMP worker (the other user of the session) when it hears false.
//
// Results: 0 done, -1 refused (a veto, the wrong state, no session, or another operation
// running), 32 no session could be opened, 33 monitoring could not be set up, 35 a failure
// caught or a pause/save-replay/leave-replay step failed, any other value the status that
// the session's startSensor gave.

#include "format/DisplayTimeZone.h"
#include "session/SensorStateCallback.h"
#include "session/SensorStatePorts.h"

#include <Kestor/KestorTypes.h>

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BSensorStateMachine {
public:
    // States.
    static constexpr int kIdle = 0;
    static constexpr int kLive = 1;
    static constexpr int kRecording = 2;
    static constexpr int kPlayback = 3;

    // Sensor types.
    static constexpr int kSensorTypeUnknown = 0;
    static constexpr int kSensorTypeWifi = 1;
    static constexpr int kSensorTypeRfid = 2;

    // Results.
    static constexpr int kDone = 0;
    static constexpr int kRefused = -1;
    static constexpr int kSensorAlreadyStarted = 31;  // a startSensor status counted as success
    static constexpr int kOpenFailed = 32;
    static constexpr int kMonitoringFailed = 33;
    static constexpr int kFailed = 35;

    // The spectrum view windows' commands.
    static constexpr std::uint32_t kFirstSpectrumView = 32807;
    static constexpr std::uint32_t kSecondSpectrumView = 32808;

    // The program's machine, made on first use with the ports given to UsePorts (or
    // SensorStatePorts::Program()). ReleaseInstance deletes it, which disconnects (forced).
    static BSensorStateMachine& GetInstance();
    static void ReleaseInstance();
    // The program's machine when it exists, else null; never makes one.
    static BSensorStateMachine* Existing();
    // Ports of the program's machine; a machine made earlier takes them too while it is idle.
    // ForgetPorts goes back to SensorStatePorts::Program() for the next machine, once the given
    // ports' owner is gone.
    static void UsePorts(const SensorStatePorts& ports);
    static void ForgetPorts();

    explicit BSensorStateMachine(const SensorStatePorts& ports);
    virtual ~BSensorStateMachine();
    BSensorStateMachine(const BSensorStateMachine&) = delete;
    BSensorStateMachine& operator=(const BSensorStateMachine&) = delete;

    // Listeners are borrowed and called in the order added; prefer Registration below.
    void AddListener(SensorStateCallback* listener);
    // Removes the first occurrence; nothing when absent. Safe while listeners are being called.
    void RemoveListener(SensorStateCallback* listener);

    // Operations. A null or empty sensor name is the local sensor.
    int GoLive(const QString& sensorName, bool externalAntenna);
    int Restart();
    int StartRecording(const QString& file, int stopCriterion, int stopParameter);
    int BeginPlayback(const QString& file);
    int Pause(bool paused);
    int Jump(int seconds);
    int InstantReplay(int seconds);
    int SaveReplay(const QString& file);
    int Disconnect(bool forced);

    // Accessors.
    bool IsState(int state) const { return m_state == state; }
    bool IsSessionRunning() const { return m_running; }
    int GetState() const { return m_state; }
    int GetSensorType() const { return m_sensorType; }
    // The type before the change, only while the listeners hear of a sensor-type change.
    int GetPreviousSensorType() const { return m_previousSensorType; }
    bool IsSlave() const { return m_slave; }
    bool IsExternalAntenna() const { return m_externalAntenna; }
    bool IsPaused() const { return m_paused; }
    bool IsInstantReplay() const { return m_state == kPlayback && m_instantReplay; }
    // The live session keeps a pre-record buffer (started as it went live), so instant replay
    // can play its last minutes. False while the setting is off and after a failed start, which
    // leaves the setting as the user chose it: the next going live tries again.
    bool IsPreRecordBufferRunning() const { return m_preRecordBuffer; }
    const QString& GetSensorName() const { return m_sensorName; }
    const QString& GetRecordingFile() const { return m_recordingFile; }
    // The system error number that kept the last recording start from creating its files, as
    // the session gave it; 0 when it gave none.
    int GetRecordingStartError() const { return m_recordingStartError; }
    // The system error number that kept the last SaveReplay from keeping the replay, as the
    // session gave it; 0 after a save that succeeded or when it gave none.
    int GetReplaySaveError() const { return m_replaySaveError; }
    int GetStopCriterion() const { return m_stopCriterion; }
    int GetStopParameter() const { return m_stopParameter; }
    const QString& GetHolder() const { return m_holder; }
    // A recording whose writing failed, with the system's reason: should play-back find it
    // unfinished and complete it, the user is told what happened to it.
    void NoteRecordingWriteFailure(const QString& file, const QString& reason);
    // A write failure was noted for the file since its recording started.
    bool HasRecordingWriteFailure(const QString& file) const;
    bool GetKeptPromptAtStartup() const { return m_keptPromptAtStartup; }
    int GetKeptSensorMode() const { return m_keptSensorMode; }
    // An operation is running (a call now would be refused).
    bool IsBusy() const { return m_busy; }

    // The time of the data shown, seconds since 1970: the play-back's current time in state 3,
    // otherwise the system time.
    kestor::time32 GetDataTime() const;

    // Keeps a listener registered for its own lifetime; harmless when the machine went first.
    class Registration {
    public:
        Registration() = default;
        Registration(BSensorStateMachine& machine, SensorStateCallback* listener);
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        void Reset();

        std::weak_ptr<BSensorStateMachine* const> m_machine;
        SensorStateCallback* m_listener = nullptr;
    };

private:
    class Operation;
    friend class Operation;

    // Workers.
    int goLive(const QString& sensorName, bool externalAntenna, bool loadDefaultViewsToo);
    int switchAntenna(bool externalAntenna);
    int disconnect(bool forced);
    // The operations' choice of workers in the current state.
    int goLiveFromAny(const QString& sensorName, bool externalAntenna);
    int beginPlaybackFromAny(const QString& file);
    int disconnectAny(bool forced);
    int beginPlayback(const QString& file);
    int endPlayback(bool forced);
    int jump(int seconds);
    int startRecording(const QString& file, int stopCriterion, int stopParameter);
    int stopRecording(bool forced);
    int instantReplay(int seconds);
    int leaveReplay();
    int pause(bool paused);
    int saveReplay(const QString& file);

    // Steps shared by the workers.
    bool vote(int newState);
    void setState(int newState);
    void setRunning(bool running);
    void updateSensorType();
    void pumpMessages();
    Kestor* session() const;
    void closeSession();
    QStringList saveSpectrumViews();
    void removeTempViewFiles(const QStringList& files);
    void selectDefaultAlertCategories();
    // Closes the replay and makes the live session current again; false (no session) when the
    // live session is gone.
    bool backToLiveSession();
    int returnToLiveSession(int failureResult);
    // Ends the live session a saved replay left in the background, once the machine is idle.
    void closeLiveSessionLeftBehind();
    // A worker that opened a session failed with an exception: back to idle without it.
    int abandonNewSession(const char* operation);
    void restoreTimeZone();
    void loadDefaultViews(int previousSensorType);
    void openRecordedViews(const QStringList& files, int recordingSensorType);

    template <typename Call> void notifyAll(Call call);
    // Runs a worker; an exception becomes 35 with a trace line.
    template <typename Worker> int guarded(Worker worker);
    // One public operation: refused (-1) while another runs, else the guarded worker with the
    // session events held and, when asked, the wait cursor shown.
    template <typename Worker> int run(bool waitCursor, Worker worker);

    // The program's own ports where `ports` leaves one empty.
    static SensorStatePorts WithDefaults(SensorStatePorts ports);

    SensorStatePorts m_ports;
    std::shared_ptr<BSensorStateMachine* const> m_self;

    int m_state = kIdle;
    int m_sensorType = kSensorTypeUnknown;
    int m_previousSensorType = kSensorTypeUnknown;
    std::vector<SensorStateCallback*> m_listeners;
    bool m_slave = false;
    bool m_externalAntenna = false;
    bool m_keptPromptAtStartup = false;
    int m_keptSensorMode = 0;
    QString m_sensorName;
    QString m_recordingFile;
    int m_recordingStartError = 0;
    int m_replaySaveError = 0;
    // Set by a play-back start that completed an unfinished recording; shown after it.
    QString m_completedRecordingNotice;
    QHash<QString, QString> m_writeFailures;  // by WriteFailureKey
    // The recording's absolute, clean path: the same file however it was named.
    static QString WriteFailureKey(const QString& file);
    int m_stopCriterion = 0;
    int m_stopParameter = 0;
    bool m_paused = false;
    bool m_instantReplay = false;
    bool m_preRecordBuffer = false;
    bool m_running = false;
    QString m_holder;
    // The zone in force before a recording's own zone (nullopt inside: the system zone).
    bool m_zoneSaved = false;
    std::optional<format::TimeZoneValues> m_savedZone;
    // The live session's name and antenna, kept aside while an instant replay runs.
    QString m_liveSensorName;
    bool m_liveExternalAntenna = false;
    // The live session runs on in the library's background since an instant replay became
    // current; a saved replay plays as an ordinary recording and leaves it there.
    bool m_liveInBackground = false;
    bool m_busy = false;
};

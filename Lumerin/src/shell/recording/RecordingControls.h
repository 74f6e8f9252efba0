#pragma once
// Recording, play-back and instant replay in the main window: the commands 32822-32833 and
// 32880 with their update rules, the tool bar's buttons, slider and labels across state
// changes, the timers 102 (recording), 104 (loop play-back) and 106 (live with the pre-record
// buffer), the play-back pulse, the user's slider moves and the end of a recording. No
// widgets: the machine through SensorControl, the session through BKestorPtr, the window
// through RecordingBar, the dialogs through RecordingDialogs and boxes through ShellPrompts.
#include "session/SensorStateCallback.h"

#include <Kestor/KestorDataSets.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

class QTimer;
class RecordingBar;
class RecordingDialogs;
class SensorControl;

class RecordingControls : public QObject, public SensorStateCallback {
public:
    static constexpr int kRecordingTimer = 102;
    static constexpr int kLoopTimer = 104;
    static constexpr int kLiveTimer = 106;
    static constexpr int kTimerMs = 1000;
    static constexpr int kLowDiskMessage = 702;
    static constexpr int kReplayUnavailableMessage = 3081;
    static constexpr int kStreamFilesLeftMessage = 3094;
    static constexpr int kReplayLowDiskMessage = 3097;
    static constexpr int kReplayNothingToPlayMessage = 3113;
    static constexpr std::uint32_t kFirstCommand = 32822;
    static constexpr std::uint32_t kLastCommand = 32833;
    static constexpr std::uint32_t kPropertiesCommand = 32880;

    struct Hooks {
        std::function<std::int64_t()> now;           // seconds since 1970; the system clock by default
        std::function<void()> stopRecording;         // the record stop of the window (0x8069's path)
        std::function<void()> connectAfterFailure;   // a play-back start given up: the set-up dialog
        // The bytes free in a folder's file system, none when unknown; QStorageInfo by default.
        std::function<std::optional<std::int64_t>(const QString& folder)> freeBytes;
    };

    RecordingControls(SensorControl& sensor, RecordingBar& bar, RecordingDialogs& dialogs, Hooks hooks,
                      QObject* parent = nullptr);
    ~RecordingControls() override;

    // Commands and their update rules.
    static bool HandlesCommand(std::uint32_t command);
    void OnCommand(std::uint32_t command);
    bool IsEnabled(std::uint32_t command) const;

    // Play-back of a recording, with the error dialog and its Retry (32822, dropped files).
    void StartPlayback(const QString& path);

    // The buttons and labels as the tool bar starts: record, play and loop on shown.
    void ShowInitialControls();

    // SensorStateCallback.
    void OnStateChanged(int oldState, int newState) override;

    // The play-back pulse (0x8068) with the capture information read.
    void OnPlaybackPulse(const CaptureInfo& info);
    // A recording ended (0x8069, 32829 while recording, the close while recording): box 702
    // on low disk, then the information, then the data files it could not delete.
    void OnRecordingEnded(const CaptureInfo& info, const QString& recordingFile);
    // The user moves the slider (any code but the end of tracking) or lets it go.
    void OnSliderTracking(int position);
    void OnSliderReleased(int position);
    // The date format changed: the position label again, except while recording.
    void OnDateFormatChanged();

    // The timers' work, as their ticks run it.
    void OnTimer(int timerId);
    bool IsTimerRunning(int timerId) const;

    bool IsLoopPlayback() const { return m_loop; }
    void SetPositionText(std::int64_t time, bool visible);
    void SetSizeText(std::int32_t kib, bool visible);
    void UpdatePlaybackControls();

private:
    std::optional<CaptureInfo> captureInfo() const;
    std::int64_t now() const;
    std::optional<std::int64_t> freeBytes(const QString& folder) const;
    bool isPlayback() const;
    bool isLive() const;
    bool isRecording() const;
    // The setting is on and the live session's buffer runs: the live slider can replay.
    bool preRecordBufferOn() const;
    QTimer* timer(int timerId) const;
    void updatePlayPauseButtons();
    void updateLoopButtons();
    void updateReplayButtons();
    void updateRecordButtons();
    void record();
    void play();
    void pause();
    void stop();
    void jumpToEvent(bool next);
    void saveReplay();
    void instantReplay(int offset);
    void showProperties();
    bool errorRetried(int code, const QString& name);

    SensorControl& m_sensor;
    RecordingBar& m_bar;
    RecordingDialogs& m_dialogs;
    Hooks m_hooks;
    QTimer* m_recordingTimer;
    QTimer* m_loopTimer;
    QTimer* m_liveTimer;
    bool m_loop = false;
    bool m_replayGuard = false;
    std::int64_t m_dragBaseTime = 0;
    std::int64_t m_positionTime = 0;
    bool m_positionShown = false;
};

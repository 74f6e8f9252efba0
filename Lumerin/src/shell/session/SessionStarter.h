#pragma once
// Starting the session: the connect loop (set-up dialog, start, error dialog, retry), the
// session-error and antenna-warning handlers, the restart after a settings change and the
// reconnect commands. All changes go through the SensorControl port; dialogs, settings and
// the status bar through the host.
#include "session/SensorChoice.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class SensorControl;

class SessionStartHost {
public:
    virtual ~SessionStartHost() = default;
    // The stored choice and the program's flags, with the state machine's kept values filled
    // in by the starter.
    virtual SensorSetupContext SetupContext() const = 0;
    virtual bool IsCommandLineFile() const = 0;
    virtual void ClearCommandLineFile() = 0;
    // The set-up dialog; nullopt for any answer but OK.
    virtual std::optional<SensorChoice> ShowSetup(const SensorSetupContext& context) = 0;
    // The error dialog's answer: 4 Retry, 5 Ignore, 2 Cancel. name: the sensor's holder, or
    // the recording of a failed play-back. stoppedRecording: a recording that stopped with the
    // session, named with its folder under the message; empty for none.
    virtual int ShowError(int code, bool local, const QString& name, const QString& stoppedRecording) = 0;
    // Asked once the session is back after it stopped a recording: whether to record on into
    // next, beside the stopped one.
    virtual bool AskRecordOn(const QString& next) = 0;
    // The stop criterion and its parameter the record dialog stored last.
    virtual std::pair<int, int> StoredStopCriterion() const = 0;
    // A message box with the string of that id.
    virtual void ShowMessageBox(int stringId) = 0;
    virtual void StoreChoice(const SensorChoice& choice) = 0;
    virtual void StoreSensorMode(int mode) = 0;
    virtual void SaveSettings() = 0;
    virtual void UpdateStatus(bool keep) = 0;
    // The console settings dialog, modal.
    virtual void ShowSettingsDialog() = 0;
    // Whether the settings ask for a session restart; the flag is cleared.
    virtual bool TakeRestartNeeded() = 0;
    // The restart after a settings change, 20 ms later (OnRestart).
    virtual void ScheduleRestart() = 0;
};

class SessionStarter {
public:
    static constexpr int kMissingRecordingMessage = 681;
    static constexpr int kDebugReconnectMessage = 780;
    static constexpr int kRestartMessage = 657;

    SessionStarter(SensorControl& sensor, SessionStartHost& host, bool debug);

    // The connect loop; skip starts with the stored choice without the dialog. A call while a
    // loop runs (from inside its dialogs) is refused with a trace line.
    void Connect(bool skip);
    // Whether the start-up connect skips the set-up dialog.
    static bool SkipDialogAtStartup(bool promptAtStartup, bool debug, bool commandLineAddress, bool commandLineFile)
    {
        return (!promptAtStartup && !debug) || commandLineAddress || commandLineFile;
    }
    // Message 0x8065 and 0x8066; held while a connect loop runs and handled when it ends.
    void OnSessionError(std::uint32_t notificationCode);
    void OnAntennaWarning();
    // Commands: set-up (32867), reconnect (32826) and their enabling.
    void OnSensorSetup() { Connect(false); }
    void OnReconnect();
    bool IsSetupEnabled() const;
    bool IsReconnectEnabled() const;
    // Command 32779: the settings dialog, then a restart when the settings ask for one.
    void OnSettings();
    // After the settings dialog asked for a restart (timer 105).
    void OnRestart();

    bool InConnectLoop() const { return m_inLoop; }

private:
    struct Held {
        bool antenna = false;
        std::uint32_t code = 0;
    };
    void runConnectLoop(bool skip);
    void handleSessionError(std::uint32_t notificationCode);
    void handleAntennaWarning();
    void runHeld();
    void offerToRecordOn(const QString& stoppedRecording);

    SensorControl& m_sensor;
    SessionStartHost& m_host;
    bool m_debug;
    bool m_inLoop = false;
    std::vector<Held> m_held;
};

#pragma once
// Session start in the main window: the start-up connect, the restart after a settings
// change, the session messages (as the dispatcher's port), the state
// machine's running and sensor-type changes and the status bar's session panes.
#include "session/DialogSessionHost.h"
#include "session/SessionStarter.h"
#include "session/SessionStatusPanes.h"
#include "session/SensorStateCallback.h"
#include "session/SessionMessagePort.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class CXTPColoredStatusBar;
class QMainWindow;
class QTimer;

class SessionStartController : public QObject, public SensorStateCallback, public SessionMessagePort {
public:
    static constexpr int kClassifierFailedString = 415;
    static constexpr int kNotConnectedString = 423;
    static constexpr int kStartupConnectMs = 200;
    static constexpr int kRestartMs = 20;
    static constexpr int kStatusRefreshMs = 20000;

    struct Hooks {
        std::function<void(int stringId)> showMessage;         // the message bar
        std::function<void()> showControlPanel;                // the active view's panel
        std::function<void(bool running)> setSnmpActive;       // the SNMP agent's worker
        std::filesystem::path programFolder;                   // holds Predefined/
        std::filesystem::path dataFolder;                      // holds LocalSettings/
        std::function<void()> playbackPulse;                   // 0x8068: the window's pulse
        std::function<void()> recordStopCriteriaMet;           // 0x8069: the window's record stop
        // After the status texts: the stored sensor choice they show may have changed, and
        // with it what the window offers (the device finder of a local sensor).
        std::function<void()> statusUpdated;
        std::function<void(int error)> recordWriteFailed;      // 0x806B: the window's record stop
    };

    SessionStartController(QMainWindow& frame, CXTPColoredStatusBar& bar, SensorControl& sensor, bool debug,
                           Hooks hooks);

    SessionStarter& Starter() { return m_starter; }
    // The settings dialog of command 32779 (a trace line until one is given).
    void SetSettingsDialog(std::function<void()> show) { m_host.SetSettingsDialog(std::move(show)); }
    // After the start-up views are open: connects 200 ms later, with or without the dialog.
    void ScheduleStartupConnect(bool skipDialog);
    // After the settings dialog asked for a restart.
    void ScheduleRestart();
    // The session panes' texts (keep false: the indicator list again).
    void UpdateStatus(bool keep);
    SessionStatusPanes& Panes() { return m_panes; }

    void OnRunningChanged(bool running) override;
    void OnSensorTypeChanged(int newSensorType) override;

    // Session messages; play-back pulses and record stops belong to the recording controls.
    void OnSessionError(std::uint32_t code) override { m_starter.OnSessionError(code); }
    void OnExternalAntennaDisconnected() override { m_starter.OnAntennaWarning(); }
    void OnClassifierLoadFailed() override;
    void OnPlaybackPulse() override;
    void OnRecordStopCriteriaMet() override;
    void OnRecordWriteFailed(int error) override;
    void OnWifiAdapterChanged() override { UpdateStatus(false); }

private:
    QPointer<QMainWindow> m_frame;
    SensorControl& m_sensor;
    Hooks m_hooks;
    DialogSessionHost m_host;
    SessionStarter m_starter;
    SessionStatusPanes m_panes;
    QTimer* m_statusRefresh;
};

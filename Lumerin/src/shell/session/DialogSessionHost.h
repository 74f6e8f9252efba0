#pragma once
// The program's session-start host: the stored choice in BLocalSettings, the application's
// command-line flags, the sensor dialogs and message boxes over the main window.
#include "session/SessionStarter.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Whether the sensor dialogs offer the remote sensor: when the user's settings allow it, when
// the command line named a remote sensor, or when a remote address is stored, so that the
// dialogs show the sensor the session uses or last used and leave it there when closed with no
// change.
bool IsRemoteSensorOffered();

class DialogSessionHost : public SessionStartHost {
public:
    DialogSessionHost(QWidget* parent, std::function<void(bool keep)> updateStatus);

    SensorSetupContext SetupContext() const override;
    bool IsCommandLineFile() const override;
    void ClearCommandLineFile() override;
    std::optional<SensorChoice> ShowSetup(const SensorSetupContext& context) override;
    int ShowError(int code, bool local, const QString& name, const QString& stoppedRecording) override;
    bool AskRecordOn(const QString& next) override;
    std::pair<int, int> StoredStopCriterion() const override;
    void ShowMessageBox(int stringId) override;
    void StoreChoice(const SensorChoice& choice) override;
    void StoreSensorMode(int mode) override;
    void SaveSettings() override;
    void UpdateStatus(bool keep) override;
    void ShowSettingsDialog() override;
    bool TakeRestartNeeded() override;
    void ScheduleRestart() override;

    // The settings dialog and the restart timer, given by the owner.
    void SetSettingsDialog(std::function<void()> show) { m_showSettings = std::move(show); }
    void SetRestartScheduler(std::function<void()> schedule) { m_scheduleRestart = std::move(schedule); }

private:
    QPointer<QWidget> m_parent;
    std::function<void(bool)> m_updateStatus;
    std::function<void()> m_showSettings;
    std::function<void()> m_scheduleRestart;
};

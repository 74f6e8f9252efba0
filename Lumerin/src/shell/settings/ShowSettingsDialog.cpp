/*
 * Builds the settings dialog from the program's page table and the sensor's current band mode,
 * then runs it modally unless its form is missing.
 */
#include "settings/ShowSettingsDialog.h"

#include "bbc/BBCManager.h"
#include "session/CSensorErrorDlg.h"
#include "settings/CSettings.h"

void ShowSettingsDialog(SensorControl& sensor, SettingsFrame& frame, QWidget* parent)
{
    const BBCManager* bands = BBCManager::GetInstance();
    CSettings dialog(SettingsPageTable::Program(),
                     SettingsContext{sensor, frame, bands != nullptr && bands->IsRunningWithLBR(), &ExecSensorErrorDialog},
                     parent);
    if (dialog.HasForm()) {
        dialog.exec();
    }
}

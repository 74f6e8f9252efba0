#pragma once
// What the settings dialog and its pages work with besides the settings store: the state
// machine (through the session-start port), the main window, whether the sensor runs RFID
// bands, and the sensor error dialog.
#include <QString>

#include <functional>

class SensorControl;
class SettingsFrame;
class QWidget;

struct SettingsContext {
    // The sensor error dialog's answer (CSensorErrorDlg::kRetry, ...) for a failed start.
    using SensorErrorDialog = std::function<int(int code, bool local, const QString& holder, QWidget* parent)>;

    SensorControl& sensor;
    SettingsFrame& frame;
    // BBCManager::IsRunningWithLBR when the dialog opens: the RFID band page, no alert page.
    bool runningWithLbr = false;
    SensorErrorDialog showSensorError;
};

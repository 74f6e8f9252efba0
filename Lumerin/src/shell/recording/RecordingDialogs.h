#pragma once
// The dialogs of the recording commands behind one port: the program shows the capture file
// dialogs, the recording information and the sensor error dialog; tests script the answers.
#include <QString>

#include <optional>

class CaptureInfo;

struct RecordingSaveChoice {
    QString path;
    int stopCriterion = 0;
    int stopParameter = 0;
};

class RecordingDialogs {
public:
    virtual ~RecordingDialogs() = default;
    // The recording open dialog (32822); nullopt when cancelled.
    virtual std::optional<QString> OpenRecording() = 0;
    // The recording save dialog with its stop criterion (32825); nullopt when cancelled.
    virtual std::optional<RecordingSaveChoice> SaveRecording() = 0;
    // Where an instant replay is saved (32823), proposing the name; nullopt when cancelled.
    virtual std::optional<QString> SaveReplay(const QString& proposedName) = 0;
    // The information of a recording that stopped.
    virtual void ShowInformation(const CaptureInfo& info, const QString& recordingFile) = 0;
    // The sensor error dialog; its answer (4 Retry, 5 Ignore, 2 Cancel).
    virtual int ShowError(int code, bool local, const QString& name) = 0;
    // The recording's property page (32880); false when it could not be shown.
    virtual bool ShowProperties(const QString& recordingPath) = 0;
};

/*
 * Implements the RecordingDialogs port for the running program, so that callers can ask for paths
 * and answers without touching a widget.
 */
#pragma once
// The program's recording dialogs over the main window.
#include "recording/RecordingDialogs.h"

#include <QPointer>
#include <QWidget>

class ProgramRecordingDialogs : public RecordingDialogs {
public:
    explicit ProgramRecordingDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<QString> OpenRecording() override;
    std::optional<RecordingSaveChoice> SaveRecording() override;
    std::optional<QString> SaveReplay(const QString& proposedName) override;
    void ShowInformation(const CaptureInfo& info, const QString& recordingFile) override;
    int ShowError(int code, bool local, const QString& name) override;
    bool ShowProperties(const QString& recordingPath) override;

private:
    // Becomes null by itself when the window is deleted, so no dangling pointer is kept.
    QPointer<QWidget> m_parent;
};

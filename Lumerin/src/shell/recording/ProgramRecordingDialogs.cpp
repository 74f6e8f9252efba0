/*
 * Answers the recording controls' questions with real dialogs over one parent window. Each call
 * builds its dialog, waits for it to close and returns the result by value; for the file choices
 * an empty optional means the user cancelled.
 */
#include "recording/ProgramRecordingDialogs.h"

#include "recording/CRecordInfoDlg.h"
#include "recording/CaptureFileDialogs.h"
#include "session/CSensorErrorDlg.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QRDProperties/CaptureInfo.h>

#include <QFileInfo>

std::optional<QString> ProgramRecordingDialogs::OpenRecording()
{
    CCaptureOpenDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetPathName();
}

std::optional<RecordingSaveChoice> ProgramRecordingDialogs::SaveRecording()
{
    CCaptureSaveDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read after the dialog closed, because its accept can replace the stop parameter with the
    // limit it offered.
    return RecordingSaveChoice{dialog.GetPathName(), dialog.GetStopCriterion(), dialog.GetStopParam()};
}

std::optional<QString> ProgramRecordingDialogs::SaveReplay(const QString& proposedName)
{
    SaveFileRequest request;
    request.filter = StringTable::Instance().Text(capturefolder::kFilter);
    request.defaultSuffix = StringTable::Instance().Text(capturefolder::kExtension);
    request.proposedName = capturefolder::WithExtension(proposedName);
    request.initialFolder = capturefolder::Initial();
    request.promptOverwrite = true;
    request.helpTopic = CCaptureSaveDlg::kHelpTopic;
    // If "Trail." comes back, the path becomes "Trail.qrd". When no such file exists it is
    // returned; otherwise the dialog opens again proposing "Trail.qrd", and accepting that
    // unchanged ends the loop.
    for (;;) {
        const std::optional<QString> chosen = UIUtilities::Prompts().AskSaveFileName(request);
        if (!chosen)
            return std::nullopt;
        const QString path = capturefolder::WithExtension(*chosen);
        // A file of the name with the extension added was not what the dialog asked about
        // replacing: offer that name, and the dialog asks.
        if (path == *chosen || !QFileInfo::exists(path))
            return path;
        request.proposedName = path;
    }
}

void ProgramRecordingDialogs::ShowInformation(const CaptureInfo& info, const QString& recordingFile)
{
    CRecordInfoDlg dialog(info, recordingFile, m_parent);
    // A dialog whose form failed to load would be empty, so nothing is shown.
    if (dialog.HasForm())
        dialog.exec();
}

int ProgramRecordingDialogs::ShowError(int code, bool local, const QString& name)
{
    return ExecSensorErrorDialog(code, local, name, m_parent);
}

bool ProgramRecordingDialogs::ShowProperties(const QString& recordingPath)
{
    // Only -1 becomes false; a result of 0 still counts as shown.
    return showCaptureInfoDialog(recordingPath, m_parent) != -1;
}

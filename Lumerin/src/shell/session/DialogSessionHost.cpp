/*
 * Serves a sensor session with what it needs from the user and from the stored settings.
 * SetupContext gathers settings and command line into one struct, ShowSetup runs the set-up dialog
 * on such a struct, and StoreChoice puts a choice back into the settings. Setting values and
 * saving them are separate steps: SaveSettings has to be called for the latter. Status updates,
 * the settings dialog and restarts go through callbacks, each of which may be empty.
 */
#include "session/DialogSessionHost.h"

#include "app/CLumerinApp.h"
#include "recording/CaptureFileDialogs.h"
#include "session/CSensorErrorDlg.h"
#include "session/CSensorSetupDlg.h"
#include "session/SensorAddress.h"
#include "diagnostics/CAboutDlg.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"

#include <QFileInfo>

namespace {
constexpr int kRecordOnQuestion = 3074;
}  // namespace

bool IsRemoteSensorOffered()
{
    // There may be no application object; then the settings alone decide.
    const CLumerinApp* app = CLumerinApp::Instance();
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    // A remote sensor the user gave once (on the command line, or while remote sensors were
    // allowed) stays on offer: the dialogs show the remote choice the console keeps.
    return settings.IsRemoteSensorAllowed() || (app != nullptr && app->IsCommandLineAddress()) ||
           SensorAddress::Parse(settings.GetRemoteIP()).has_value();
}

DialogSessionHost::DialogSessionHost(QWidget* parent, std::function<void(bool keep)> updateStatus)
    : m_parent(parent), m_updateStatus(std::move(updateStatus))
{
}

SensorSetupContext DialogSessionHost::SetupContext() const
{
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    SensorSetupContext context;
    context.debug = CLumerinApp::IsVspDebug();
    context.commandLineFile = IsCommandLineFile();
    context.remoteAllowed = IsRemoteSensorOffered();
    context.storedMode = settings.GetSensorMode();
    context.storedAddress = settings.GetRemoteIP();
    context.storedFile = settings.GetCaptureFile();
    context.promptAtStartup = settings.GetPromptAtStartup();
    // The command line's recording, stored or not (one that does not exist never is).
    if (context.commandLineFile) {
        // The instance needs no null test here, since IsCommandLineFile is true only when there is
        // one.
        context.storedFile = CLumerinApp::Instance()->GetCommandLineFile();
    }
    return context;
}

bool DialogSessionHost::IsCommandLineFile() const
{
    const CLumerinApp* app = CLumerinApp::Instance();
    return app != nullptr && app->IsCommandLineFile();
}

void DialogSessionHost::ClearCommandLineFile()
{
    if (CLumerinApp* app = CLumerinApp::Instance()) {
        app->ClearCommandLineFile();
    }
}

std::optional<SensorChoice> DialogSessionHost::ShowSetup(const SensorSetupContext& context)
{
    CSensorSetupDlg dialog(context, m_parent);
    dialog.SetFilePicker(&CCaptureOpenDlg::Pick);
    // Holding a reference to the local dialog is fine because the dialog itself keeps the handler.
    // The about box is given this dialog, not the main window.
    dialog.SetAboutHandler([&dialog] { CAboutDlg::ShowProgramAbout(&dialog); });
    // A dialog whose form did not load is not run and counts as cancelled.
    const bool accepted = dialog.HasForm() && dialog.exec() == QDialog::Accepted;
    // The keyboard goes back to the main window, whose view shows where it is, also where no
    // window manager hands it back when the dialog closes.
    if (m_parent != nullptr) {
        // Done before the result is looked at, so a cancel gives the focus back too.
        m_parent->activateWindow();
    }
    if (!accepted) {
        return std::nullopt;
    }
    // Returned as a copy, since Choice() refers to a member of the dialog that ends with this
    // function.
    return dialog.Choice();
}

int DialogSessionHost::ShowError(int code, bool local, const QString& name, const QString& stoppedRecording)
{
    return ExecSensorErrorDialogWithRecording(code, local, name, m_parent, stoppedRecording);
}

bool DialogSessionHost::AskRecordOn(const QString& next)
{
    ShellPrompts::Request request;
    request.stringId = kRecordOnQuestion;
    request.text = StringTable::Instance().Format(kRecordOnQuestion, QFileInfo(next).fileName());
    request.buttons = ShellPrompts::Buttons::YesNo;
    request.icon = ShellPrompts::Icon::Question;
    // Any answer but Yes counts as a no.
    return ShellPrompts::Installed().Ask(request) == ShellPrompts::Answer::Yes;
}

std::pair<int, int> DialogSessionHost::StoredStopCriterion() const
{
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    // The criterion comes first, its parameter second.
    return {settings.GetStopCriteria(), settings.GetStopParam()};
}

void DialogSessionHost::ShowMessageBox(int stringId)
{
    ShellPrompts::AskString(stringId, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Information);
}

void DialogSessionHost::StoreChoice(const SensorChoice& choice)
{
    BLocalSettings& settings = BLocalSettings::GetInstance();
    settings.SetSensorMode(choice.mode);
    settings.SetRemoteIP(choice.address);
    settings.SetCaptureFile(choice.file);
    // The check box and the setting have opposite senses: a ticked box stores false, so there is
    // no prompt at start-up, and a cleared one stores true.
    settings.SetPromptAtStartup(!choice.startupCheck);
}

void DialogSessionHost::StoreSensorMode(int mode)
{
    BLocalSettings::GetInstance().SetSensorMode(mode);
}

void DialogSessionHost::SaveSettings()
{
    // A failure is only traced; the caller gets no result and carries on.
    if (!BLocalSettings::GetInstance().Save()) {
        BTraceLog(true, kTraceApplication).Trace("The local settings could not be saved after connecting.\n");
    }
}

void DialogSessionHost::UpdateStatus(bool keep)
{
    if (m_updateStatus) {
        m_updateStatus(keep);
    }
}

void DialogSessionHost::ShowSettingsDialog()
{
    if (m_showSettings) {
        m_showSettings();
    } else {
        BTraceLog(true, kTraceApplication).Trace("The settings dialog is not available.\n");
    }
}

bool DialogSessionHost::TakeRestartNeeded()
{
    BLocalSettings& settings = BLocalSettings::GetInstance();
    // Read before it is cleared, so a needed restart is reported once: a second call gives false
    // unless the flag has been set again in between.
    const bool needed = settings.GetRestartRequired();
    settings.SetRestartRequired(false);
    return needed;
}

void DialogSessionHost::ScheduleRestart()
{
    // Without a callback the request is dropped silently, where ShowSettingsDialog would leave a
    // trace.
    if (m_scheduleRestart) {
        m_scheduleRestart();
    }
}

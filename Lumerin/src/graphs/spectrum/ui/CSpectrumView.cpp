#include "spectrum/ui/CSpectrumView.h"

#include "spectrum/SpectrumViewRules.h"
#include "view/GraphViewCommands.h"
#include "viewfile/GraphViewOperations.h"
#include "viewfile/SavedViewFormat.h"

#include "format/ValueText.h"
#include "ports/BSpectrumViewFiles.h"
#include "ports/GraphTypeTable.h"
#include "ports/SavedViewDialogs.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/UIUtilities.h"
#include "ui/SaveFailureBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <array>
#include <vector>

namespace {

CSpectrumView* g_current = nullptr;

constexpr std::array<std::uint32_t, 3> kViewCommands = {spectrumview::kOpenView, spectrumview::kSaveView,
                                                        spectrumview::kNewView};

// The graph view's own commands in the view's menu, after the add-window commands.
constexpr std::array<std::uint32_t, 9> kWindowCommands = {
    graphcommand::kCut,         graphcommand::kCopy,          graphcommand::kPaste,
    graphcommand::kSelectAll,   graphcommand::kToggleZoom,    graphcommand::kPauseSelected,
    graphcommand::kResumeSelected, graphcommand::kCloseSelected, graphcommand::kExportSelected,
};

}  // namespace

CSpectrumView::CSpectrumView(std::filesystem::path dataFolder, QWidget* parent)
    : CGraphView(std::move(dataFolder), parent), m_viewIndex(spectrumview::TakeViewIndex())
{
    g_current = this;
    CreateViewActions();
    BuildViewMenu();
    UpdateCaption();
}

CSpectrumView::~CSpectrumView()
{
    if (g_current == this)
        g_current = nullptr;
    spectrumview::ReturnViewIndex(m_viewIndex);
}

CSpectrumView* CSpectrumView::GetInstance()
{
    return g_current;
}

std::string_view CSpectrumView::GetSensorModeKey(int kind)
{
    const BKestorPtr session;
    return spectrumview::GetSensorModeKey(kind, kind == -1 ? session.Get() : nullptr);
}

// --- Commands

void CSpectrumView::CreateViewActions()
{
    std::vector<std::uint32_t> commands(kViewCommands.begin(), kViewCommands.end());
    for (const GraphTypeEntry& row : GraphTypeTable())
        commands.push_back(row.commandId);
    for (const std::uint32_t command : commands) {
        QAction* action = AddCommandAction(command);
        connect(action, &QAction::triggered, this, [this, command] { RunViewCommand(command); });
        m_viewActions[command] = action;
    }
    UpdateActions();
}

void CSpectrumView::BuildViewMenu()
{
    // The menu bar holds one popup, as the console's other view menus do.
    auto menu = std::make_unique<QMenu>();
    QMenu* popup = menu->addMenu(QString::number(spectrumview::kPopupMenu));
    for (const std::uint32_t command : kViewCommands)
        popup->addAction(m_viewActions.at(command));
    popup->addSeparator();
    // The kinds in the order of their commands, as the menu bar lists them.
    std::vector<std::uint32_t> kinds;
    for (const GraphTypeEntry& row : GraphTypeTable())
        kinds.push_back(row.commandId);
    std::sort(kinds.begin(), kinds.end());
    const StringTable& strings = StringTable::Instance();
    QMenu* plots = popup->addMenu(strings.Text(spectrumview::kAddPlotMenu));
    QMenu* charts = popup->addMenu(strings.Text(spectrumview::kAddChartMenu));
    for (const std::uint32_t command : kinds)
        (command < spectrumview::kFirstChartCommand ? plots : charts)->addAction(m_viewActions.at(command));
    popup->addSeparator();
    for (const std::uint32_t command : kWindowCommands) {
        if (QAction* action = Action(command))
            popup->addAction(action);
    }
    SetViewMenu(std::move(menu));
}

void CSpectrumView::UpdateActions()
{
    CGraphView::UpdateActions();
    const BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    const spectrumview::CommandContext context{machine.GetState(), IsZoomed(), machine.GetSensorType()};
    for (const auto& [command, action] : m_viewActions)
        action->setEnabled(spectrumview::CommandEnabled(command, context).value_or(false));
}

void CSpectrumView::RunViewCommand(std::uint32_t command)
{
    switch (command) {
    case spectrumview::kOpenView: OnViewOpen(); break;
    case spectrumview::kSaveView: SaveView(); break;
    case spectrumview::kNewView: OnNewView(); break;
    default: AddGraphWindow(command); break;
    }
}

void CSpectrumView::ShowViewHelp()
{
    UIUtilities::ShowHelpTopic(spectrumview::kViewHelpTopic);
}

// --- Names and default views

int CSpectrumView::ModeKind() const
{
    if (m_saveSensorType == 0)
        return -1;
    return m_saveSensorType == BSensorStateMachine::kSensorTypeWifi ? 0 : 1;
}

int CSpectrumView::SaveSensorType() const
{
    return m_saveSensorType != 0 ? m_saveSensorType : BSensorStateMachine::GetInstance().GetSensorType();
}

QString CSpectrumView::DefaultViewName() const
{
    return BLocalSettings::GetInstance().GetDefaultSpectrumView(static_cast<int>(m_viewIndex), GetSensorModeKey(ModeKind()));
}

void CSpectrumView::SetAsDefaultView(const QString& name)
{
    BLocalSettings& settings = BLocalSettings::GetInstance();
    settings.SetDefaultSpectrumView(name, static_cast<int>(m_viewIndex), GetSensorModeKey(ModeKind()));
    settings.Save();
}

void CSpectrumView::UpdateCaption()
{
    setWindowTitle(spectrumview::Caption(m_viewIndex, m_viewName));
}

// --- Saved views

void CSpectrumView::OpenView(const QString& name)
{
    bool loaded = false;
    if (!name.isEmpty()) {
        SavedViewDialogs* dialogs = SavedViewDialogs::Installed();
        const std::optional<std::filesystem::path> path =
            dialogs != nullptr ? dialogs->SavedViewPath(name, SaveSensorType()) : std::nullopt;
        // A long name is known by the file it was cut to, as saving names it.
        m_viewName = path ? QString::fromStdString(path->stem().string()) : name;
        // A saved view without windows loads as well; a missing or unreadable file does not.
        if (path) {
            const graphview::Outcome outcome = graphview::LoadViewFile(WindowList(), QString::fromStdString(path->string()));
            loaded = outcome.readable;
            ShowLoadMessages(outcome);
        }
        SetModified(false);
        if (!loaded)
            BTraceLog(true, kTraceApplication).Trace("The saved view %s could not be loaded.\n", name.toUtf8().constData());
    }
    if (!loaded)
        m_viewName.clear();
    CGraphView::OpenView();
}

void CSpectrumView::SaveView()
{
    SavedViewDialogs* dialogs = SavedViewDialogs::Installed();
    if (dialogs == nullptr)
        return;
    // The dialog lists the folder chosen here, the one of the sensor type the view belongs to.
    dialogs->SavedViewPath(QString(), SaveSensorType());
    const QString defaultName = DefaultViewName();
    const SavedViewDialogs::Result result = dialogs->Save(m_viewName, defaultName, this);
    // The name as the views' folder holds it: cut to the path limit as opening cuts it, so the
    // caption, the default view and the next opening all name the file written.
    const std::optional<std::filesystem::path> file =
        result.accepted ? dialogs->SavedViewPath(result.name, SaveSensorType()) : std::nullopt;
    const QString savedName = file ? QString::fromStdString(file->stem().string()) : result.name;
    // A default view deleted in the dialog is forgotten also when it was cancelled; the view being
    // saved becomes the default only once its file is written, so that no start looks for a file
    // that a failed save never made.
    const bool defaultChanged = result.defaultName != defaultName;
    const bool savedBecomesDefault = result.accepted && result.defaultName == result.name;
    if (defaultChanged && !savedBecomesDefault)
        SetAsDefaultView(result.defaultName);
    if (!result.accepted)
        return;
    QString reason;
    if (!file || !graphview::SaveViewAs(WindowList(), file->parent_path(), savedName, &reason)) {
        const QString where = file ? QString::fromStdString(file->string()) : result.name;
        BTraceLog(true, kTraceApplication).Trace("The view %s could not be saved: %s\n", result.name.toUtf8().constData(),
                                                 reason.toUtf8().constData());
        savefailure::Show(
            SaveFailureAt(StringTable::Instance().Format(savedview::kViewBeingSaved, result.name), where, reason));
        return;
    }
    if (defaultChanged && savedBecomesDefault)
        SetAsDefaultView(savedName);
    m_viewName = savedName;
    UpdateCaption();
}

void CSpectrumView::OnViewOpen()
{
    SavedViewDialogs* dialogs = SavedViewDialogs::Installed();
    if (dialogs == nullptr || !dialogs->HasSavedViews())
        return;
    if (PromptToSave(ShellPrompts::Buttons::YesNoCancel) == ShellPrompts::Answer::Cancel)
        return;
    const QString defaultName = DefaultViewName();
    const SavedViewDialogs::Result result = dialogs->Open(m_viewName, defaultName, nullptr);
    if (result.accepted && !ReportDamagedView(result.name)) {
        RemoveAllWindows();
        OpenView(result.name);
    }
    // A default view deleted in the dialog is forgotten also when it was cancelled.
    if (result.defaultName != defaultName)
        SetAsDefaultView(result.defaultName);
}

QString CSpectrumView::SavedViewDamage(const QString& name)
{
    SavedViewDialogs* dialogs = SavedViewDialogs::Installed();
    const std::optional<std::filesystem::path> path =
        dialogs != nullptr && !name.isEmpty() ? dialogs->SavedViewPath(name, SaveSensorType()) : std::nullopt;
    return path ? graphview::ViewFileDamage(QString::fromStdString(path->string())) : QString();
}

void CSpectrumView::ShowDamagedView(int messageId, const QString& name, const QString& damage)
{
    ShellPrompts::Request box;
    box.stringId = messageId;
    box.text = FormatResourceMessage(messageId, name, damage);
    box.icon = ShellPrompts::Icon::Warning;
    ShellPrompts::Installed().Ask(box);
    BTraceLog(true, kTraceApplication).Trace("The saved view %s could not be read: %s\n", name.toUtf8().constData(),
                                             damage.toUtf8().constData());
}

bool CSpectrumView::ReportDamagedView(const QString& name)
{
    const QString damage = SavedViewDamage(name);
    if (damage.isEmpty())
        return false;
    // The windows on screen stay: nothing of them is lost for a file that cannot be read.
    ShowDamagedView(savedview::kDamagedViewMessage, name, damage);
    return true;
}

void CSpectrumView::OpenDefaultView()
{
    const QString name = DefaultViewName();
    SavedViewDialogs* dialogs = SavedViewDialogs::Installed();
    const std::optional<std::filesystem::path> path =
        dialogs != nullptr && !name.isEmpty() ? dialogs->SavedViewPath(name, SaveSensorType()) : std::nullopt;
    const bool missing = path && !QFileInfo::exists(QString::fromStdString(path->string()));
    const QString damage = missing ? QString() : SavedViewDamage(name);
    if (!missing && damage.isEmpty()) {
        OpenView(name);
        return;
    }
    // Not loaded: that would put the reader's reason alone in a box of its own. The predefined
    // view takes its place unnamed, so that saving it never replaces the damaged file unasked.
    const bool predefined = OpenPredefinedView();
    if (missing) {
        const QString folder = QDir::toNativeSeparators(QString::fromStdString(path->parent_path().string()));
        ShowDamagedView(predefined ? savedview::kMissingDefaultViewMessage : savedview::kMissingDefaultViewEmptyMessage,
                        name, folder);
        return;
    }
    ShowDamagedView(predefined ? savedview::kDamagedDefaultViewMessage : savedview::kDamagedDefaultViewEmptyMessage,
                    name, damage);
}

bool CSpectrumView::OpenPredefinedView()
{
    SavedViewDialogs* dialogs = SavedViewDialogs::Installed();
    const std::optional<std::filesystem::path> file =
        dialogs != nullptr ? dialogs->PredefinedViewPath(m_viewIndex, SaveSensorType()) : std::nullopt;
    const QFileInfo info(file ? QString::fromStdString(file->string()) : QString());
    bool loaded = false;
    // The installation's file is checked quietly too: damaged or unreadable, it leaves the view empty.
    if (file && info.isReadable() && graphview::ViewFileDamage(info.filePath()).isEmpty()) {
        const graphview::Outcome outcome = graphview::LoadViewFile(WindowList(), info.filePath());
        loaded = outcome.readable;
        ShowLoadMessages(outcome);
    }
    SetModified(false);
    m_viewName.clear();
    CGraphView::OpenView();
    return loaded;
}

void CSpectrumView::OnNewView()
{
    if (PromptToSave(ShellPrompts::Buttons::YesNoCancel) == ShellPrompts::Answer::Cancel)
        return;
    RemoveAllWindows();
    SetModified(false);
    OpenView(QString());
}

// --- The console foundation's calls

QString CSpectrumView::SaveToTempFile()
{
    const std::filesystem::path file =
        BSpectrumViewFiles::TempViewFile(AppPaths::ForFolders({}, {}).TempFolder(), m_viewName, m_viewIndex);
    if (file.empty())
        return {};
    const QString path = QString::fromStdString(file.string());
    // A working file of the console's own: the recording or replay that asked for it goes on
    // without the view, and the box that follows (a full temporary folder) tells the user why.
    QString reason;
    if (graphview::SaveViewFile(WindowList(), path, false, &reason))
        return path;
    BTraceLog(true, kTraceApplication).Trace("The view could not be kept in %s for the recording: %s\n",
                                             path.toUtf8().constData(), reason.toUtf8().constData());
    return {};
}

void CSpectrumView::OpenViewFile(const QString& path, bool sensorTypeChanged)
{
    PromptToSave(ShellPrompts::Buttons::YesNo);
    RemoveAllWindows();
    ShowLoadMessages(graphview::LoadViewFile(WindowList(), path));
    SetModified(false);
    m_viewName = BSpectrumViewFiles::ViewNameFromFile(path, m_viewIndex);
    UpdateCaption();
    m_playbackView = sensorTypeChanged;
}

void CSpectrumView::LoadDefaultView()
{
    RemoveAllWindows();
    SetModified(false);
    OpenDefaultView();
}

void CSpectrumView::OnSensorTypeChanged(int newSensorType)
{
    CGraphView::OnSensorTypeChanged(newSensorType);
    if (newSensorType == 0 || m_playbackView) {
        m_playbackView = false;
        return;
    }
    // A modified view is saved under the mode it was made in: the previous type is valid only
    // while the machine reports this change.
    m_saveSensorType = BSensorStateMachine::GetInstance().GetPreviousSensorType();
    PromptToSave(ShellPrompts::Buttons::YesNo);
    m_saveSensorType = 0;
    RemoveAllWindows();
    SetModified(false);
    OpenDefaultView();
    m_playbackView = false;
}

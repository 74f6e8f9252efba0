// The map view's commands, the plan files it loads and the map it saves, and dropped files.
#include "map/ui/CMapView.h"

#include "map/MapStringIds.h"
#include "map/MapTexts.h"
#include "map/ui/CMapViewControl.h"
#include "map/ui/MapDrops.h"
#include "map/ui/MapSurvey.h"
#include "map/ui/PlanImage.h"

#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/ImageSave.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

#include <array>
#include <ctime>

namespace {

constexpr std::array kCommands = {CMapView::kBlankPlan,   CMapView::kLoadPlan,   CMapView::kSelectTool,
                                  CMapView::kZoomTool,    CMapView::kScaleTool,  CMapView::kReadingTool,
                                  CMapView::kDeleteSpot,  CMapView::kPlanMenu,   CMapView::kSaveMap};
constexpr int kPictureFilter = 426;  // the display capture's JPEG and PNG filter
constexpr char kPlanSuffix[] = "jpg";
constexpr char kMapSuffix[] = "jpg";
// The longest folder the registry value holds, as the console's other remembered folders.
constexpr int kMaxFolderLength = 260;

// Item `index` of a command's "menu text\nstatus text".
QString CommandTextItem(int command, int index)
{
    return StringTable::Instance().Text(command).section(QLatin1Char('\n'), index, index);
}

// The menu text as a title: no mnemonic, no ellipsis.
QString CommandTitle(int command)
{
    QString title = CommandTextItem(command, 0).remove(QLatin1Char('&'));
    if (title.endsWith(QLatin1String("...")))
        title.chop(3);
    return title;
}

std::optional<QString> DroppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty() || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

}  // namespace

void CMapView::CreateCommands()
{
    for (const int command : kCommands) {
        auto* action = new QAction(CommandTextItem(command, 0), this);
        action->setStatusTip(CommandTextItem(command, 1));
        // The view's actions carry their command, so the main window's menu bar can run them.
        action->setData(command);
        addAction(action);
        action->setCheckable(command >= kSelectTool && command <= kReadingTool);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        m_commands.insert(command, action);
    }
    UpdateCommands();
}

bool CMapView::ReadingToolEnabled() const
{
    return m_scaleSet && m_survey->CanTakeReadings();
}

QAction* CMapView::Command(int command) const
{
    return m_commands.value(command, nullptr);
}

void CMapView::UpdateCommands()
{
    const MapToolMode mode = m_tools.Mode();
    m_commands[kSelectTool]->setChecked(mode == MapToolMode::Select);
    m_commands[kZoomTool]->setChecked(mode == MapToolMode::Zoom);
    m_commands[kScaleTool]->setChecked(mode == MapToolMode::Scale);
    m_commands[kReadingTool]->setChecked(mode == MapToolMode::Reading);
    m_commands[kReadingTool]->setEnabled(ReadingToolEnabled());
    if (m_panel)  // not yet while the commands are made
        m_panel->EnableReadingTool(ReadingToolEnabled());
    m_commands[kDeleteSpot]->setEnabled(m_survey->HasSpots());
}

void CMapView::OnCommand(int command)
{
    switch (command) {
    case kBlankPlan:
        if (SurveyMayBeDropped())
            ResetToBlankPlan();
        break;
    case kLoadPlan:
        AskAndLoadPlan();
        break;
    case kSelectTool:
    case kZoomTool:
    case kScaleTool:
    case kReadingTool:
        ChooseTool(command);
        break;
    case kDeleteSpot:
        if (m_survey->HasSpots()) {
            m_survey->DeleteSelectedSpot();
            Redraw(true);
        }
        break;
    case kSaveMap:
        SaveMap();
        break;
    default:
        break;
    }
    UpdateCommands();
}

bool CMapView::SurveyMayBeDropped()
{
    if (!m_survey->HasSpots())
        return true;
    ShellPrompts::Request request;
    request.stringId = maptext::kSurveyWouldBeLost;
    request.text = StringTable::Instance().Text(maptext::kSurveyWouldBeLost);
    request.buttons = ShellPrompts::Buttons::YesNoCancel;
    request.icon = ShellPrompts::Icon::Question;
    switch (ShellPrompts::Installed().Ask(request)) {
    case ShellPrompts::Answer::Yes:
        // A save cancelled or failed keeps the survey.
        return SaveMap();
    case ShellPrompts::Answer::No:
        return true;
    default:
        return false;
    }
}

void CMapView::AskAndLoadPlan()
{
    if (!SurveyMayBeDropped())
        return;
    const BConsoleRegEntry_CU registry;
    std::optional<QString> folder = registry.GetString(regvalue::kMapLoadFolder);
    if (folder && (folder->isEmpty() || folder->size() > kMaxFolderLength || !QDir().mkpath(*folder)))
        folder.reset();

    const StringTable& strings = StringTable::Instance();
    OpenFileRequest request;
    request.title = strings.Text(maptext::kLoadTitle);
    request.filter = strings.Text(maptext::kLoadFilter);
    request.defaultSuffix = QLatin1String(kPlanSuffix);
    request.initialFolder = folder.value_or(QString());
    const std::optional<QString> chosen = UIUtilities::Prompts().AskOpenFileName(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString chosenFolder = QFileInfo(*chosen).absolutePath();
    if (chosenFolder != folder.value_or(QString()))
        registry.SetString(regvalue::kMapLoadFolder, chosenFolder);
    LoadPlan(*chosen);
}

bool CMapView::SaveMap()
{
    // A capture like the display's: in the captures folder, named by the time.
    const std::optional<QString> remembered = BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder);
    SaveFileRequest request;
    request.title = CommandTitle(kSaveMap);
    request.filter = StringTable::Instance().Text(kPictureFilter);
    request.defaultSuffix = QLatin1String(kMapSuffix);
    request.proposedName =
        StringTable::Instance().Text(maptext::kSavedMapPrefix) + UIUtilities::FileNameTimeStamp(std::time(nullptr));
    request.initialFolder = UIUtilities::InitialCaptureFolder(remembered);
    request.helpTopic = maptext::kHelpTopic;
    const std::optional<QString> chosen = UIUtilities::Prompts().AskSaveFileName(request);
    if (!chosen || chosen->isEmpty())
        return false;
    UIUtilities::RememberCaptureFolder(*chosen, remembered);
    QString reason;
    if (imagesave::Write(MapPicture(), *chosen, imagesave::FormatFor(*chosen), &reason))
        return true;
    imagesave::WarnNotSaved(StringTable::Instance().Text(maptext::kMapBeingSaved), *chosen, reason);
    return false;
}

void CMapView::ShowPlanNotLoaded(const QString& path, const QString& reason)
{
    ShellPrompts::Request request;
    request.stringId = maptext::kPlanNotLoaded;
    request.text = maptexts::PlanNotLoadedMessage(path, reason);
    request.buttons = ShellPrompts::Buttons::Ok;
    request.icon = ShellPrompts::Icon::Warning;
    ShellPrompts::Installed().Ask(request);
}

void CMapView::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void CMapView::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = DroppedFile(event->mimeData());
    if (!path)
        return;
    const PlanPicture picture = m_reader->Load(*path);
    if (picture.Loaded()) {
        if (!SurveyMayBeDropped())
            return;
        event->acceptProposedAction();
        SetPicture(picture.image);
        return;
    }
    QWidget* top = window();
    if (mapdrops::IsRecording(*path) && top != this) {
        // The main window plays recordings back: the same drop goes on to it. Straight to its
        // handler: the application would deliver a drop to the drag's current target, this view.
        QDropEvent forwarded(top->mapFromGlobal(mapToGlobal(event->position())), event->possibleActions(),
                             event->mimeData(), event->buttons(), event->modifiers());
        static_cast<QObject*>(top)->event(&forwarded);
        event->setDropAction(forwarded.dropAction());
        event->setAccepted(forwarded.isAccepted());
        return;
    }
    ShowPlanNotLoaded(*path, picture.reason);
}

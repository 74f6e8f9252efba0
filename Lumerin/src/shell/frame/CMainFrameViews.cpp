// The main window's views and panes: the view table, Ctrl+Tab between views, the control
// panel following the active view, the broadcasts to every view.
#include "frame/CMainFrame.h"

#include "app/CLumerinApp.h"
#include "channels/ui/CChannelsView.h"
#include "frame/CMsgControl.h"
#include "ui/FocusRegions.h"
#include "pane/ui/CDevicePane.h"
#include "spectrum/ui/CSpectrumView.h"

#include "session/BKestorPtr.h"
#include "session/DeviceFinderAvailability.h"
#include "settings/BLocalSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/frames/FrameViews.h"
#include "ui/frames/ViewFactoryTable.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

bool CMainFrame::HasView(std::uint32_t command) const
{
    return command == kAirTrafficViewCommand ||
           (command >= kFirstViewCommand && command < kFirstViewCommand + static_cast<std::uint32_t>(m_options.viewCount));
}

CBaseFrame* CMainFrame::ActivateView(std::uint32_t command)
{
    if (command == kDeviceFinderViewCommand && GetView(command) != nullptr) {
        if (!IsViewAvailable(command)) {
            return nullptr;
        }
        UpdateDeviceFinderWindow();
    }
    return CMainFrameBase::ActivateView(command);
}

void CMainFrame::ShowViewByCommand(std::uint32_t command, int step)
{
    if (!HasView(command)) {
        return;
    }
    std::vector<std::uint32_t> ring;
    for (int index = 0; index < m_options.viewCount; ++index) {
        ring.push_back(kFirstViewCommand + static_cast<std::uint32_t>(index));
    }
    if (GetView(kAirTrafficViewCommand) != nullptr || command == kAirTrafficViewCommand) {
        ring.push_back(kAirTrafficViewCommand);
    }
    const auto count = static_cast<int>(ring.size());
    int index = static_cast<int>(std::find(ring.begin(), ring.end(), command) - ring.begin());
    // Round the views in the step's direction, past those that cannot be shown now.
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (IsViewAvailable(ring[static_cast<std::size_t>(index)])) {
            ActivateView(ring[static_cast<std::size_t>(index)]);
            return;
        }
    }
}

bool CMainFrame::IsViewAvailable(std::uint32_t command) const
{
    if (command != kDeviceFinderViewCommand) {
        return true;
    }
    return CLumerinApp::Instance() == nullptr || IsDeviceFinderAvailable();
}

void CMainFrame::SetViewAvailable(std::uint32_t command, bool available)
{
    CBaseFrame* frame = GetView(command);
    if (frame == nullptr) {
        return;
    }
    QMdiArea* mdi = GetMdiArea();
    // The active view goes first: a hidden active frame would leave the others, un-maximised,
    // on an empty area and its tab over the wrong view.
    if (!available && mdi->activeSubWindow() == frame) {
        ActivateView(kFirstViewCommand);
    }
    QMdiSubWindow* const active = mdi->activeSubWindow();
    // The tab before the window: the area follows the window's showing with its tab.
    if (auto* tabs = mdi->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int tab = static_cast<int>(mdi->subWindowList().indexOf(frame));
        if (tab >= 0 && tab < tabs->count()) {
            tabs->setTabVisible(tab, available);
            tabs->setTabEnabled(tab, available);
        }
    }
    frame->setVisible(available);
    // A window shown in the area becomes its active one: the user's view stays in front.
    if (active != nullptr && active != frame && mdi->activeSubWindow() != active) {
        mdi->setActiveSubWindow(active);
    }
    if (QMdiSubWindow* current = mdi->activeSubWindow(); current != nullptr && !current->isMaximized()) {
        current->showMaximized();
    }
}

void CMainFrame::NameUntitledView(CBaseFrame& frame, std::uint32_t command) const
{
    CBaseView* view = frame.GetMainView();
    if (view == nullptr || !view->windowTitle().isEmpty()) {
        return;
    }
    // The document strings of the templates: "\nName".
    static const std::map<std::uint32_t, int> kTemplateStrings = {
        {32807, 129}, {32808, 129}, {32809, 519}, {32810, 130}, {32811, 131}, {kMapViewCommand, 824}};
    const auto found = kTemplateStrings.find(command);
    QString title = found != kTemplateStrings.end() ? StringText(found->second).section(u'\n', 1, 1) : QString();
    if (title.isEmpty()) {
        const QAction* action = m_actions.Find(command);
        title = action != nullptr ? action->text().remove(u'&') : QString();
    }
    view->setWindowTitle(title);
}

std::uint32_t CMainFrame::ActiveViewCommand() const
{
    const auto* frame = qobject_cast<CBaseFrame*>(GetMdiArea()->activeSubWindow());
    return frame != nullptr ? frame->GetViewId() : 0;
}

void CMainFrame::OpenStartupViews()
{
    // Once only: when something opens them before the start-up timer fires, the timer must not
    // open them again and take the user's view away.
    if (m_startupTimer != 0) {
        killTimer(m_startupTimer);
        m_startupTimer = 0;
    }
    for (int index = 0; index < m_options.viewCount; ++index) {
        ActivateView(kFirstViewCommand + static_cast<std::uint32_t>(index));
    }
    // The air-traffic view is opened from the View menu; left open, it is back in its place.
    std::uint32_t airTrafficOpen = 0;
    if (BConsoleRegEntry_CU().GetDWord(regvalue::kAirTrafficViewOpen, airTrafficOpen) && airTrafficOpen != 0) {
        ActivateView(kAirTrafficViewCommand);
    }
    // A view that cannot run with the sensor chosen (the device finder of a remote sensor) is
    // hidden from the start.
    UpdateDeviceFinderWindow();
    // A default past the start-up views (the map view of another installation) falls to the
    // last one, unless it is the air-traffic view; a default that cannot be shown now, to the
    // first.
    const int stored = BLocalSettings::GetInstance().GetDefaultView();
    auto command = kFirstViewCommand + static_cast<std::uint32_t>(std::max(stored, 0));
    if (!HasView(command)) {
        command = kFirstViewCommand + static_cast<std::uint32_t>(std::clamp(stored, 0, m_options.viewCount - 1));
    }
    ActivateView(IsViewAvailable(command) ? command : kFirstViewCommand);
    OpenPanesWide();
    // From here on the control panel follows the views.
    SetControlPanelPane(m_controlBar);
    RestoreControlPanelState(ActiveViewCommand());
    UpdateCommandUi();
}

// --- Panes

void CMainFrame::ShowMessage(int stringId)
{
    if (m_messageBar == nullptr) {
        return;
    }
    m_messageBar->SetMessage(stringId);
    m_controlBar->ShowControl(m_messageBar);
}

void CMainFrame::ShowPane(QDockWidget* pane, bool show)
{
    pane->setVisible(show);
    if (show) {
        pane->raise();
    }
}

void CMainFrame::ShowControlPanel(bool show)
{
    m_controlPanelWanted = show;
    m_controlPanelGuard = true;
    ShowPane(m_controlBar, show);
    m_controlPanelGuard = false;
}

void CMainFrame::OnDockVisibility(QDockWidget* pane, bool visible)
{
    if (pane == m_controlBar && !m_controlPanelGuard && !isHidden()) {
        // Only the user's own showing or closing changes what is wanted.
        m_controlPanelWanted = !m_controlBar->isHidden();
    }
    UpdateCommandUi();
}

// --- Broadcasts

void CMainFrame::BroadcastThemeChanged()
{
    FrameViews::BroadcastThemeChange(*GetMdiArea());
    GetMdiArea()->update();
}

void CMainFrame::BroadcastWhitePlotChanged()
{
    FrameViews::ForEachView(*GetMdiArea(), [](CBaseView& view) { view.OnWhitePlotChanged(); });
}

void CMainFrame::BroadcastDateFormatChanged()
{
    FrameViews::ForEachView(*GetMdiArea(), [](CBaseView& view) { view.OnDateFormatChanged(); });
    if (m_recordingHooks.dateFormatChanged)
        m_recordingHooks.dateFormatChanged();
}

void CMainFrame::ApplyAlertSettings()
{
    if (CChannelsView* channels = CChannelsView::GetInstance())
        channels->RefreshChannels();
    for (const std::uint32_t command : {BSensorStateMachine::kFirstSpectrumView, BSensorStateMachine::kSecondSpectrumView}) {
        if (auto* view = dynamic_cast<CSpectrumView*>(FrameViews::SpectrumViewOf(GetView(command))))
            view->ApplyAlertSettings();
    }
    if (CDevicePane* pane = CDevicePane::GetInstance())
        pane->RedrawTree();
}

// --- Ctrl+Tab: the MDI area would take it for its own window cycling.

bool CMainFrame::HandleCtrlTab(QObject* watched, QKeyEvent* key)
{
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || !key->modifiers().testFlag(Qt::ControlModifier)) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) {
        return false;
    }
    const std::uint32_t active = ActiveViewCommand();
    if (active == 0) {
        return false;
    }
    if (key->type() == QEvent::KeyPress) {
        const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        ShowViewByCommand(active, back ? -1 : 1);
    }
    return true;
}

// --- Tab across the active view, the device tree and the control panel.

bool CMainFrame::HandlePaneTab(QObject* watched, const QKeyEvent& key)
{
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    const Qt::KeyboardModifiers others = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    QWidget* focus = QApplication::focusWidget();
    if (key.type() != QEvent::KeyPress || !tab || others != Qt::NoModifier || focus == nullptr || watched != focus
        || focus->window() != this || QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    const auto* frame = qobject_cast<const CBaseFrame*>(MdiArea()->activeSubWindow());
    QWidget* view = frame != nullptr ? frame->GetMainView() : nullptr;
    const bool forward = key.key() == Qt::Key_Tab && !key.modifiers().testFlag(Qt::ShiftModifier);
    return focusregions::MoveAcross(*focus, {view, m_devicePane, m_controlBar}, forward);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandlePaneTab(watched, *key)) {
            return true;
        }
        if (HandleCtrlTab(watched, key)) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return false;
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

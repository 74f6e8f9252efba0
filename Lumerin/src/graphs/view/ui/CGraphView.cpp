// The graph view's windows: the list kept in step with the selection model, the grid placement,
// selection, zoom, pause and the keyboard.
#include "view/ui/CGraphView.h"

#include "view/GraphDragGeometry.h"
#include "view/GraphGridLayout.h"
#include "viewfile/GraphViewOperations.h"
#include "viewfile/SavedViewFormat.h"
#include "view/ui/CDragOverlay.h"
#include "view/ui/GraphClipboard.h"
#include "window/GraphControlPanel.h"
#include "window/SettingChange.h"
#include "window/ui/CGraphWnd.h"

#include "ports/FrameHost.h"
#include "settings/CGraphSettings.h"
#include "ports/GraphTypeTable.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Off-screen place of the windows a zoom hides.
constexpr int kParkedX = -10000;

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

CGraphView::CGraphView(std::filesystem::path dataFolder, QWidget* parent)
    : CBaseView(parent),
      m_dataFolder(std::move(dataFolder)),
      m_scroll(new QScrollArea(this)),
      m_content(new QWidget),
      m_emptyText(new QLabel(m_content)),
      m_overlay(new CDragOverlay(m_scroll->viewport())),
      m_clipboard(new GraphClipboard(this)),
      m_list(std::make_unique<WindowListPort>(*this)),
      m_bandWarning([this](int messageId) { ShowMessageBox(messageId); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_content->setObjectName(QStringLiteral("graph view content"));
    m_scroll->setWidget(m_content);
    m_emptyText->setObjectName(QString::number(kEmptyTextItem));
    m_emptyText->setText(StringTable::Instance().Text(graphviewcommands::kNoWindowsMessage));
    // The text says where windows are added: wrapped, it stays whole in a narrow view.
    m_emptyText->setWordWrap(true);
    setFocusPolicy(Qt::StrongFocus);

    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(kLayoutDelayMs);
    connect(&m_layoutTimer, &QTimer::timeout, this, [this] { Layout(true); });
    m_focusTimer.setSingleShot(true);
    m_focusTimer.setInterval(kFocusDelayMs);
    // Focus in a frame that is no longer the active one would bring it forward again.
    connect(&m_focusTimer, &QTimer::timeout, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (m_focusTakenAway && focus != nullptr && !isAncestorOf(focus))
            return;
        if (FrameActive() || qobject_cast<const CBaseFrame*>(parentWidget()) == nullptr)
            setFocus(Qt::OtherFocusReason);
    });
    m_scrollTimer.setInterval(graphdrag::kScrollIntervalMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CGraphView::ScrollTick);
    connect(m_clipboard, &GraphClipboard::transferPresenceChanged, this, &CGraphView::UpdateActions);
    connect(qApp, &QApplication::focusChanged, this, &CGraphView::UpdateFocusFrames);

    // Resizes of the scroll area, presses on the background (they reach the viewport) and every
    // key inside the view. The application's filter sees them all, once: a filter on the
    // viewport as well would see each press twice and open the background menu again.
    qApp->installEventFilter(this);

    m_bandWarning.Install();
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
    CreateActions();
    ApplyBackground();
    UpdateScrollSize();
}

CGraphView::~CGraphView()
{
    qApp->removeEventFilter(this);
    m_registration = {};
    if (IsDragging())
        EndDrag();
    for (Entry& entry : m_windows)
        delete entry.window;
    m_windows.clear();
}

void CGraphView::OpenView()
{
    UpdateCaption();
}

void CGraphView::SaveView() {}

void CGraphView::UpdateCaption() {}

void CGraphView::ShowViewHelp() {}

// --- Session

bool CGraphView::SessionIdle() const
{
    return BSensorStateMachine::GetInstance().GetState() == BSensorStateMachine::kIdle;
}

void CGraphView::ApplyToAll(unsigned settingChange)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const Entry& entry : m_windows)
        entry.window->ApplySettingChange(settingChange, 0);
    QApplication::restoreOverrideCursor();
}

void CGraphView::StartView()
{
    ApplyToAll(settingchange::StartStreaming);
}

void CGraphView::StopView()
{
    ApplyToAll(settingchange::StopStreaming);
}

void CGraphView::OnStateChanged(int, int)
{
    UpdateActions();
}

void CGraphView::OnRunningChanged(bool running)
{
    if (running)
        StartView();
    else
        StopView();
}

void CGraphView::OnSensorTypeChanged(int)
{
    UpdateActions();
}

// --- Frame

bool CGraphView::FrameActive() const
{
    const auto* frame = qobject_cast<const CBaseFrame*>(parentWidget());
    if (frame == nullptr)
        return false;
    const QMdiArea* area = frame->mdiArea();
    return area == nullptr || area->activeSubWindow() == frame;
}

int CGraphView::QueryClose()
{
    return PromptToSave(ShellPrompts::Buttons::YesNoCancel) == ShellPrompts::Answer::Cancel ? kCloseCancelled
                                                                                              : kCloseAgreed;
}

bool CGraphView::ShowControlPanel()
{
    using graphviewcommands::ControlPanelChoice;
    const ControlPanelChoice choice =
        graphviewcommands::ChooseControlPanel(BSensorStateMachine::GetInstance().GetState(), FrameActive(),
                                              GetWindowCount(), SelectedCount());
    if (choice.show == ControlPanelChoice::Show::WindowPanel) {
        CGraphWnd* window = Window(m_selection.Selection().front());
        GraphControlPanel* panel = window->GetControlPanel();
        CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance();
        if (panel != nullptr && bar != nullptr)
            bar->ShowControl(panel->Page());
    } else if (choice.show == ControlPanelChoice::Show::Message) {
        if (auto* host = dynamic_cast<FrameHost*>(window()))
            host->ShowMessage(choice.messageId);
    }
    return choice.answer;
}

void CGraphView::OnViewActivated()
{
    // The pane shows the selected window of this view, never one of a view left behind; a
    // session that is ending shows its message there instead.
    if (BSensorStateMachine::GetInstance().IsSessionRunning())
        ShowControlPanel();
    StartFocusTimer();
}

void CGraphView::OnViewDeactivated()
{
    if (HasSingleSelection())
        Window(m_selection.Selection().front())->CancelDrag();
}

bool CGraphView::ShowHelp()
{
    if (HasSingleSelection())
        Window(m_selection.Selection().front())->ShowHelp();
    else
        ShowViewHelp();
    return true;
}

void CGraphView::ApplyBackground()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(BackgroundColour()));
    for (QWidget* widget : {static_cast<QWidget*>(m_scroll->viewport()), m_content}) {
        widget->setPalette(colours);
        widget->setAutoFillBackground(true);
    }
}

std::uint32_t CGraphView::BackgroundColour() const
{
    return UIUtilities::BlendColors(UIUtilities::GetThemeColor(IsZoomed() ? 1 : 0), Qt::black, kBackgroundBlendWeight)
        .rgba();
}

void CGraphView::OnThemeChanged()
{
    ApplyBackground();
    for (const Entry& entry : m_windows) {
        entry.window->ApplyFrameColours();
        entry.window->Repaint(true);
    }
}

void CGraphView::OnWhitePlotChanged()
{
    for (const Entry& entry : m_windows)
        entry.window->ApplyColorScheme();
}

void CGraphView::ApplyAlertSettings()
{
    for (const Entry& entry : m_windows)
        entry.window->ApplyAlertSettings();
}

void CGraphView::ShowBandWarning()
{
    m_bandWarning.ShowBandWarning();
}

void CGraphView::ShowMessageBox(int messageId)
{
    if (messageId != 0)
        ShellPrompts::AskString(messageId, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
}

void CGraphView::ShowLoadMessages(const graphview::Outcome& outcome)
{
    ShowMessageBox(outcome.messageId);
    if (!outcome.note.isEmpty()) {
        ShellPrompts::Request note;
        note.stringId = savedview::kValuesReplacedNote;
        note.text = outcome.note;
        note.icon = ShellPrompts::Icon::Information;
        ShellPrompts::Installed().Ask(note);
    }
}

// --- The window list

CGraphWnd* CGraphView::Window(int index) const
{
    if (index < 0 || index >= GetWindowCount())
        return nullptr;
    return m_windows[static_cast<std::size_t>(index)].window;
}

int CGraphView::IndexOf(const CGraphWnd* window) const
{
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                     [window](const Entry& entry) { return entry.window == window; });
    return found == m_windows.end() ? -1 : static_cast<int>(found - m_windows.begin());
}

// What the view operations (add, load, save, copy, paste) ask of the view.
class CGraphView::WindowListPort final : public GraphWindowList {
public:
    explicit WindowListPort(CGraphView& view) : m_view(view) {}

    int GetWindowCount() const override { return m_view.GetWindowCount(); }
    const CGraphSettings& GetWindowSettings(int index) const override { return *m_view.Window(index)->Settings(); }
    bool IsWindowSelected(int index) const override { return m_view.IsWindowSelected(index); }
    // The command of the kind the window was made as.
    std::vector<std::uint32_t> GetKindChain(int index) const override
    {
        if (index < 0 || index >= GetWindowCount())
            return {};
        return {m_view.m_windows[static_cast<std::size_t>(index)].kind};
    }
    bool AppendWindow(const GraphTypeEntry& kind, std::unique_ptr<CGraphSettings> settings) override
    {
        return m_view.AppendWindow(kind, std::move(settings));
    }
    void SelectExclusively(int index) override { m_view.SelectExclusively(index); }
    void ShowUnselected(int index) override
    {
        if (CGraphWnd* window = m_view.Window(index))
            window->SetSelected(false);
    }
    void LayoutWindows() override { m_view.Layout(false); }
    void ShowControlPanel() override { m_view.ShowControlPanel(); }
    void SetModified(bool modified) override { m_view.SetModified(modified); }

private:
    CGraphView& m_view;
};

GraphWindowList& CGraphView::WindowList()
{
    return *m_list;
}

const GraphWindowList& CGraphView::WindowList() const
{
    return *m_list;
}

bool CGraphView::AppendWindow(const GraphTypeEntry& kind, std::unique_ptr<CGraphSettings> settings)
{
    if (kind.create == nullptr)
        return false;
    QWidget* made = kind.create(m_content, std::move(settings));
    auto* window = qobject_cast<CGraphWnd*>(made);
    if (window == nullptr) {
        delete made;
        return false;
    }
    window->SetViewPort(this);
    window->SetSmallScreen(UIUtilities::IsSmallScreen());
    // Shown once placed.
    window->move(kParkedX, 0);
    m_windows.push_back({window, kind.commandId});
    m_selection.Insert(GetWindowCount() - 1);
    for (const Entry& entry : m_windows)
        entry.window->EnableMaximise(GetWindowCount() > 1);
    UpdateActions();
    return true;
}

void CGraphView::DestroyGraphWindow(int index)
{
    CGraphWnd* window = Window(index);
    m_windows.erase(m_windows.begin() + index);
    if (window == m_dragged)
        EndDrag();
    // The window may be the one whose title bar asked for the close: it goes once its event
    // has returned.
    window->DestroyWindow();
    window->hide();
    window->SetViewPort(nullptr);
    window->deleteLater();
    for (const Entry& entry : m_windows)
        entry.window->EnableMaximise(GetWindowCount() > 1);
}

void CGraphView::RemoveAllWindows()
{
    const bool active = FrameActive();
    if (active) {
        if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance())
            bar->HideControl();
    }
    const bool wasZoomed = IsZoomed();
    while (GetWindowCount() > 0)
        DestroyGraphWindow(GetWindowCount() - 1);
    m_selection.Reset();
    UpdateCaption();
    Layout(false);
    if (wasZoomed)
        ApplyBackground();
    if (active)
        ShowControlPanel();
    UpdateActions();
}

// --- Layout

void CGraphView::Layout(bool reposition)
{
    if (reposition)
        PlaceWindows();
    else
        UpdateScrollSize();
}

int CGraphView::Spacing() const
{
    return graphgrid::SpacingFor(UIUtilities::IsSmallScreen());
}

namespace {

graphgrid::GridPlacement PlacementOf(const QScrollArea& scroll, int count)
{
    const int extent = scroll.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &scroll);
    return graphgrid::Place({count, scroll.maximumViewportSize(), UIUtilities::IsSmallScreen(), extent});
}

}  // namespace

void CGraphView::UpdateScrollSize()
{
    const int count = static_cast<int>(m_selection.Shown().size());
    const graphgrid::GridPlacement placement = PlacementOf(*m_scroll, count);
    m_scroll->setHorizontalScrollBarPolicy(placement.horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(placement.verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_content->resize(placement.scrollSize);
    m_emptyText->setVisible(count == 0);
    if (count == 0) {
        m_emptyText->setFixedWidth(std::max(0, placement.scrollSize.width() - 2 * placement.spacing));
        m_emptyText->adjustSize();
        m_emptyText->move(placement.spacing, placement.spacing);
    } else if (!m_layoutTimer.isActive()) {
        m_layoutTimer.start();
    }
}

void CGraphView::PlaceWindows()
{
    const std::vector<int> shown = m_selection.Shown();
    const graphgrid::GridPlacement placement = PlacementOf(*m_scroll, static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < placement.windows.size(); ++i) {
        CGraphWnd* window = Window(shown[i]);
        window->setGeometry(placement.windows[i]);
        window->show();
        window->Repaint(true);
    }
    StartFocusTimer(false);
}

void CGraphView::StartFocusTimer(bool userAsked)
{
    if (userAsked)
        m_focusTakenAway = false;
    if (!m_focusTimer.isActive())
        m_focusTimer.start();
}

void CGraphView::focusInEvent(QFocusEvent* event)
{
    m_focusTakenAway = false;
    CBaseView::focusInEvent(event);
}

void CGraphView::focusOutEvent(QFocusEvent* event)
{
    // The user's own move (Tab, a click, a shortcut) ends a pending return of the focus, which
    // would pull it back from where the user took it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason) {
        m_focusTimer.stop();
        m_focusTakenAway = true;
    }
    CBaseView::focusOutEvent(event);
}

// --- Selection

void CGraphView::ApplySelection(const GraphSelection::Changes& changes)
{
    for (const int index : changes) {
        if (CGraphWnd* window = Window(index)) {
            window->SetSelected(m_selection.IsSelected(index));
            window->update();
        }
    }
    UpdateFocusFrames();
    UpdateActions();
}

bool CGraphView::HasFocusWithin() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void CGraphView::UpdateFocusFrames()
{
    const int focused = HasFocusWithin() ? m_selection.KeyboardWindow() : -1;
    for (int index = 0; index < GetWindowCount(); ++index)
        Window(index)->ShowFocusFrame(index == focused);
}

void CGraphView::Select(CGraphWnd* window, bool exclusive)
{
    const int index = IndexOf(window);
    if (index < 0)
        return;
    GraphSelection::Changes changes = m_selection.Select(index, exclusive);
    // A click also mends a window whose own flag fell out of step with the model.
    if (window->IsSelected() != m_selection.IsSelected(index))
        changes.push_back(index);
    ApplySelection(changes);
    ShowControlPanel();
    StartFocusTimer();
}

void CGraphView::SelectExclusively(int index)
{
    if (CGraphWnd* window = Window(index))
        Select(window, true);
}

void CGraphView::ClearSelection()
{
    ApplySelection(m_selection.ClearSelection());
    ShowControlPanel();
}

void CGraphView::SelectAll()
{
    ApplySelection(m_selection.SelectAll());
    ShowControlPanel();
    StartFocusTimer();
}

void CGraphView::CloseSelected()
{
    if (SessionIdle() || SelectedCount() == 0)
        return;
    if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance(); bar != nullptr && FrameActive())
        bar->HideControl();
    const GraphSelection::CloseResult result = m_selection.CloseSelected();
    // Indices before the close, highest first so that each stays valid.
    std::vector<int> closed = result.closed;
    std::sort(closed.begin(), closed.end(), std::greater<>());
    for (const int index : closed)
        DestroyGraphWindow(index);
    // The model already holds the successor alone; its window learns it here.
    if (result.selectAfter >= 0) {
        ApplySelection({result.selectAfter});
        StartFocusTimer();
    }
    ShowControlPanel();
    m_modified = true;
    Layout(false);
    UpdateActions();
}

void CGraphView::PauseSelected()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const int index : m_selection.SelectedInDisplayOrder()) {
        CGraphWnd* window = Window(index);
        if (window->IsPaused())
            continue;
        window->MarkPaused();
        window->ApplySettingChange(settingchange::TogglePause, 0);
    }
    QApplication::restoreOverrideCursor();
    UpdateActions();
}

void CGraphView::ResumeSelected()
{
    for (const int index : m_selection.SelectedInDisplayOrder()) {
        CGraphWnd* window = Window(index);
        if (window->IsPaused())
            window->ApplySettingChange(settingchange::TogglePause, 0);
    }
    UpdateActions();
}

// --- Zoom

bool CGraphView::CanZoom(bool showMessage)
{
    const graphselection::ZoomCheck check = m_selection.CanZoom();
    if (!check.allowed && showMessage)
        ShowMessageBox(check.messageId);
    return check.allowed;
}

void CGraphView::ToggleZoom()
{
    if (!IsZoomed() && !CanZoom(true))
        return;
    const std::vector<int> before = m_selection.Shown();
    const GraphSelection::ZoomResult result = m_selection.ToggleZoom();
    if (!result.done)
        return;
    if (result.zoomedIn) {
        for (const int index : before) {
            if (!m_selection.IsShown(index))
                Window(index)->move(kParkedX, 0);
        }
    }
    for (const int index : result.windows)
        Window(index)->ShowZoomed(result.zoomedIn);
    ApplySelection(result.selectionChanges);
    if (!result.selectionChanges.empty())
        ShowControlPanel();
    ApplyBackground();
    Layout(false);
    update();
}

// --- Keyboard

bool CGraphView::HandleKey(QKeyEvent& event)
{
    const bool press = event.type() == QEvent::KeyPress;
    const int key = event.key();
    if (press && key == Qt::Key_Escape && IsZoomed()) {
        ToggleZoom();
        return true;
    }
    if (press && (key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && SelectedCount() > 0 && !IsDragging()) {
        RunCommand(graphcommand::kToggleZoom);
        return true;
    }
    if (press && key == Qt::Key_Delete && !IsZoomed() && SelectedCount() > 0) {
        RunCommand(graphcommand::kCloseSelected);
        return true;
    }
    const bool plainOrShift = (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (press && plainOrShift && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && !IsDragging())
        return HandleTab(key == Qt::Key_Tab && !event.modifiers().testFlag(Qt::ShiftModifier));
    // With no window selected, Shift and an arrow start at the first (or last) window.
    if (press && IsArrow(key) && event.modifiers().testFlag(Qt::ShiftModifier) && SelectedCount() == 0) {
        const std::vector<int> shown = m_selection.Shown();
        if (shown.empty())
            return false;
        const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
        SelectExclusively(backward ? shown.back() : shown.front());
        return true;
    }
    if (!HasSingleSelection())
        return false;
    CGraphWnd* selected = Window(m_selection.Selection().front());
    if (selected->HandleDragKey(key, press))
        return true;
    if (!press || !IsArrow(key))
        return false;
    if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
        if (CGraphWnd* next = Window(m_selection.ArrowTarget(backward)))
            Select(next, true);
        return true;
    }
    // The selected window's own arrow handling (its markers); the view's part ends there.
    m_forwardingKey = true;
    QApplication::sendEvent(selected, &event);
    m_forwardingKey = false;
    return true;
}

bool CGraphView::HandleTab(bool forward)
{
    const int target = m_selection.TabTarget(forward);
    if (target < 0)
        return false;
    SelectExclusively(target);
    // The focus stays with the view, where the window keys are read, not in a chart.
    if (QApplication::focusWidget() != this)
        setFocus(Qt::TabFocusReason);
    return true;
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    event->accept();
    if (SessionIdle())
        return;
    if (CGraphWnd* window = Window(m_selection.KeyboardWindow()); window != nullptr && HasSingleSelection()) {
        window->ShowKeyboardMenu();
        return;
    }
    const int spacing = Spacing();
    ShowViewContextMenu(m_scroll->viewport()->mapToGlobal(QPoint(spacing, spacing)));
}

bool CGraphView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Keys bound for the view or a widget inside it; a key the view passes on is not seen
        // again, and one it handles goes no further.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_forwardingKey || widget == nullptr || !(widget == this || isAncestorOf(widget)))
            return false;
        return HandleKey(static_cast<QKeyEvent&>(*event));
    }
    if (watched == m_scroll && type == QEvent::Resize) {
        UpdateScrollSize();
    } else if (watched == m_scroll->viewport() && type == QEvent::MouseButtonPress) {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.button() == Qt::LeftButton && !mouse.modifiers().testFlag(Qt::ControlModifier))
            ClearSelection();
        else if (mouse.button() == Qt::RightButton && !SessionIdle())
            ShowViewContextMenu(mouse.globalPosition().toPoint());
    }
    return CBaseView::eventFilter(watched, event);
}

// The graph view's windows: the list kept in step with the selection model, the grid placement
// and the focus; the session and the frame as the view follows them.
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
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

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
    // UpdateScrollSize sets the content's size from the grid placement; a resizable widget would
    // be resized by the scroll area instead.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_content->setObjectName(QStringLiteral("graph view content"));
    // The content was made without a parent; from here the scroll area owns it.
    m_scroll->setWidget(m_content);
    m_emptyText->setObjectName(QString::number(kEmptyTextItem));
    m_emptyText->setText(StringTable::Instance().Text(graphviewcommands::kNoWindowsMessage));
    // The text says where windows are added: wrapped, it stays whole in a narrow view.
    m_emptyText->setWordWrap(true);
    setFocusPolicy(Qt::StrongFocus);

    // UpdateScrollSize starts this timer only while it is not running, so several list changes
    // within one delay lead to a single placement.
    m_layoutTimer.setSingleShot(true);
    m_layoutTimer.setInterval(kLayoutDelayMs);
    connect(&m_layoutTimer, &QTimer::timeout, this, [this] { Layout(true); });
    m_focusTimer.setSingleShot(true);
    m_focusTimer.setInterval(kFocusDelayMs);
    // Focus in a frame that is no longer the active one would bring it forward again.
    connect(&m_focusTimer, &QTimer::timeout, this, [this] {
        // After the user has moved the focus away, it is left alone as long as a widget outside
        // this view holds it. When no widget has the focus, the view still takes it back.
        QWidget* focus = QApplication::focusWidget();
        if (m_focusTakenAway && focus != nullptr && !isAncestorOf(focus))
            return;
        // FrameActive answers false for a view without a CBaseFrame as parent, so the second test
        // lets such a view take the focus as well.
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

// The event filter and the session registration go first, so neither calls into a view that is
// being taken apart. The graph windows hold this view as their port, so they are deleted here,
// while its members still exist, and not left to the base class, which deletes child widgets only
// after those members are gone.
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
    // Override cursors stack, so every set needs its restore: a return between the two would leave
    // the wait cursor on for the whole application.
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
    // A frame that stands in no MDI area has no sibling to compete with and counts as active.
    return area == nullptr || area->activeSubWindow() == frame;
}

int CGraphView::QueryClose()
{
    // Only Cancel stops the close; any other answer, No included, agrees to it.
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
        // WindowPanel is chosen only for a selected count of 1, so the selection has a front
        // element here.
        CGraphWnd* window = Window(m_selection.Selection().front());
        GraphControlPanel* panel = window->GetControlPanel();
        CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance();
        if (panel != nullptr && bar != nullptr)
            bar->ShowControl(panel->Page());
    } else if (choice.show == ControlPanelChoice::Show::Message) {
        // The message goes to the top-level widget, provided it is a FrameHost. The answer below
        // comes from the choice alone, whether or not a panel or message could be shown.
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
    // The viewport shows wherever the content does not cover it, so both get the same colour.
    for (QWidget* widget : {static_cast<QWidget*>(m_scroll->viewport()), m_content}) {
        widget->setPalette(colours);
        widget->setAutoFillBackground(true);
    }
}

std::uint32_t CGraphView::BackgroundColour() const
{
    // The base colour depends on the zoom, so ApplyBackground has to run again whenever zoom
    // starts or ends.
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
    // 0 stands for no message, so callers can pass an outcome's id without testing it first.
    if (messageId != 0)
        ShellPrompts::AskString(messageId, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
}

void CGraphView::ShowLoadMessages(const graphview::Outcome& outcome)
{
    ShowMessageBox(outcome.messageId);
    // The note is independent of the message: an outcome with both shows two boxes, the message
    // first.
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
    // Out-of-range indices give a null pointer, so the -1 that IndexOf answers for an unknown
    // window can be passed straight in.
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
    // The index must lie within 0 .. count - 1, because the window is dereferenced directly;
    // GetKindChain and ShowUnselected also accept an index outside that range.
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
    // Goes to the window alone and leaves the selection model as it is, unlike SelectExclusively,
    // which goes through the view.
    void ShowUnselected(int index) override
    {
        if (CGraphWnd* window = m_view.Window(index))
            window->SetSelected(false);
    }
    // Sizes the scroll area now and leaves the placement to the layout timer, so adding many
    // windows does not reposition them after each one.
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

// Answers false, with the window list and the selection model unchanged, when the kind has no
// create function or makes something other than a CGraphWnd. The settings are used up in either
// case, so a caller cannot try again with them.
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
    // The list grows first, then the model. With two windows present the push makes three, and
    // Insert gets 2, which is the model's old count and the highest index it accepts.
    m_selection.Insert(GetWindowCount() - 1);
    // Every window is updated, not just the new one: going from one window to two also enables the
    // first. A lone window cannot be maximised because zoom needs fewer than all windows.
    for (const Entry& entry : m_windows)
        entry.window->EnableMaximise(GetWindowCount() > 1);
    UpdateActions();
    return true;
}

// Takes the window out of the list but not out of the selection model. The caller has to bring the
// model in step before anything uses its indices again, as RemoveAllWindows does with Reset. The
// index must be valid.
void CGraphView::DestroyGraphWindow(int index)
{
    CGraphWnd* window = Window(index);
    m_windows.erase(m_windows.begin() + index);
    // The drag ends while the window still exists, so the drag state does not outlast it.
    if (window == m_dragged)
        EndDrag();
    // The window may be the one whose title bar asked for the close: it goes once its event
    // has returned.
    window->DestroyWindow();
    window->hide();
    // The window lives on until the event loop deletes it; without a port it can no longer call a
    // view that may be gone by then.
    window->SetViewPort(nullptr);
    window->deleteLater();
    for (const Entry& entry : m_windows)
        entry.window->EnableMaximise(GetWindowCount() > 1);
}

void CGraphView::RemoveAllWindows()
{
    const bool active = FrameActive();
    // The control bar is shared between views, so an inactive view leaves it alone: it may be
    // showing another view's panel.
    if (active) {
        if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance())
            bar->HideControl();
    }
    // Read before Reset, which leaves no zoomed windows and so would hide that the background has
    // to change.
    const bool wasZoomed = IsZoomed();
    // Going from the end, each removal leaves the indices of the remaining windows as they were.
    while (GetWindowCount() > 0)
        DestroyGraphWindow(GetWindowCount() - 1);
    m_selection.Reset();
    UpdateCaption();
    Layout(false);
    if (wasZoomed)
        ApplyBackground();
    // With no windows left, this puts the no-windows message in place of the panel while a session
    // runs.
    if (active)
        ShowControlPanel();
    UpdateActions();
}

// --- Layout

void CGraphView::Layout(bool reposition)
{
    // Placing directly is what the timer does. The other branch updates the scroll bars and the
    // content size, then starts that timer when there are windows to show, so it leads to a
    // placement a little later.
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
    // maximumViewportSize is the viewport's size as if no scroll bars were shown, so the result
    // does not depend on the bars visible at the moment. With the current viewport size, switching
    // a bar on would change the next placement. The bar's extent is passed along because the
    // placement itself decides which bars are needed.
    const int extent = scroll.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &scroll);
    return graphgrid::Place({count, scroll.maximumViewportSize(), UIUtilities::IsSmallScreen(), extent});
}

}  // namespace

void CGraphView::UpdateScrollSize()
{
    // Counts only the windows the grid places: with 2 of 6 zoomed, the size is worked out for 2.
    const int count = static_cast<int>(m_selection.Shown().size());
    const graphgrid::GridPlacement placement = PlacementOf(*m_scroll, count);
    // The policies are forced on or off so that the scroll area does not decide for itself and the
    // bars match the placement.
    m_scroll->setHorizontalScrollBarPolicy(placement.horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(placement.verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_content->resize(placement.scrollSize);
    m_emptyText->setVisible(count == 0);
    if (count == 0) {
        // The width leaves one spacing on each side, so 400 with a spacing of 10 gives 380, and a
        // very narrow view gives 0 rather than a negative width. It has to be fixed before
        // adjustSize, which then finds the height of the text wrapped to it.
        m_emptyText->setFixedWidth(std::max(0, placement.scrollSize.width() - 2 * placement.spacing));
        m_emptyText->adjustSize();
        m_emptyText->move(placement.spacing, placement.spacing);
    } else if (!m_layoutTimer.isActive()) {
        // A running timer is not restarted, so a steady run of changes cannot keep postponing the
        // placement.
        m_layoutTimer.start();
    }
}

void CGraphView::PlaceWindows()
{
    // Asked anew, since the selection or zoom may have changed while the timer ran. Rectangle i
    // belongs to shown[i], so both must come from the same list.
    const std::vector<int> shown = m_selection.Shown();
    const graphgrid::GridPlacement placement = PlacementOf(*m_scroll, static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < placement.windows.size(); ++i) {
        CGraphWnd* window = Window(shown[i]);
        window->setGeometry(placement.windows[i]);
        // New windows were parked off to the side by AppendWindow and become visible only now, at
        // their place in the grid.
        window->show();
        window->Repaint(true);
    }
    // Passing false keeps m_focusTakenAway, so a mere relayout does not pull the focus back from
    // where the user put it.
    StartFocusTimer(false);
}

void CGraphView::StartFocusTimer(bool userAsked)
{
    // Cleared even when the timer is already running, because its handler reads the flag only when
    // it fires.
    if (userAsked)
        m_focusTakenAway = false;
    if (!m_focusTimer.isActive())
        m_focusTimer.start();
}

void CGraphView::focusInEvent(QFocusEvent* event)
{
    // The focus is back in the view, whatever brought it, so later returns are allowed again.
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
        // Stopping the timer ends the return that is pending now; the flag covers one started
        // later, such as by the next PlaceWindows. Other reasons, for example another
        // application's window becoming active, leave both as they are, and the focus comes back.
        m_focusTimer.stop();
        m_focusTakenAway = true;
    }
    CBaseView::focusOutEvent(event);
}

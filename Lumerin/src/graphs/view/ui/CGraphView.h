#pragma once
// The view that hosts the graph windows of one spectrum view: up to nine plot and chart windows
// in a grid that depends only on how many there are, inside a scroll area whose content widget
// holds them. The user selects windows, zooms a selection to fill the view, pauses and resumes,
// closes, drags them into another order or copies them, moves them through the clipboard and
// exports their data. The spectrum view derives from it and adds the graph-type table, the saved
// views and the view's name.
//
// The decisions live in pure parts (grid, selection, commands, drag geometry, transfer text);
// this class keeps its window list and the selection model in step and does the widget work.

#include "view/DeferredBandWarning.h"
#include "view/GraphSelection.h"
#include "view/GraphViewCommands.h"
#include "viewfile/GraphWindowList.h"
#include "window/GraphViewPort.h"

#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "ui/ShellPrompts.h"
#include "ui/frames/CBaseView.h"

#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace graphview {
struct Outcome;
}

class CDragOverlay;
class CGraphSettings;
struct GraphTypeEntry;
class CGraphWnd;
class GraphClipboard;
class QAction;
class QLabel;
class QMenu;
class QScrollArea;

class CGraphView : public CBaseView, public GraphViewPort, public SensorStateCallback {
    Q_OBJECT

public:
    // The static text shown while the view has no windows.
    static constexpr int kEmptyTextItem = 1010;
    // Deferred placement (timer 102) and keyboard focus (timer 105).
    static constexpr int kLayoutTimerId = 102;
    static constexpr int kLayoutDelayMs = 10;
    static constexpr int kFocusTimerId = 105;
    static constexpr int kFocusDelayMs = 250;
    static constexpr int kSaveQuestion = 464;
    // The drop menu of a right-button drag and its items.
    static constexpr int kDropMenu = 691;
    static constexpr std::uint32_t kCopyHere = 32868;
    static constexpr std::uint32_t kMoveHere = 32869;
    // The view's background: the theme colour blended with black at this weight (per mille).
    static constexpr int kBackgroundBlendWeight = 900;

    // dataFolder: where the clipboard transfer file goes (AppPaths::DataFolder()).
    explicit CGraphView(std::filesystem::path dataFolder, QWidget* parent = nullptr);
    ~CGraphView() override;

    // --- What the spectrum view supplies; the base does nothing.
    virtual void OpenView();
    virtual void SaveView();
    virtual void UpdateCaption();
    virtual void ShowViewHelp();

    // --- CBaseView
    void StartView() override;
    void StopView() override;
    // Asks to save a modified view (Yes, No, Cancel); Cancel keeps the main window open.
    int QueryClose() override;
    bool ShowControlPanel() override;
    void OnViewActivated() override;
    void OnViewDeactivated() override;
    bool ShowHelp() override;
    void OnThemeChanged() override;
    void OnWhitePlotChanged() override;

    // --- The view's operations
    void ClearSelection();
    bool HasSingleSelection() const { return m_selection.HasSingleSelection(); }
    // Whether the selection may be zoomed; with showMessage a refusal is explained (705, 513, 704).
    bool CanZoom(bool showMessage);
    // reposition false: the scroll size now and the placement deferred (timer 102); true: the
    // windows placed now.
    void Layout(bool reposition);
    void SelectAll();
    void RemoveAllWindows();
    // When modified: the view is brought forward and unzoomed and asks 464 with the buttons;
    // Yes saves, No clears the modified flag. The answer; Ok when not modified.
    ShellPrompts::Answer PromptToSave(ShellPrompts::Buttons buttons);
    // The deferred band warning: one box 460 however many ask within 500 ms.
    void ShowBandWarning();
    void ApplyAlertSettings();
    // The text export of the selected windows, in display order, offered for saving.
    void ExportSelected();
    // A window of the graph kind's command, within the view's and the kind's limits (refusals
    // show their message). False for a command that is no graph kind's.
    bool AddGraphWindow(std::uint32_t command);
    void Copy();
    // Copies, then closes the selection while a session runs.
    void Cut();
    void Paste();

    bool IsModified() const { return m_modified; }
    CGraphWnd* Window(int index) const;
    int IndexOf(const CGraphWnd* window) const;
    const GraphSelection& SelectionModel() const { return m_selection; }
    // The view's command (32789 ...); null for another.
    QAction* Action(std::uint32_t command) const;
    // Every action's enabling and text from the view's state.
    virtual void UpdateActions();
    QScrollArea& ScrollArea() const { return *m_scroll; }
    QWidget& Content() const { return *m_content; }
    // The drag image and the insertion bar (children of the scroll area's viewport).
    CDragOverlay& DragOverlay() const { return *m_overlay; }
    bool IsDragging() const { return !m_dragged.isNull(); }
    int Spacing() const;

    // --- The windows as the view operations see them (GraphWindowList)
    GraphWindowList& WindowList();
    const GraphWindowList& WindowList() const;
    int GetWindowCount() const { return static_cast<int>(m_windows.size()); }
    bool IsWindowSelected(int index) const { return m_selection.IsSelected(index); }
    void SelectExclusively(int index);
    void SetModified(bool modified) override { m_modified = modified; }

    // --- GraphViewPort
    void Select(CGraphWnd* window, bool exclusive) override;
    int SelectedCount() const override { return m_selection.SelectedCount(); }
    bool IsZoomed() const override { return m_selection.IsZoomed(); }
    void CloseSelected() override;
    void PauseSelected() override;
    void ResumeSelected() override;
    void ToggleZoom() override;
    void ShowViewContextMenu(const QPoint& screen) override;
    void DecideCopyAllowed() override;
    void BeginDrag() override;
    void DragMove(const QPoint& client) override;
    QPoint MapToClient(const QPoint& screen) const override;
    void Drop(bool copy) override;
    void ShowDropMenu(const QPoint& screen) override;
    void EndDrag() override;
    void UpdateDragCursor() override;
    void RefreshDragImage() override;
    std::uint32_t BackgroundColour() const override;

    // --- SensorStateCallback
    void OnStateChanged(int oldState, int newState) override;
    // The session delivers data again (StartView) or is ending (StopView).
    void OnRunningChanged(bool running) override;
    void OnSensorTypeChanged(int newSensorType) override;

protected:
    // The menu the view's context menu shows (its first submenu when it has one); the
    // spectrum view loads it.
    void SetViewMenu(std::unique_ptr<QMenu> menu);
    // A new action of the view for the command, titled by the command's string, its id as data.
    QAction* AddCommandAction(std::uint32_t command);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The keyboard's menu request: the menu of the window the keys act on, else the view's own.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The warning box of the string; nothing for 0.
    void ShowMessageBox(int messageId);
    // After loading a view file: the outcome's message, then its note.
    void ShowLoadMessages(const graphview::Outcome& outcome);

private:
    class WindowListPort;

    // Off-screen place of the windows a zoom hides, and of a new window until it is placed.
    static constexpr int kParkedX = -10000;

    struct Entry {
        CGraphWnd* window = nullptr;
        std::uint32_t kind = 0;
    };

    void CreateActions();
    void RunCommand(std::uint32_t command);
    bool SessionIdle() const;
    bool FrameActive() const;
    // Repaints the frames of the windows whose selected state changed.
    void ApplySelection(const GraphSelection::Changes& changes);
    // Asks the focus back to the view a moment later: always after the user's own selection or
    // activation in the view (userAsked), after a placement only while the user has not taken the
    // focus elsewhere (Tab or a click into the device tree or the control panel).
    void StartFocusTimer(bool userAsked = true);
    void UpdateScrollSize();
    void PlaceWindows();
    void DestroyGraphWindow(int index);
    // Makes a window of the kind with the settings (null: its defaults) and appends it.
    bool AppendWindow(const GraphTypeEntry& kind, std::unique_ptr<CGraphSettings> settings);
    void ApplyToAll(unsigned settingChange);
    void ApplyBackground();
    bool HandleKey(QKeyEvent& event);
    // Tab with no window selected selects the first; false otherwise (the key leaves the view).
    bool HandleTab(bool forward);
    // The focus frame on the window the keys act on while the focus is inside the view.
    void UpdateFocusFrames();
    bool HasFocusWithin() const;
    void MoveWindow(int from, int to);
    // The part of the scrolled area the view shows.
    QRect DragClient() const;
    void ScrollTick();

    const std::filesystem::path m_dataFolder;
    BSensorStateMachine::Registration m_registration;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QLabel* m_emptyText;
    CDragOverlay* m_overlay;
    GraphClipboard* m_clipboard;
    std::unique_ptr<QMenu> m_viewMenu;
    std::map<std::uint32_t, QAction*> m_actions;
    std::unique_ptr<WindowListPort> m_list;

    std::vector<Entry> m_windows;
    GraphSelection m_selection;
    bool m_modified = false;

    DeferredBandWarning m_bandWarning;
    QTimer m_layoutTimer;
    QTimer m_focusTimer;
    bool m_focusTakenAway = false;
    QTimer m_scrollTimer;

    // The drag: the dragged window (null when none runs), its offset from the cursor at the
    // start, the last mouse point (viewport), the window under it and the side, the
    // auto-scroll edges, whether Ctrl may copy it and whether the view set the cursor.
    QPointer<CGraphWnd> m_dragged;
    QPoint m_dragOffset;
    bool m_dragOffsetPending = false;
    QPoint m_dragClientPoint;
    int m_dropTarget = -1;
    bool m_dropBefore = false;
    int m_scrollEdges = 0;
    bool m_copyAllowed = false;
    bool m_cursorSet = false;
    bool m_forwardingKey = false;
};

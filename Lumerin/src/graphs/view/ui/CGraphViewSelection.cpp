// Which of the graph view's windows are selected, and what acts on the selection: closing,
// pausing and resuming, and zooming in on it. The selection model decides; here its windows
// learn the result.
#include "view/ui/CGraphView.h"

#include "window/SettingChange.h"
#include "window/ui/CGraphWnd.h"

#include "ui/frames/CSpectrumControlBar.h"

#include <QApplication>

#include <algorithm>
#include <functional>

// Selection changes are made in m_selection first; ApplySelection then copies the model's flag
// into the windows at the given indices, passing over an index without a window, and brings focus
// frames and actions up to date. Closing and zooming take the same path, with windows destroyed or
// moved aside in between. Pausing and resuming only read the selection, and skip windows already
// in the wanted state.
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
    // Null while no widget of this application has the keyboard focus, which counts as focus
    // outside the view.
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void CGraphView::UpdateFocusFrames()
{
    // -1 equals no index, so without focus in the view the loop takes the frame off every window.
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
    // Returning here also leaves m_modified as it was.
    if (SessionIdle() || SelectedCount() == 0)
        return;
    if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance(); bar != nullptr && FrameActive())
        bar->HideControl();
    const GraphSelection::CloseResult result = m_selection.CloseSelected();
    // Indices before the close, highest first so that each stays valid.
    std::vector<int> closed = result.closed;
    // With 1 and 3 closed, destroying 1 first would shift the old 3 to index 2, and the second
    // call would hit the wrong window.
    std::sort(closed.begin(), closed.end(), std::greater<>());
    for (const int index : closed)
        DestroyGraphWindow(index);
    // The model already holds the successor alone; its window learns it here.
    if (result.selectAfter >= 0) {
        // This must follow the destruction, since selectAfter counts in the windows that remain.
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
        // The setting is a toggle, so sending it to a paused window would resume it.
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
    // Only zooming in is checked; leaving the zoom is never refused here.
    if (!IsZoomed() && !CanZoom(true))
        return;
    // Taken before the toggle, because afterwards the model answers with the new set and the
    // windows that drop out could not be found.
    const std::vector<int> before = m_selection.Shown();
    const GraphSelection::ZoomResult result = m_selection.ToggleZoom();
    if (!result.done)
        return;
    if (result.zoomedIn) {
        for (const int index : before) {
            // If 0, 1 and 2 were shown and only 1 stays, 0 and 2 are moved to kParkedX.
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

#pragma once
// Which of a graph view's windows are selected and which fill the view while it is zoomed, over
// window indices in display order. The view keeps its window list and this model in step
// (Insert, Remove, Move) and asks it what to select, close, zoom and lay out; each operation
// answers the windows whose selected state changed, for the view to repaint their frames.

#include <vector>

namespace graphselection {

// Zooming shows 1 to 4 selected windows, never all of them.
inline constexpr int kMaxZoomed = 4;
inline constexpr int kTooManyToZoomMessage = 705;
inline constexpr int kSingleWindowZoomMessage = 513;
inline constexpr int kAllSelectedZoomMessage = 704;

struct ZoomCheck {
    bool allowed = false;
    // Why not (0 when allowed, or when nothing is selected).
    int messageId = 0;
};

// Zoom needs 1 to 4 selected windows and fewer than all.
ZoomCheck CheckZoom(int selectedCount, int windowCount);

}  // namespace graphselection

class GraphSelection {
public:
    // Indices whose selected state changed, in the order they changed.
    using Changes = std::vector<int>;

    int WindowCount() const { return m_count; }

    // --- The window list changed (the view calls these as it changes its own list).
    // A window inserted at index (0 .. count), unselected.
    void Insert(int index);
    // The window at index is gone: it leaves the selection and the zoomed windows; zoom ends
    // with its last zoomed window.
    void Remove(int index);
    // The window at from now stands at to (the others shift), its state kept.
    void Move(int from, int to);
    // No windows at all.
    void Reset();

    // --- Selection
    bool IsSelected(int index) const;
    // In the order the windows were selected.
    const std::vector<int>& Selection() const { return m_selection; }
    std::vector<int> SelectedInDisplayOrder() const;
    int SelectedCount() const { return static_cast<int>(m_selection.size()); }
    bool HasSingleSelection() const { return m_selection.size() == 1; }
    bool AllSelected() const { return m_count > 0 && SelectedCount() == m_count; }

    // Not selected: appended (the others cleared first when exclusive). Selected and not
    // exclusive: removed (a toggle). Selected and exclusive: it stays alone.
    Changes Select(int index, bool exclusive);
    Changes ClearSelection();
    // Adds every unselected window in display order.
    Changes SelectAll();

    // Shift with Left or Up (backward) or Right or Down over the shown windows, with exactly one
    // selected: the shown window before the selected one (the last when it is the first), or
    // after it (the first when it is the last). -1 without a single selection.
    int ArrowTarget(bool backward) const;
    // The window Tab (forward) or Shift+Tab selects: the first shown when none has the keyboard
    // going forward; else -1, and the key leaves the view for the tree and the control panel
    // with the selection as it is (Shift and the arrows move it between windows).
    int TabTarget(bool forward) const;
    // The window the keys act on, the one whose frame shows the focus: the first selected; -1
    // with none.
    int KeyboardWindow() const { return m_selection.empty() ? -1 : m_selection.front(); }

    struct CloseResult {
        // The windows to destroy, as indices before the close, in selection order.
        std::vector<int> closed;
        // The window selected afterwards, as its index after the close, or -1: the left
        // neighbour of the last one closed, or its right one when it had none left.
        int selectAfter = -1;
    };
    // Removes the selected windows from the model and selects the neighbour.
    CloseResult CloseSelected();

    // --- Zoom
    graphselection::ZoomCheck CanZoom() const { return graphselection::CheckZoom(SelectedCount(), m_count); }
    bool IsZoomed() const { return !m_zoomed.empty(); }
    // The windows that fill the view while zoomed, in display order; empty when not zoomed.
    const std::vector<int>& Zoomed() const { return m_zoomed; }
    // The windows the grid places: the zoomed ones while zoomed, else all, in display order.
    // The others are parked out of sight and never laid out.
    std::vector<int> Shown() const;
    bool IsShown(int index) const;

    struct ZoomResult {
        // Zoomed in or out; false when refused (messageId says why, or 0).
        bool done = false;
        int messageId = 0;
        bool zoomedIn = false;
        // Zooming in: the windows now zoomed (their maximise button becomes restore and their
        // close button is disabled). Zooming out: the windows that were zoomed (buttons back).
        std::vector<int> windows;
        // Zooming in several: the first of them is selected alone.
        Changes selectionChanges;
    };
    // Zooms the selection in (when CanZoom allows) or zooms out.
    ZoomResult ToggleZoom();

private:
    static void ShiftAfterRemoval(std::vector<int>& indices, int removed);
    static void ShiftForMove(std::vector<int>& indices, int from, int to);
    int NeighbourOf(int index) const;

    int m_count = 0;
    std::vector<int> m_selection;
    std::vector<int> m_zoomed;
};

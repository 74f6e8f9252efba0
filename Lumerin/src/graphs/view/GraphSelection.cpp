/*
 * Tracks which windows are selected and which are zoomed, by display index, and answers which
 * windows a command changes. Insert, Remove and Move renumber both lists, so they have to be
 * called in step with the window list, or the stored indices point at other windows. m_selection
 * keeps the order of selecting, with the newest last, while m_zoomed stays in display order.
 * CloseSelected and ToggleZoom build on these operations and report what the caller has to update.
 */
#include "view/GraphSelection.h"

#include <algorithm>

namespace graphselection {

ZoomCheck CheckZoom(int selectedCount, int windowCount)
{
    if (selectedCount > kMaxZoomed)
        return {false, kTooManyToZoomMessage};
    // Zooming needs at least one window left out. With nothing selected the zoom is refused
    // without a message.
    if (selectedCount > 0 && selectedCount >= windowCount)
        return {false, windowCount == 1 ? kSingleWindowZoomMessage : kAllSelectedZoomMessage};
    return {selectedCount > 0, 0};
}

}  // namespace graphselection

namespace {

bool Contains(const std::vector<int>& indices, int index)
{
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

}  // namespace

void GraphSelection::Insert(int index)
{
    // An index past the end appends. The new window joins neither list, so inserting at 1 turns a
    // selection {2, 0} into {3, 0}.
    index = std::clamp(index, 0, m_count);
    for (std::vector<int>* list : {&m_selection, &m_zoomed}) {
        for (int& at : *list) {
            if (at >= index)
                ++at;
        }
    }
    ++m_count;
}

void GraphSelection::Remove(int index)
{
    if (index < 0 || index >= m_count)
        return;
    // Erasing comes before shifting: removing 2 from {2, 3} leaves {3}, then {2}. Shifting first
    // would give {2, 2} and lose both.
    std::erase(m_selection, index);
    std::erase(m_zoomed, index);
    ShiftAfterRemoval(m_selection, index);
    ShiftAfterRemoval(m_zoomed, index);
    --m_count;
}

void GraphSelection::Move(int from, int to)
{
    if (from < 0 || from >= m_count || to < 0 || to >= m_count || from == to)
        return;
    ShiftForMove(m_selection, from, to);
    ShiftForMove(m_zoomed, from, to);
    // Moving 0 to 2 turns a zoomed {0, 1} into {2, 0}, so display order has to be restored. The
    // selection is not sorted, as its order records which window was selected last.
    std::sort(m_zoomed.begin(), m_zoomed.end());
}

void GraphSelection::Reset()
{
    m_count = 0;
    m_selection.clear();
    m_zoomed.clear();
}

bool GraphSelection::IsSelected(int index) const
{
    return Contains(m_selection, index);
}

std::vector<int> GraphSelection::SelectedInDisplayOrder() const
{
    std::vector<int> ordered = m_selection;
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

// Answers the windows whose selected state flipped. A plain select toggles the window; an
// exclusive one leaves it as the only selection.
GraphSelection::Changes GraphSelection::Select(int index, bool exclusive)
{
    Changes changes;
    if (index < 0 || index >= m_count)
        return changes;
    if (!IsSelected(index)) {
        if (exclusive)
            changes = ClearSelection();
        m_selection.push_back(index);
        changes.push_back(index);
    } else if (!exclusive) {
        std::erase(m_selection, index);
        changes.push_back(index);
    } else {
        // The window itself was selected already and is not reported: an exclusive 3 on {1, 3, 2}
        // answers {1, 2}.
        for (int other : m_selection) {
            if (other != index)
                changes.push_back(other);
        }
        m_selection = {index};
    }
    return changes;
}

GraphSelection::Changes GraphSelection::ClearSelection()
{
    Changes changes = std::move(m_selection);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    m_selection.clear();
    return changes;
}

GraphSelection::Changes GraphSelection::SelectAll()
{
    Changes changes;
    for (int index = 0; index < m_count; ++index) {
        if (!IsSelected(index)) {
            m_selection.push_back(index);
            changes.push_back(index);
        }
    }
    return changes;
}

int GraphSelection::ArrowTarget(bool backward) const
{
    if (!HasSingleSelection())
        return -1;
    const std::vector<int> shown = Shown();
    if (shown.empty())
        return -1;
    // The search runs over the shown windows and wraps: from 6 in {1, 4, 6}, forward gives 1. A
    // selected window that is not shown leads to the first or last shown one.
    const auto at = std::find(shown.begin(), shown.end(), m_selection.front());
    if (backward)
        return at == shown.end() || at == shown.begin() ? shown.back() : *(at - 1);
    return at == shown.end() || at + 1 == shown.end() ? shown.front() : *(at + 1);
}

int GraphSelection::TabTarget(bool forward) const
{
    const std::vector<int> shown = Shown();
    const bool keyboardWindowShown = std::find(shown.begin(), shown.end(), KeyboardWindow()) != shown.end();
    // Only a forward step that starts outside the shown windows gets a target; -1 covers every
    // other case.
    return forward && !keyboardWindowShown && !shown.empty() ? shown.front() : -1;
}

GraphSelection::CloseResult GraphSelection::CloseSelected()
{
    CloseResult result;
    if (m_selection.empty())
        return result;
    result.closed = m_selection;
    // This must run before the removals, since it reads the selection and the old indices. It
    // starts from the window selected last.
    const int neighbour = NeighbourOf(m_selection.back());
    if (neighbour >= 0) {
        const auto closedBefore = std::count_if(result.closed.begin(), result.closed.end(),
                                                [neighbour](int closed) { return closed < neighbour; });
        // Closed windows before the neighbour lower its index: closing {1, 3} of five picks 2,
        // which becomes 1.
        result.selectAfter = neighbour - static_cast<int>(closedBefore);
    }
    // Highest first, so the indices still to remove stay valid.
    std::vector<int> descending = SelectedInDisplayOrder();
    std::reverse(descending.begin(), descending.end());
    for (int index : descending)
        Remove(index);
    // The removals have emptied the selection by now; it stays empty when no window is left.
    if (result.selectAfter >= 0)
        m_selection = {result.selectAfter};
    return result;
}

std::vector<int> GraphSelection::Shown() const
{
    if (IsZoomed())
        return m_zoomed;
    std::vector<int> all(static_cast<std::size_t>(m_count));
    for (int index = 0; index < m_count; ++index)
        all[static_cast<std::size_t>(index)] = index;
    return all;
}

bool GraphSelection::IsShown(int index) const
{
    if (index < 0 || index >= m_count)
        return false;
    return !IsZoomed() || Contains(m_zoomed, index);
}

GraphSelection::ZoomResult GraphSelection::ToggleZoom()
{
    ZoomResult result;
    if (IsZoomed()) {
        result.done = true;
        // Leaving the zoom hands back the windows that were zoomed and does not touch the
        // selection.
        result.windows = std::move(m_zoomed);
        m_zoomed.clear();
        return result;
    }
    const graphselection::ZoomCheck check = CanZoom();
    result.messageId = check.messageId;
    if (!check.allowed)
        return result;
    m_zoomed = SelectedInDisplayOrder();
    result.done = true;
    result.zoomedIn = true;
    result.windows = m_zoomed;
    // The zoomed list is copied first because this shrinks the selection: {4, 1} zooms {1, 4},
    // keeps 1 selected and reports 4.
    if (m_zoomed.size() > 1)
        result.selectionChanges = Select(m_zoomed.front(), true);
    return result;
}

void GraphSelection::ShiftAfterRemoval(std::vector<int>& indices, int removed)
{
    for (int& index : indices) {
        if (index > removed)
            --index;
    }
}

void GraphSelection::ShiftForMove(std::vector<int>& indices, int from, int to)
{
    // The branches exclude each other, so an index shifts once at most: moving 1 to 3 maps 1, 2, 3
    // to 3, 1, 2.
    for (int& index : indices) {
        if (index == from)
            index = to;
        else if (from < to && index > from && index <= to)
            --index;
        else if (to < from && index >= to && index < from)
            ++index;
    }
}

// The nearest window before the index that stays, else the nearest after it.
int GraphSelection::NeighbourOf(int index) const
{
    for (int before = index - 1; before >= 0; --before) {
        if (!IsSelected(before))
            return before;
    }
    for (int after = index + 1; after < m_count; ++after) {
        if (!IsSelected(after))
            return after;
    }
    return -1;
}

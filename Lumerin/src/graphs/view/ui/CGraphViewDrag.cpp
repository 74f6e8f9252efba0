// Dragging a graph window to another place in the view, or copying it there: the window's mouse
// protocol drives these steps; the drag image and the insertion bar follow the mouse, and the
// view scrolls by itself near its edges. Points of the drag are kept in the scrolled area's
// coordinates, as the drag geometry takes them.
#include "view/ui/CGraphView.h"

#include "view/GraphDragGeometry.h"
#include "view/ui/CDragOverlay.h"
#include "viewfile/GraphViewOperations.h"
#include "window/ui/CGraphWnd.h"

#include "ports/GraphTypeTable.h"
#include "settings/CGraphSettings.h"
#include "support/StringTable.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

namespace {

QPoint ScrollPosition(const QScrollArea& scroll)
{
    return {scroll.horizontalScrollBar()->value(), scroll.verticalScrollBar()->value()};
}

QPoint ScrollMaximum(const QScrollArea& scroll)
{
    return {scroll.horizontalScrollBar()->maximum(), scroll.verticalScrollBar()->maximum()};
}

}  // namespace

QPoint CGraphView::MapToClient(const QPoint& screen) const
{
    return m_scroll->viewport()->mapFromGlobal(screen);
}

// The content's position in the viewport is the scroll offset negated. With the content at (0,
// -120) and a viewport of 800 by 600, the result starts at (0, 120) and is 800 by 600.
QRect CGraphView::DragClient() const
{
    return {-m_content->pos(), m_scroll->viewport()->size()};
}

// Decided ahead and kept for the cursor, the drop menu and the drop. It tests the first selected
// window in display order, the same one BeginDrag picks.
void CGraphView::DecideCopyAllowed()
{
    const std::vector<int> selected = m_selection.SelectedInDisplayOrder();
    m_copyAllowed = !selected.empty() && graphview::CanCopyWindow(WindowList(), selected.front()).allowed;
}

void CGraphView::BeginDrag()
{
    const std::vector<int> selected = m_selection.SelectedInDisplayOrder();
    if (selected.empty())
        return;
    // A QPointer, so it turns null if the window is destroyed during the drag, and the steps that
    // test it then do nothing.
    m_dragged = Window(selected.front());
    m_dragOffsetPending = true;
    m_overlay->Begin(*m_dragged);
}

void CGraphView::DragMove(const QPoint& client)
{
    if (!m_dragged)
        return;
    m_dragClientPoint = client;
    // From viewport to content coordinates: with the content at (0, -120), the mouse at (50, 30)
    // is the point (50, 150).
    const QPoint point = client - m_content->pos();
    // The offset is taken at the drag's first move, where the protocol starts it.
    if (m_dragOffsetPending) {
        // Window corner minus cursor, so adding it to a later point gives the corner again. A
        // window at (10, 100) held at (50, 150) gives (-40, -50).
        m_dragOffset = m_dragged->pos() - point;
        m_dragOffsetPending = false;
    }
    const QRect area = DragClient();
    m_scrollEdges = graphdrag::EdgesAt(point, area);
    // The timer is started only when idle, because starting a running QTimer restarts its interval
    // and steady mouse movement would hold back the scrolling.
    const bool canScroll = graphdrag::CanScroll(m_scrollEdges, ScrollPosition(*m_scroll), ScrollMaximum(*m_scroll));
    if (canScroll && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    else if (!canScroll && m_scrollTimer.isActive())
        m_scrollTimer.stop();

    // One rectangle for each entry, in list order, so the hit's target is also an index into
    // m_windows.
    std::vector<QRect> rectangles;
    rectangles.reserve(m_windows.size());
    for (const Entry& entry : m_windows)
        rectangles.push_back(entry.window->geometry());
    const graphdrag::Hit hit = graphdrag::HitTest(point, area, rectangles, Spacing());
    m_dropTarget = hit.target;
    m_dropBefore = hit.before;
    if (hit.target < 0) {
        // A hidden overlay marks a place where nothing can be dropped; the cursor, the drop menu
        // and Drop all test it.
        m_overlay->Hide();
    } else {
        const graphdrag::ImagePlacement image = graphdrag::PlaceImage(m_dragged->size(), point, m_dragOffset, area);
        const QRect bar =
            graphdrag::InsertionBar(rectangles[static_cast<std::size_t>(hit.target)], hit.before, area, Spacing());
        // The overlay's parts live in the viewport, so the content coordinates are turned back by
        // adding the content's position.
        m_overlay->ShowInsertMark(image.frame.translated(m_content->pos()), image.source,
                                  bar.translated(m_content->pos()));
    }
    UpdateDragCursor();
}

void CGraphView::ScrollTick()
{
    const QPoint position = ScrollPosition(*m_scroll);
    const QPoint maximum = ScrollMaximum(*m_scroll);
    // The scroll bars are set before DragMove is repeated, as that reads the content's new
    // position. If the content goes from -120 to -140, the resting mouse at y 30 now means 170
    // instead of 150.
    const QPoint next = graphdrag::ScrollStep(m_scrollEdges, position, maximum);
    m_scroll->horizontalScrollBar()->setValue(next.x());
    m_scroll->verticalScrollBar()->setValue(next.y());
    if (!graphdrag::CanScroll(m_scrollEdges, next, maximum))
        m_scrollTimer.stop();
    // The mouse rests where it was over the view; the image and the bar follow the content.
    if (m_dragged)
        DragMove(m_dragClientPoint);
}

void CGraphView::UpdateDragCursor()
{
    if (!m_dragged)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Ctrl means copy only while the left button is held; a right-button drag chooses in the drop
    // menu.
    const bool copying = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)
        && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (!m_overlay->IsShown())
        shape = Qt::ForbiddenCursor;
    else if (copying)
        shape = m_copyAllowed ? Qt::DragCopyCursor : Qt::ForbiddenCursor;
    // Override cursors stack. The first call pushes one and later calls change it, so the single
    // restore in EndDrag is enough.
    if (m_cursorSet) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        m_cursorSet = true;
    }
}

void CGraphView::RefreshDragImage()
{
    if (m_dragged)
        m_overlay->Refresh(*m_dragged);
}

// The target index counts after the removal: in A, B, C, D, moving 0 to 2 gives B, C, A, D. The
// selection model makes the same move, or its indices would point at other windows.
void CGraphView::MoveWindow(int from, int to)
{
    const Entry entry = m_windows[static_cast<std::size_t>(from)];
    m_windows.erase(m_windows.begin() + from);
    m_windows.insert(m_windows.begin() + to, entry);
    m_selection.Move(from, to);
}

void CGraphView::Drop(bool copy)
{
    const int source = IndexOf(m_dragged);
    if (m_overlay->IsShown() && source >= 0 && m_dropTarget >= 0) {
        if (!copy) {
            const int destination = graphdrag::MoveDestination(source, m_dropTarget, m_dropBefore);
            // A negative destination means there is no move to make, so the view is not marked
            // modified.
            if (destination >= 0) {
                MoveWindow(source, destination);
                m_modified = true;
                Layout(false);
            }
        } else if (m_copyAllowed) {
            const GraphTypeEntry* kind = FindGraphType(m_windows[static_cast<std::size_t>(source)].kind);
            // The settings are duplicated while the source index still holds; AppendWindow adds at
            // the end and so shifts no other window.
            std::unique_ptr<CGraphSettings> settings = graphview::DuplicateWindow(WindowList(), source);
            if (kind != nullptr && settings && AppendWindow(*kind, std::move(settings))) {
                const int destination = graphdrag::CopyDestination(m_dropTarget, m_dropBefore);
                // The copy is the last entry and is moved from there. With three windows and
                // destination 1, it goes from index 3 to 1, and that final index is then selected.
                MoveWindow(GetWindowCount() - 1, destination);
                SelectExclusively(destination);
                m_modified = true;
                Layout(false);
            }
        } else {
            ShowMessageBox(graphview::CanCopyWindow(WindowList(), source).messageId);
        }
    }
    // Reached after a refused or failed drop too, so the cursor and the overlay do not outlast the
    // drag.
    EndDrag();
}

void CGraphView::ShowDropMenu(const QPoint& screen)
{
    if (!m_overlay->IsShown()) {
        EndDrag();
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QString::number(kDropMenu));
    for (const std::uint32_t command : {kCopyHere, kMoveHere}) {
        QAction* item = menu.addAction(StringTable::Instance().Text(static_cast<int>(command)));
        item->setData(static_cast<int>(command));
        item->setEnabled(command != kCopyHere || m_copyAllowed);
    }
    const QAction* chosen = menu.exec(screen);
    // A dismissed menu returns null and gives 0, which matches neither item and ends the drag with
    // nothing changed.
    const int command = chosen != nullptr ? chosen->data().toInt() : 0;
    if (command == static_cast<int>(kCopyHere))
        Drop(true);
    else if (command == static_cast<int>(kMoveHere))
        Drop(false);
    else
        EndDrag();
}

// Ends the drag for every outcome. The cursor is restored only if the drag set one, as an extra
// restore would take away an override made elsewhere.
void CGraphView::EndDrag()
{
    // Back to the arrow.
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
    m_cursorSet = false;
    m_overlay->Release();
    m_dragged = nullptr;
    m_dropTarget = -1;
    m_scrollTimer.stop();
}

/*
 * Works out where a dragged window would land and how the view follows the cursor, keeping no
 * state between calls. HitTest widens each window with WidenedRect and answers a target and side,
 * the values InsertionBar and MoveDestination take. EdgesAt answers the edge bits that CanScroll
 * and ScrollStep read. The rectangles passed in must come from the grid of the same window count,
 * because WidenedRect derives rows and columns from the count alone.
 */
#include "view/GraphDragGeometry.h"

#include "view/GraphGridLayout.h"

#include <algorithm>

namespace graphdrag {

namespace {

// Right and bottom edges one past the last pixel, as the gaps are measured.
int RightOf(const QRect& rect)
{
    return rect.x() + rect.width();
}

int BottomOf(const QRect& rect)
{
    return rect.y() + rect.height();
}

bool Holds(const QRect& rect, QPoint point)
{
    return point.x() >= rect.x() && point.x() < RightOf(rect) && point.y() >= rect.y() && point.y() < BottomOf(rect);
}

}  // namespace

QRect WidenedRect(std::span<const QRect> windows, int index, int spacing)
{
    const int count = static_cast<int>(windows.size());
    const graphgrid::GridCell cell = graphgrid::CellFor(count, index);
    const graphgrid::GridCell last = graphgrid::CellFor(count, count - 1);
    // A short last row ends here too: of five windows, index 4 sits in column 1 of three and still
    // gets the whole spacing on its right.
    const bool endsRow = index == count - 1 || graphgrid::CellFor(count, index + 1).row != cell.row;
    const int half = spacing / 2;
    const QRect& window = windows[static_cast<std::size_t>(index)];
    const int left = window.x() - (cell.column == 0 ? spacing : half);
    const int top = window.y() - (cell.row == 0 ? spacing : half);
    const int right = RightOf(window) + (endsRow ? spacing : half);
    const int bottom = BottomOf(window) + (cell.row == last.row ? spacing : half);
    return {left, top, right - left, bottom - top};
}

Hit HitTest(QPoint point, const QRect& client, std::span<const QRect> windows, int spacing)
{
    if (!Holds(client, point))
        return {};
    for (int index = 0; index < static_cast<int>(windows.size()); ++index) {
        const QRect widened = WidenedRect(windows, index, spacing);
        if (Holds(widened, point))
            return {index, point.x() <= widened.x() + widened.width() / 2};
    }
    return {};
}

QRect InsertionBar(const QRect& target, bool before, const QRect& client, int spacing)
{
    // With spacing 10 and a target at x 100, the bar before it covers 94 and 95, the middle of the
    // gap 90 to 99.
    int x = before ? target.x() - spacing / 2 - 1 : RightOf(target) + spacing / 2 - 1;
    if (x < client.x())
        x = client.x();
    else if (x + kBarWidth > RightOf(client))
        x = RightOf(client) - kBarWidth;
    return {x, target.y(), kBarWidth, target.height()};
}

ImagePlacement PlaceImage(QSize dragged, QPoint cursor, QPoint offset, const QRect& client)
{
    const QRect whole(cursor + offset, dragged);
    const QRect frame = whole.intersected(client);
    // Subtracting the window's corner gives picture coordinates: a window at x -30 in a client
    // starting at 0 shows its picture from x 30.
    return {frame, frame.isEmpty() ? QRect() : frame.translated(-whole.topLeft())};
}

int MoveDestination(int source, int target, bool before)
{
    if (source == target)
        return -1;
    // Taking the source out moves later windows down by one, so moving 1 before 3 ends at 2, and
    // moving 1 before 2 changes nothing.
    int destination = before ? target : target + 1;
    if (source < destination)
        --destination;
    return destination == source ? -1 : destination;
}

int EdgesAt(QPoint point, const QRect& client)
{
    if (!Holds(client, point))
        return 0;
    // A point in a corner sets two bits, which scrolls diagonally.
    int edges = 0;
    if (point.x() - client.x() < kEdgeZone)
        edges |= kLeft;
    if (RightOf(client) - point.x() < kEdgeZone)
        edges |= kRight;
    if (point.y() - client.y() < kEdgeZone)
        edges |= kTop;
    if (BottomOf(client) - point.y() < kEdgeZone)
        edges |= kBottom;
    return edges;
}

bool CanScroll(int edges, QPoint position, QPoint maximum)
{
    return ((edges & kLeft) != 0 && position.x() >= 1) || ((edges & kTop) != 0 && position.y() >= 1) ||
           ((edges & kRight) != 0 && position.x() < maximum.x()) ||
           ((edges & kBottom) != 0 && position.y() < maximum.y());
}

QPoint ScrollStep(int edges, QPoint position, QPoint maximum)
{
    QPoint next = position;
    if ((edges & kLeft) != 0)
        next.rx() -= kScrollStep;
    if ((edges & kRight) != 0)
        next.rx() += kScrollStep;
    if ((edges & kTop) != 0)
        next.ry() -= kScrollStep;
    if ((edges & kBottom) != 0)
        next.ry() += kScrollStep;
    // std::clamp needs ordered bounds, so a negative maximum counts as 0.
    return {std::clamp(next.x(), 0, std::max(0, maximum.x())), std::clamp(next.y(), 0, std::max(0, maximum.y()))};
}

}  // namespace graphdrag

#pragma once
// The decisions of dragging a graph window to another place in the view, as pure functions of
// rectangles and points: which window the mouse is over and on which side, where the image and
// the insertion bar go, where the window lands, and when the view scrolls by itself. All
// rectangles and points share one coordinate system (the view's scrolled area); a client
// rectangle is the part of it the view shows.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>

namespace graphdrag {

// A press becomes a drag after this many pixels of movement.
inline constexpr int kDragStartDistance = 5;
// Auto-scroll: points within this distance of an edge, this many pixels per tick.
inline constexpr int kEdgeZone = 10;
inline constexpr int kScrollStep = 10;
// The view's timer 103, repeating while the view can still scroll.
inline constexpr int kScrollTimerId = 103;
inline constexpr int kScrollIntervalMs = 250;
// The insertion bar's width and its blink (timer 104).
inline constexpr int kBarWidth = 2;
inline constexpr int kBlinkTimerId = 104;
inline constexpr int kBlinkIntervalMs = 500;
// The drag image's opacity out of 255.
inline constexpr int kImageAlpha = 216;
// Cursor resource of a copying drag.
inline constexpr int kCopyCursorId = 105;

struct Hit {
    // The window under the point (display order), -1 for none.
    int target = -1;
    // Insert before the target (the point lies in its left half), else after it.
    bool before = false;
};

// windows: the laid-out windows' rectangles in display order, placed by the grid of their
// count. Each is widened into the gaps around it (the whole spacing at the grid's outer edges,
// half of it between windows), so a point in a gap belongs to the nearer window; the first
// widened rectangle holding the point is the target. A point outside the client hits nothing.
Hit HitTest(QPoint point, const QRect& client, std::span<const QRect> windows, int spacing);

// The widened rectangle of window index (as HitTest uses it).
QRect WidenedRect(std::span<const QRect> windows, int index, int spacing);

// The insertion bar: 2 pixels wide in the middle of the gap before or after the target, as
// high as the target, kept inside the client.
QRect InsertionBar(const QRect& target, bool before, const QRect& client, int spacing);

struct ImagePlacement {
    // Where the drag image shows: the dragged window's rectangle at cursor + offset, clipped to
    // the client.
    QRect frame;
    // The part of the window's picture the frame shows.
    QRect source;
};
// offset: the dragged window's top-left corner minus the cursor at the start of the drag.
ImagePlacement PlaceImage(QSize dragged, QPoint cursor, QPoint offset, const QRect& client);

// The index the dragged window ends at when it is moved before or after the target (display
// order after the move); -1 when nothing changes (the target is the window itself, or the
// move puts it back where it was).
int MoveDestination(int source, int target, bool before);
// Where a copy of a window is inserted, before or after the target.
inline int CopyDestination(int target, bool before)
{
    return before ? target : target + 1;
}

// Auto-scroll edges of a point: bits for the client edges it lies within 10 pixels of; 0
// outside the client.
enum Edge : int { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };
int EdgesAt(QPoint point, const QRect& client);
// Whether the view can still scroll toward one of the edges: position above 0 toward the top
// or left, below the maximum toward the bottom or right.
bool CanScroll(int edges, QPoint position, QPoint maximum);
// One tick: 10 pixels toward every flagged edge, within 0 .. maximum.
QPoint ScrollStep(int edges, QPoint position, QPoint maximum);

}  // namespace graphdrag

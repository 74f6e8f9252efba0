/*
 * Turns mouse events into requests to the host, with the current mode deciding what each event
 * means. Hovering switches between Select and OverSpot; a press leads from a rest mode to its
 * drag, moves feed the drag and the release finishes it. Pans, zoom rectangles and scale lines
 * capture the mouse at the press, a spot only once it is really dragged. Events off the plan are
 * ignored, except a release, which cancels a running drag.
 */
#include "map/MapTools.h"

#include "map/PlanRect.h"

#include <cstdlib>

bool MapTools::Dragging() const
{
    switch (mode_) {
    case MapToolMode::Panning:
    case MapToolMode::PressedOnSpot:
    case MapToolMode::DraggingSpot:
    case MapToolMode::ZoomRectangle:
    case MapToolMode::ScaleLine:
        return true;
    default:
        return false;
    }
}

void MapTools::Capture(bool captured)
{
    host_.SetCapture(captured);
    captured_ = captured;
}

void MapTools::HitTest(QPoint point)
{
    spotUnderMouse_ = host_.SpotAt(point);
    mode_ = spotUnderMouse_ >= 0 ? MapToolMode::OverSpot : MapToolMode::Select;
}

void MapTools::LeftDown(QPoint point, bool insidePlan)
{
    if (!insidePlan)
        return;
    switch (mode_) {
    case MapToolMode::Select:
        Capture(true);
        last_ = point;
        mode_ = MapToolMode::Panning;
        break;
    case MapToolMode::OverSpot:
        // The index is the one the last HitTest stored; the press itself does not look for a spot
        // again.
        host_.SelectSpot(spotUnderMouse_);
        last_ = point;
        mode_ = MapToolMode::PressedOnSpot;
        break;
    case MapToolMode::Zoom:
        Capture(true);
        mode_ = MapToolMode::ZoomRectangle;
        host_.StartZoomRectangle(point);
        break;
    case MapToolMode::Scale:
        Capture(true);
        host_.StartScaleLine(point);
        mode_ = MapToolMode::ScaleLine;
        break;
    case MapToolMode::Reading:
        host_.TakeReading(point);
        break;
    default:
        break;
    }
}

void MapTools::MouseMove(QPoint point, bool insidePlan)
{
    if (!insidePlan)
        return;
    switch (mode_) {
    case MapToolMode::Select:
    case MapToolMode::OverSpot:
        HitTest(point);
        break;
    case MapToolMode::Panning:
        // The host gets the step since the previous move, so last_ has to advance each time or the
        // steps would add up twice.
        host_.PanMouse(point - last_);
        last_ = point;
        break;
    case MapToolMode::PressedOnSpot:
        // last_ still holds the press point, so slow movement adds up. Either axis is enough: 4
        // pixels away is still a click, 5 starts the drag.
        if (std::abs(point.x() - last_.x()) > kDragThreshold || std::abs(point.y() - last_.y()) > kDragThreshold) {
            Capture(true);
            mode_ = MapToolMode::DraggingSpot;
        }
        break;
    case MapToolMode::ZoomRectangle:
        host_.SetZoomRectangleEnd(point);
        break;
    case MapToolMode::Scale:
        host_.FollowArrow(point);
        break;
    case MapToolMode::ScaleLine:
        host_.DrawScaleLine(point);
        break;
    default:
        break;
    }
}

void MapTools::LeftUp(QPoint point, bool insidePlan)
{
    if (!insidePlan) {
        // PressedOnSpot counts as dragging as well, so a press on a spot that is released off the
        // plan also ends here.
        if (Dragging())
            Cancel();
        return;
    }
    switch (mode_) {
    case MapToolMode::Panning:
        Capture(false);
        mode_ = MapToolMode::Select;
        break;
    case MapToolMode::PressedOnSpot:
        mode_ = MapToolMode::OverSpot;
        break;
    case MapToolMode::DraggingSpot:
        Capture(false);
        // The spot moves once, at the release; the moves during the drag ask nothing of the host.
        host_.MoveSelectedSpot(point);
        mode_ = MapToolMode::OverSpot;
        break;
    case MapToolMode::ZoomRectangle:
        Capture(false);
        // The mode is set before the host is called, so a mode the host chooses during the call is
        // not overwritten.
        mode_ = MapToolMode::Zoom;
        host_.FinishZoomRectangle(point);
        break;
    case MapToolMode::ScaleLine:
        Capture(false);
        // The mode stays ScaleLine because the host picks the next one; until it does, Dragging()
        // remains true. The capture is released first, so the mouse is free while the host asks
        // the user.
        host_.FinishScaleLine(point);
        break;
    default:
        break;
    }
}

void MapTools::Cancel()
{
    switch (mode_) {
    case MapToolMode::Panning:
    case MapToolMode::OverSpot:
    case MapToolMode::PressedOnSpot:
    case MapToolMode::DraggingSpot:
        // OverSpot falls back to Select too; the next move on the plan runs HitTest and finds the
        // spot again.
        mode_ = MapToolMode::Select;
        break;
    case MapToolMode::ZoomRectangle:
        mode_ = MapToolMode::Zoom;
        break;
    case MapToolMode::ScaleLine:
        mode_ = MapToolMode::Scale;
        break;
    default:
        break;
    }
    // A pressed spot that has not moved holds no capture, so there may be none to release.
    if (captured_) {
        Capture(false);
    }
    // Runs in every mode, even when no drag was under way.
    host_.ClearOverlay();
}

namespace maptools {

int HitSpot(std::span<const QPoint> spotClientPositions, QPoint point)
{
    // Going backwards lets the spot with the highest index win where squares overlap.
    for (int spot = static_cast<int>(spotClientPositions.size()) - 1; spot >= 0; --spot) {
        const QPoint at = spotClientPositions[static_cast<std::size_t>(spot)];
        // The right and bottom edges are exclusive: a spot at x 100 is hit from 85 to 114.
        const PlanRect square{at.x() - kSpotHalf, at.y() - kSpotHalf, at.x() + kSpotHalf, at.y() + kSpotHalf};
        if (square.Contains(point))
            return spot;
    }
    return -1;
}

int CursorFor(MapToolMode mode, bool insidePlan)
{
    // Being off the plan outranks the mode, even in the middle of a drag.
    if (!insidePlan)
        return kForbiddenCursor;
    switch (mode) {
    case MapToolMode::Select:
    case MapToolMode::Panning:
        return kPanCursor;
    case MapToolMode::DraggingSpot:
        return kMoveSpotCursor;
    case MapToolMode::Zoom:
    case MapToolMode::ZoomRectangle:
        return kZoomCursor;
    case MapToolMode::Scale:
    case MapToolMode::ScaleLine:
        return kScaleCursor;
    case MapToolMode::Reading:
        return kReadingCursor;
    case MapToolMode::OverSpot:
    case MapToolMode::PressedOnSpot:
        return kArrowCursor;
    }
    return kArrowCursor;
}

}  // namespace maptools

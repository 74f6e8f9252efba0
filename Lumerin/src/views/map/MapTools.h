#pragma once
// The map view's tools as a state machine over mouse events: select and pan, the spots' hover,
// press and drag, the zoom rectangle, the scale line and the reading tool. The view is the host
// that carries out what a transition asks; the machine holds the mode and the last point.

#include <QPoint>

#include <span>

enum class MapToolMode {
    Select = 0,
    Panning = 1,
    OverSpot = 2,
    PressedOnSpot = 3,
    DraggingSpot = 4,
    Zoom = 5,
    ZoomRectangle = 6,
    Scale = 7,
    ScaleLine = 8,
    Reading = 9,
};

class MapToolHost {
public:
    virtual ~MapToolHost() = default;
    // Spot index under the point (last spot first), -1 none.
    virtual int SpotAt(QPoint client) const = 0;
    virtual void SetCapture(bool captured) = 0;
    virtual void PanMouse(QPoint delta) = 0;
    virtual void SelectSpot(int spot) = 0;
    virtual void MoveSelectedSpot(QPoint client) = 0;
    virtual void StartZoomRectangle(QPoint client) = 0;
    virtual void SetZoomRectangleEnd(QPoint client) = 0;
    // Destroys the overlay and zooms to the rectangle from its start to `release` unless empty.
    virtual void FinishZoomRectangle(QPoint release) = 0;
    virtual void StartScaleLine(QPoint client) = 0;
    // The overlay's arrow follows the cursor (mode 7) or runs from the line's start (mode 8).
    virtual void FollowArrow(QPoint client) = 0;
    virtual void DrawScaleLine(QPoint client) = 0;
    // Sets the scale (asks the user); the host then chooses the next mode.
    virtual void FinishScaleLine(QPoint client) = 0;
    virtual void TakeReading(QPoint client) = 0;
    // The overlay cleared and auto-scroll stopped.
    virtual void ClearOverlay() = 0;
};

class MapTools {
public:
    // A spot starts to move once the mouse left its press point by more than this.
    static constexpr int kDragThreshold = 4;

    explicit MapTools(MapToolHost& host) : host_(host) {}

    MapToolMode Mode() const { return mode_; }
    void SetMode(MapToolMode mode) { mode_ = mode; }
    bool Dragging() const;

    // `insidePlan`: the point lies on the visible part of the plan.
    void LeftDown(QPoint point, bool insidePlan);
    void MouseMove(QPoint point, bool insidePlan);
    void LeftUp(QPoint point, bool insidePlan);
    // Escape with the button held, a release outside, deactivation: back to the tool's rest mode.
    void Cancel();

private:
    void HitTest(QPoint point);
    void Capture(bool captured);

    MapToolHost& host_;
    MapToolMode mode_ = MapToolMode::Select;
    QPoint last_;
    int spotUnderMouse_ = -1;
    bool captured_ = false;
};

namespace maptools {

// Spot half size of the hit square and of the spot picture.
constexpr int kSpotHalf = 15;
// From the last spot to the first; -1 none.
int HitSpot(std::span<const QPoint> spotClientPositions, QPoint point);

// Cursor resources of the modes; kForbidden outside the plan, kArrow for the system arrow.
constexpr int kArrowCursor = 0;
constexpr int kForbiddenCursor = -1;
constexpr int kPanCursor = 813;
constexpr int kMoveSpotCursor = 811;
constexpr int kZoomCursor = 837;
constexpr int kScaleCursor = 838;
constexpr int kReadingCursor = 836;
int CursorFor(MapToolMode mode, bool insidePlan);

}  // namespace maptools

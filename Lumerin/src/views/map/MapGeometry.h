#pragma once
// The map view's coordinate model without a window: client pixels, image pixels of the plan at
// zoom 1 and plan units (origin at the plan's bottom-left, y upwards), the zoom rules and the
// panning limits. Truncations are the view's own: image to client truncates towards zero.

#include "map/PlanRect.h"

#include <QPointF>
#include <QSize>

namespace mapgeometry {

constexpr float kMaxZoom = 100.0f;
constexpr float kZoomStep = 0.2f;
constexpr int kWheelNotch = 120;

QPointF ClientToImage(QPoint client, const PlanRect& displayed, float zoom);
QPoint ImageToClient(QPointF image, const PlanRect& displayed, float zoom);
QPointF ImageToPlan(QPointF image, int imageHeight, float unitsPerPixel);
// Clamped to the plan.
QPointF PlanToImage(QPointF plan, QSize image, float unitsPerPixel);

// The zoom at which the whole plan fits the client area (0 when either size is empty).
float FitZoom(QSize client, QSize image);
// 100 and above give 100; the fit zoom and below give the fit zoom.
float ClampZoom(float zoom, float fitZoom);

// The displayed rectangle moved back so that no gap opens at the client's left or top while the
// plan reaches beyond the other side, and so that a plan ending inside the client moves to it.
PlanRect ApplyPanLimits(PlanRect displayed, QSize client);

// The displayed rectangle at `zoom` keeping the image point under `anchor` under it.
PlanRect ZoomAround(QPoint anchor, const PlanRect& displayed, float oldZoom, float zoom, QSize image,
                    QSize client);

struct ZoomResult {
    float zoom = 1.0f;
    PlanRect displayed;
};
// Zoom to a rectangle in client coordinates (normalised, non-empty): its top-left image point
// goes to the client's top-left.
ZoomResult ZoomToRectangle(const PlanRect& rect, const PlanRect& displayed, float zoom, QSize image,
                           QSize client);

// The pan view's move: dx, dy in pan pixels at `scale` pan pixels per client pixel.
PlanRect PanBy(const PlanRect& displayed, int dx, int dy, float scale, QSize client);

// High-resolution wheels send parts of a notch: they add up until a whole notch (120) is reached;
// a turn the other way starts afresh.
class WheelAccumulator {
public:
    // Whole notches reached with this event (signed).
    int Add(int delta);

private:
    int pending_ = 0;
};

// Auto-scroll while drawing the scale line: the step that brings the plan hidden beyond the edge
// the point is near (under 10 pixels) into view, up to 10 pixels; (0, 0) when none.
constexpr int kAutoScrollMargin = 10;
constexpr int kAutoScrollStep = 10;
QPoint AutoScrollStep(QPoint point, const PlanRect& displayed, QSize client);

}  // namespace mapgeometry

#pragma once
// The pan view's overview of the map view: the plan's thumbnail T, the red frame F around the
// map view's visible area, the scale (pan pixels per map-view client pixel) and the moves that
// clicks and drags ask of the map view.

#include "map/PlanRect.h"

#include <QPoint>
#include <QSize>

#include <optional>

struct PanLayout {
    float scale = 0.0f;
    PlanRect thumbnail;  // T
    PlanRect frame;      // F

    // None while the pan window or the union of plan and visible area has no width or height.
    static std::optional<PanLayout> Compute(const PlanRect& displayed, QSize mapClient, QSize panClient);

    // A click outside F moves the visible area's centre to it; none inside F (a drag starts).
    std::optional<QPoint> ClickMove(QPoint point) const;
    // A drag step moves the map only while the point is over the thumbnail.
    std::optional<QPoint> DragMove(QPoint last, QPoint point) const;
};

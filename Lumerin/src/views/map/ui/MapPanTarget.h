#pragma once
// What the pan view needs of the map view: the displayed plan rectangle and the client size, its
// rendering (the plan picture alone, or the markers into a thumbnail) and the move a click or
// drag asks for.

#include "map/PlanRect.h"

#include <QSize>

class QPainter;

class MapPanTarget {
public:
    enum class RenderMode { PlanAndOverlays = 0, PlanOnly = 1, Markers = 2 };

    virtual ~MapPanTarget() = default;
    virtual PlanRect DisplayedRect() const = 0;
    virtual QSize ClientSize() const = 0;
    // PlanOnly draws into the painter's current mapping of the displayed size; Markers draws the
    // spots and positions at the thumbnail's top-left + image position x thumbnail width / image width.
    virtual void Render(QPainter& painter, RenderMode mode, const PlanRect& thumbnail) = 0;
    // dx, dy in pan pixels at `scale` pan pixels per map client pixel.
    virtual void PanBy(int dx, int dy, float scale) = 0;
};

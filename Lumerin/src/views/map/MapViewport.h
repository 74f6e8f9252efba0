#pragma once
// Where the plan lies in the map view at one moment: the displayed rectangle, the zoom, the client
// and image sizes and the scale. Layers painted over the plan convert their points with it.

#include "map/MapGeometry.h"
#include "map/PlanRect.h"

#include <QPointF>
#include <QSize>

struct MapViewport {
    PlanRect displayed;
    float zoom = 1.0f;
    QSize client;
    QSize image;
    float unitsPerPixel = 0.0f;  // 0 while no scale is set

    QPointF ClientToImage(QPoint client) const { return mapgeometry::ClientToImage(client, displayed, zoom); }
    QPoint ImageToClient(QPointF image) const { return mapgeometry::ImageToClient(image, displayed, zoom); }
    QPointF ImageToPlan(QPointF image) const { return mapgeometry::ImageToPlan(image, this->image.height(), unitsPerPixel); }
    QPointF PlanToImage(QPointF plan) const { return mapgeometry::PlanToImage(plan, image, unitsPerPixel); }
};

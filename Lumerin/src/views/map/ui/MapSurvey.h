#pragma once
// What the map view asks of the survey laid over its plan (the reading spots, the device's
// located positions, the probability map and the scale line): its layers and markers and its part
// in the tools. The view starts with this one, which has nothing to show; the survey installs its
// own with CMapView::SetSurvey. Points come in client or image pixels of the view's viewport.

#include "map/MapViewport.h"

#include <QPointF>
#include <QString>

#include <cstdint>

class QPainter;

class MapSurvey {
public:
    virtual ~MapSurvey() = default;

    // Painted while the scale is set, in client pixels: below the grid (the probability map) and
    // above it (spots, positions, scale line).
    virtual void PaintBelowGrid(QPainter& /*painter*/, const MapViewport& /*viewport*/) {}
    virtual void PaintAboveGrid(QPainter& /*painter*/, const MapViewport& /*viewport*/) {}
    // The pan view's markers: at the thumbnail's top-left + image position x `imageToThumbnail`.
    virtual void PaintMarkers(QPainter& /*painter*/, QPoint /*thumbnailTopLeft*/, float /*imageToThumbnail*/) {}

    // The spot under the client point (the last spot first), -1 none.
    virtual int SpotAt(QPoint /*client*/, const MapViewport& /*viewport*/) const { return -1; }
    virtual bool HasSpots() const { return false; }
    // True when the selection changed (the view redraws).
    virtual bool SelectSpot(int /*spot*/) { return false; }
    virtual void MoveSelectedSpot(QPointF /*image*/) {}
    virtual void DeleteSelectedSpot() {}
    virtual void TakeReading(QPointF /*image*/) {}
    // The scale line was drawn from `start` to `end` (image pixels). The view is back in the scale
    // tool with the overlay cleared; the survey asks for the length and sets the scale.
    virtual void FinishScaleLine(QPointF /*start*/, QPointF /*end*/) {}
    // Loading a plan, a blank plan and the scale tool end the survey.
    virtual void Clear() {}
    // The device pane's device to locate.
    virtual void AddDevice(const QString& /*name*/, std::uint64_t /*uniqueId*/, int /*value*/) {}
    // While the scale is set, whether readings can be taken (a map manager covers the plan).
    virtual bool CanTakeReadings() const { return true; }
};

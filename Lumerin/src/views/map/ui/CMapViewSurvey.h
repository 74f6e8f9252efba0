#pragma once
// The survey laid over the map view: it draws the probability map, the spots, the device's
// positions and the scale line, answers the tools (spots under the mouse, selecting, dragging and
// deleting them, readings) and turns the scale line into the plan's scale through the scale
// dialog, with a map manager of the live session when one covers the plan.

#include "map/ui/MapSurvey.h"
#include "map/ui/MapSurveyController.h"
#include "map/ui/SurveyPainter.h"

class CMapView;

class CMapViewSurvey final : public MapSurvey {
public:
    explicit CMapViewSurvey(CMapView& view,
                            MapSurveyController::SessionOpener opener = MapSurveyController::OpenOnSession);
    // The view as the program opens it: with this survey on the live session.
    static CMapView* CreateView();

    void PaintBelowGrid(QPainter& painter, const MapViewport& viewport) override;
    void PaintAboveGrid(QPainter& painter, const MapViewport& viewport) override;
    void PaintMarkers(QPainter& painter, QPoint thumbnailTopLeft, float imageToThumbnail) override;
    int SpotAt(QPoint client, const MapViewport& viewport) const override;
    bool HasSpots() const override { return !Survey().Spots().empty(); }
    bool SelectSpot(int spot) override;
    void MoveSelectedSpot(QPointF image) override;
    void DeleteSelectedSpot() override { m_controller.DeleteSelected(); }
    void TakeReading(QPointF image) override { m_controller.TakeReading(image); }
    void FinishScaleLine(QPointF start, QPointF end) override;
    void Clear() override { m_controller.Survey().Clear(); }
    void AddDevice(const QString& name, std::uint64_t uniqueId, int value) override;
    bool CanTakeReadings() const override { return Survey().ReadingEnabled(); }

    const LocationSurvey& Survey() const { return m_controller.Survey(); }
    MapSurveyController& Controller() { return m_controller; }

private:
    CMapView& m_view;
    MapSurveyController m_controller;
    surveypainter::SurveyPictures m_pictures;
    surveypainter::ProbabilityLayer m_layer;
};

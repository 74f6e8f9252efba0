/*
 * Connects the map view with its survey: paint and tool calls from the view arrive here and go on
 * to the painter functions or to the controller, which holds the survey data. Spots are kept in
 * image pixels, and the viewport given with a call turns them into client pixels. The controller
 * redraws the view through a callback.
 */
#include "map/ui/CMapViewSurvey.h"

#include "map/MapTools.h"
#include "map/ui/CMapView.h"

#include <memory>
#include <utility>
#include <vector>

CMapViewSurvey::CMapViewSurvey(CMapView& view, MapSurveyController::SessionOpener opener)
    : m_view(view),
      m_controller(view, [&view] { view.Redraw(true); }, std::move(opener)),
      m_pictures(surveypainter::SurveyPictures::Load())
{
}

CMapView* CMapViewSurvey::CreateView()
{
    // The survey keeps a reference to the view, so the view is made first and then owns the
    // survey. The caller gets the view without a parent.
    auto* view = new CMapView;
    view->SetSurvey(std::make_unique<CMapViewSurvey>(*view));
    return view;
}

void CMapViewSurvey::PaintBelowGrid(QPainter& painter, const MapViewport& viewport)
{
    m_layer.Draw(painter, Survey(), viewport);
}

void CMapViewSurvey::PaintAboveGrid(QPainter& painter, const MapViewport& viewport)
{
    surveypainter::DrawSpotsAndPositions(painter, Survey(), m_pictures, viewport);
    surveypainter::DrawScaleLine(painter, Survey().Scale(), viewport);
}

void CMapViewSurvey::PaintMarkers(QPainter& painter, QPoint thumbnailTopLeft, float imageToThumbnail)
{
    surveypainter::DrawMarkers(painter, Survey(), thumbnailTopLeft, imageToThumbnail);
}

int CMapViewSurvey::SpotAt(QPoint client, const MapViewport& viewport) const
{
    // Positions are added in the order of the spots, so a position's index is also its spot's
    // index.
    std::vector<QPoint> positions;
    positions.reserve(Survey().Spots().size());
    for (const SurveySpot& spot : Survey().Spots())
        positions.push_back(viewport.ImageToClient(spot.image));
    return maptools::HitSpot(positions, client);
}

bool CMapViewSurvey::SelectSpot(int spot)
{
    if (spot == Survey().Selected())
        return false;
    m_controller.Survey().SelectSpot(spot);
    return true;
}

void CMapViewSurvey::MoveSelectedSpot(QPointF image)
{
    m_controller.Survey().MoveSelected(image);
}

void CMapViewSurvey::FinishScaleLine(QPointF start, QPointF end)
{
    // Cancelled: the view stays in the scale tool with its overlay.
    const std::optional<MapSurveyController::ScaleChoice> choice = m_controller.AskScale(start, end, m_view.ImageSize());
    if (!choice)
        return;
    const MapScale& scale = Survey().Scale();
    m_view.SetScale(scale.unitsPerPixel, scale.feet, scale.gridSpacing);
    m_view.ShowModelName(choice->modelName);
    // Replaces the scale tool that CMapView::FinishScaleLine set before this call.
    m_view.ChooseTool(CMapView::kSelectTool);
}

void CMapViewSurvey::AddDevice(const QString& /*name*/, std::uint64_t uniqueId, int /*value*/)
{
    // The view shows the name in its panel.
    m_controller.AddDevice(uniqueId);
}

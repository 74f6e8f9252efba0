// The map view's mouse, wheel and keys, and what the tools do with them: the tool state machine
// (MapTools) reads the events and calls back here to pan, pick and drag spots, draw the zoom
// rectangle and the scale line on the overlay, and take readings.
#include "map/ui/CMapView.h"

#include "map/MapGeometry.h"
#include "map/ui/CCoverWnd.h"
#include "map/ui/CMapViewControl.h"
#include "map/ui/MapCursors.h"
#include "map/ui/MapSurvey.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

// The point must lie on the displayed plan and in the widget too: a plan zoomed in reaches past
// the widget's edges, and a small one leaves part of the widget bare.
bool CMapView::InsidePlan(QPoint client) const
{
    return m_displayed.Contains(client) && rect().contains(client);
}

bool CMapView::CursorOverView(QPoint* at) const
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (!underMouse() || !rect().contains(cursor))
        return false;
    if (at != nullptr)
        *at = cursor;
    return true;
}

void CMapView::ShowCursorPosition(QPoint client)
{
    const QPointF plan = Viewport().ImageToPlan(Viewport().ClientToImage(client));
    m_panel->ShowCursorPosition(static_cast<float>(plan.x()), static_cast<float>(plan.y()));
}

void CMapView::UpdateCursor(QPoint client)
{
    const int id = maptools::CursorFor(m_tools.Mode(), InsidePlan(client));
    auto cached = m_cursors.find(id);
    if (cached == m_cursors.end())
        cached = m_cursors.insert(id, mapcursors::Cursor(id));
    setCursor(*cached);
}

void CMapView::UpdateOverlay()
{
    // Both scale modes need the overlay, which is made once and reused. The zoom rectangle mode is
    // left alone, since StartZoomRectangle and FinishZoomRectangle make and destroy the overlay
    // themselves; every other mode drops it.
    const MapToolMode mode = m_tools.Mode();
    if (mode == MapToolMode::Scale || mode == MapToolMode::ScaleLine) {
        if (m_overlay == nullptr) {
            m_overlay = CCoverWnd::CreateOver(*this);
            m_overlay->StartArrowAtCursor();
        }
    } else if (mode != MapToolMode::ZoomRectangle) {
        CCoverWnd::Destroy(m_overlay);
    }
}

// --- Mouse, wheel and keys

void CMapView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        setFocus();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_tools.LeftDown(point, InsidePlan(point));
    m_lastMouse = point;
    UpdateCursor(point);
}

void CMapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool inside = InsidePlan(point);
    m_tools.MouseMove(point, inside);
    if (inside && m_scaleSet)
        ShowCursorPosition(point);
    m_lastMouse = point;
    UpdateCursor(point);
}

void CMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_tools.LeftUp(point, InsidePlan(point));
    // The release may have changed the mode, so overlay and cursor are matched to it here, after
    // LeftUp.
    UpdateOverlay();
    UpdateCursor(point);
}

void CMapView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Qt gives 120 for a usual wheel notch and less per event for finer wheels. A result of 0
    // leaves the zoom alone; 2 asks for two zoom steps more and -1 for one less, at the mouse
    // position.
    const int notches = m_wheel.Add(event->angleDelta().y());
    if (notches != 0)
        SetZoomAt(m_zoom + static_cast<float>(notches) * mapgeometry::kZoomStep, event->position().toPoint());
}

void CMapView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape has two meanings: it cancels the tool while a drag runs or the left button is
        // held, and otherwise sets the zoom to 1.
        if (m_tools.Dragging() || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)) {
            m_tools.Cancel();
            UpdateOverlay();
        } else {
            SetZoom(1.0f);
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        OnCommand(kDeleteSpot);
        event->accept();
        return;
    }
    CBaseView::keyPressEvent(event);
}

// --- Tools

int CMapView::SpotAt(QPoint client) const
{
    return m_survey->SpotAt(client, Viewport());
}

void CMapView::SetCapture(bool /*captured*/)
{
    // Qt keeps sending the moves and the release to the view while the button is held, also
    // outside it: the capture the tools ask for is already there.
}

void CMapView::PanMouse(QPoint delta)
{
    m_displayed = mapgeometry::ApplyPanLimits(m_displayed.Moved(delta.x(), delta.y()), size());
    Redraw(false);
}

void CMapView::SelectSpot(int spot)
{
    if (m_survey->SelectSpot(spot))
        Redraw(false);
}

void CMapView::MoveSelectedSpot(QPoint client)
{
    // Image pixels, unlike client ones, don't change as the plan is panned or zoomed, so the spot
    // stays at its place on the plan.
    m_survey->MoveSelectedSpot(Viewport().ClientToImage(client));
    Redraw(true);
}

void CMapView::StartZoomRectangle(QPoint client)
{
    if (m_overlay == nullptr)
        m_overlay = CCoverWnd::CreateOver(*this);
    m_overlay->StartRectangle(client);
}

void CMapView::SetZoomRectangleEnd(QPoint client)
{
    // The end stops at the plan's right and bottom edges: with right at 500, a mouse at x 620
    // gives 500.
    if (m_overlay != nullptr)
        m_overlay->SetEnd({std::min(client.x(), m_displayed.right), std::min(client.y(), m_displayed.bottom)});
}

void CMapView::FinishZoomRectangle(QPoint release)
{
    // The start must be read before the overlay is destroyed. Without an overlay both corners are
    // the release point. A rectangle lacking width or height doesn't zoom.
    const PlanRect rect = PlanRect::Spanning(m_overlay != nullptr ? m_overlay->GetStart() : release, release);
    CCoverWnd::Destroy(m_overlay);
    if (rect.Width() > 0 && rect.Height() > 0)
        ZoomToRectangle(rect);
}

void CMapView::StartScaleLine(QPoint client)
{
    // Kept in image pixels, because auto-scroll moves the plan under the view while the line is
    // drawn.
    m_scaleStart = Viewport().ClientToImage(client);
    if (m_overlay != nullptr)
        m_overlay->SetArrow(client, client);
}

void CMapView::FollowArrow(QPoint client)
{
    if (m_overlay != nullptr)
        m_overlay->SetArrow(client, client);
}

void CMapView::DrawScaleLine(QPoint client)
{
    const QPoint step = mapgeometry::AutoScrollStep(client, m_displayed, size());
    // Saved for OnAutoScroll, since a mouse at rest sends no moves. A timer already running isn't
    // started again: that would restart its interval at each move and put off the next tick.
    m_autoScrollPoint = client;
    if (step.isNull())
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start();
    if (m_overlay != nullptr)
        m_overlay->SetArrow(Viewport().ImageToClient(m_scaleStart), client);
}

void CMapView::OnAutoScroll()
{
    // Worked out again at each tick, as the last one moved the plan. A null step or another mode
    // ends the scrolling.
    const QPoint step = mapgeometry::AutoScrollStep(m_autoScrollPoint, m_displayed, size());
    if (step.isNull() || m_tools.Mode() != MapToolMode::ScaleLine) {
        m_autoScrollTimer.stop();
        return;
    }
    // The line's start moves with the plan while its end stays under the mouse: after a step of
    // -10 in x, a start drawn at 300 is drawn at 290.
    m_displayed = m_displayed.Moved(step.x(), step.y());
    if (m_overlay != nullptr)
        m_overlay->SetArrow(Viewport().ImageToClient(m_scaleStart), m_autoScrollPoint);
    Redraw(true);
}

void CMapView::FinishScaleLine(QPoint client)
{
    m_autoScrollTimer.stop();
    const QPointF end = Viewport().ClientToImage(client);
    // A click without movement draws no line: it ends at the next release.
    if (end == m_scaleStart) {
        m_tools.SetMode(MapToolMode::ScaleLine);
        return;
    }
    // Back in the scale tool unless the survey takes the line and chooses another tool.
    m_tools.SetMode(MapToolMode::Scale);
    if (m_overlay != nullptr)
        m_overlay->SetArrow(client, client);
    // The survey may choose another tool, so the overlay is matched to the mode only afterwards.
    m_survey->FinishScaleLine(m_scaleStart, end);
    UpdateOverlay();
}

void CMapView::TakeReading(QPoint client)
{
    m_survey->TakeReading(Viewport().ClientToImage(client));
    UpdateCommands();
    Redraw(true);
}

void CMapView::ClearOverlay()
{
    m_autoScrollTimer.stop();
    if (m_overlay != nullptr)
        m_overlay->Clear();
    UpdateOverlay();
}

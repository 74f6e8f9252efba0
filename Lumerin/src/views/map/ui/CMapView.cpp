#include "map/ui/CMapView.h"

#include "map/MapGeometry.h"
#include "map/MapGrid.h"
#include "map/MapStringIds.h"
#include "pane/DevicePaneLinks.h"
#include "map/ui/CCoverWnd.h"
#include "map/ui/CMapViewControl.h"
#include "map/ui/MapCursors.h"
#include "map/ui/MapSurvey.h"
#include "map/ui/PlanImage.h"

#include "ui/forms/FormLoader.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

CMapView* g_mapView = nullptr;

MapToolMode ToolOf(int command)
{
    switch (command) {
    case CMapView::kZoomTool:
        return MapToolMode::Zoom;
    case CMapView::kScaleTool:
        return MapToolMode::Scale;
    case CMapView::kReadingTool:
        return MapToolMode::Reading;
    default:
        return MapToolMode::Select;
    }
}

// The form holds no controls: the view draws its whole client. Its title names the view.
QString TemplateTitle(int templateId)
{
    std::unique_ptr<QWidget> form(FormLoader::Load(templateId, nullptr));
    return form != nullptr ? form->windowTitle() : QString();
}

}  // namespace

CMapView::CMapView(QWidget* parent)
    : CBaseView(parent), m_reader(std::make_unique<ReaderPlanImage>()), m_survey(std::make_unique<MapSurvey>())
{
    if (g_mapView == nullptr) {
        g_mapView = this;
        // The device pane's "find" locates a device here while this view is the active one.
        DevicePaneLinks::Installed().addDeviceToMap = [this](const QString& name, std::uint64_t uniqueId, int value) {
            AddDevice(name, uniqueId, value);
        };
    }
    setWindowTitle(TemplateTitle(kTemplateId));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    CreateCommands();

    m_panel = std::make_unique<CMapViewControl>(*this);
    if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance())
        bar->AddControl(m_panel.get());

    // The blank plan takes the client's size, which the view has only once it is laid out.
    m_blankPlanTimer.setSingleShot(true);
    m_blankPlanTimer.setInterval(kBlankPlanDelayMs);
    connect(&m_blankPlanTimer, &QTimer::timeout, this, &CMapView::OnBlankPlanTimer);
    m_blankPlanTimer.start();
    m_autoScrollTimer.setInterval(kAutoScrollMs);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &CMapView::OnAutoScroll);
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
}

CMapView::~CMapView()
{
    m_registration = {};
    m_blankPlanTimer.stop();
    m_autoScrollTimer.stop();
    CCoverWnd::Destroy(m_overlay);
    m_survey.reset();
    if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance()) {
        if (bar->CurrentControl() == m_panel.get())
            bar->HideControl();
    }
    m_panel.reset();
    if (g_mapView == this) {
        g_mapView = nullptr;
        DevicePaneLinks::Installed().addDeviceToMap = nullptr;
    }
}

CMapView* CMapView::GetInstance()
{
    return g_mapView;
}

// --- Operations

void CMapView::AddDevice(const QString& name, std::uint64_t uniqueId, int value)
{
    m_survey->AddDevice(name, uniqueId, value);
    m_panel->ShowDevice(name);
}

float CMapView::FitZoom() const
{
    return mapgeometry::FitZoom(size(), m_imageSize);
}

MapViewport CMapView::Viewport() const
{
    return {m_displayed, m_zoom, size(), m_imageSize, m_scaleSet ? m_unitsPerPixel : 0.0f};
}

void CMapView::SetZoom(float zoom)
{
    QPoint cursor;
    SetZoomAt(zoom, CursorOverView(&cursor) ? std::optional<QPoint>(cursor) : std::nullopt);
}

void CMapView::SetZoomAt(float zoom, std::optional<QPoint> cursor)
{
    zoom = mapgeometry::ClampZoom(zoom, FitZoom());
    if (zoom != m_zoom) {
        const QPoint anchor = cursor.value_or(QPoint(width() / 2, height() / 2));
        const PlanRect displayed = mapgeometry::ZoomAround(anchor, m_displayed, m_zoom, zoom, m_imageSize, size());
        if (displayed != m_displayed) {
            m_zoom = zoom;
            m_displayed = displayed;
            Redraw(false);
        }
    }
    UpdateZoomControls();
    if (cursor && m_scaleSet)
        ShowCursorPosition(*cursor);
}

void CMapView::ZoomStep(bool in)
{
    SetZoom(in ? m_zoom + mapgeometry::kZoomStep : m_zoom - mapgeometry::kZoomStep);
}

void CMapView::SetGridVisible(bool visible)
{
    m_gridShown = visible;
    Redraw(false);
}

void CMapView::SetGridSpacing(float spacing)
{
    m_gridSpacing = spacing;
    Redraw(false);
}

void CMapView::Redraw(bool full)
{
    m_outdated = true;
    m_panel->RedrawPanView(full);
    update();
}

void CMapView::SetPlanImage(std::unique_ptr<PlanImage> reader)
{
    m_reader = std::move(reader);
}

void CMapView::SetSurvey(std::unique_ptr<MapSurvey> survey)
{
    m_survey = survey != nullptr ? std::move(survey) : std::make_unique<MapSurvey>();
    UpdateCommands();
    Redraw(true);
}

void CMapView::SetScale(float unitsPerPixel, bool feet, float gridSpacing)
{
    m_scaleSet = true;
    m_unitsPerPixel = unitsPerPixel;
    m_feet = feet;
    m_gridSpacing = gridSpacing;
    m_panel->ShowUnits(feet);
    m_gridShown = m_panel->ShowGridSpacing(gridSpacing);
    UpdateCommands();
    Redraw(true);
}

void CMapView::ClearScale()
{
    m_scaleSet = false;
    m_panel->ClearScaleFields();
    UpdateCommands();
}

void CMapView::ShowModelName(const QString& name)
{
    m_panel->ShowModelName(name);
}

void CMapView::ChooseTool(int command)
{
    if (command < kSelectTool || command > kReadingTool || (command == kReadingTool && !ReadingToolEnabled()))
        return;
    if (m_tools.Dragging())
        m_tools.Cancel();
    if (command == kScaleTool) {
        m_survey->Clear();
        ClearScale();
        Redraw(true);
    }
    m_tools.SetMode(ToolOf(command));
    m_panel->ShowTool(command);
    UpdateOverlay();
    UpdateCommands();
}

// --- The plan

void CMapView::ClearMap()
{
    if (m_tools.Dragging())
        m_tools.Cancel();
    m_survey->Clear();
    ClearScale();
    m_picture = QImage();
    m_tools.SetMode(MapToolMode::Select);
    m_panel->ShowTool(kSelectTool);
    UpdateOverlay();
    UpdateCommands();
}

void CMapView::ResetToBlankPlan()
{
    ClearMap();
    m_imageSize = size();
    ShowPlanAtZoomOne();
}

void CMapView::OnBlankPlanTimer()
{
    // The fit zoom divides by the client size: wait until there is one.
    if (size().isEmpty()) {
        m_blankPlanTimer.start();
        return;
    }
    ResetToBlankPlan();
}

bool CMapView::LoadPlan(const QString& path)
{
    const PlanPicture picture = m_reader->Load(path);
    if (!picture.Loaded()) {
        ShowPlanNotLoaded(path, picture.reason);
        return false;
    }
    SetPicture(picture.image);
    return true;
}

void CMapView::SetPicture(const QImage& picture)
{
    ClearMap();
    m_blankPlanTimer.stop();
    // The formats the raster painter draws fastest.
    m_picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
    m_imageSize = m_picture.size();
    ShowPlanAtZoomOne();
}

void CMapView::ShowPlanAtZoomOne()
{
    m_displayed = {0, 0, m_imageSize.width(), m_imageSize.height()};
    m_zoom = 1.0f;
    Redraw(true);
    m_panel->ListZoomPresets(FitZoom());
    UpdateZoomControls();
}

void CMapView::UpdateZoomControls()
{
    constexpr float kTolerance = 0.0001f;
    m_panel->ShowZoom(m_zoom);
    m_panel->EnableZoom(m_zoom < mapgeometry::kMaxZoom - kTolerance, m_zoom > FitZoom() + kTolerance);
}

void CMapView::ZoomToRectangle(const PlanRect& rect)
{
    const mapgeometry::ZoomResult zoomed =
        mapgeometry::ZoomToRectangle(rect, m_displayed, m_zoom, m_imageSize, size());
    m_zoom = zoomed.zoom;
    m_displayed = zoomed.displayed;
    UpdateZoomControls();
    Redraw(false);
}

void CMapView::PanBy(int dx, int dy, float scale)
{
    m_displayed = mapgeometry::PanBy(m_displayed, dx, dy, scale, size());
    Redraw(false);
}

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

// --- Rendering

void CMapView::PaintPlan(QPainter& painter, const QRect& target) const
{
    if (m_picture.isNull() || target.isEmpty())
        return;
    // Only the part the device shows: a large plan zoomed in is mostly outside it.
    const QRectF device = painter.worldTransform().inverted().mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    QRectF visible = device.intersected(QRectF(target));
    if (painter.hasClipping())
        visible = visible.intersected(painter.clipBoundingRect());
    if (visible.isEmpty())
        return;
    const qreal sx = static_cast<qreal>(m_picture.width()) / target.width();
    const qreal sy = static_cast<qreal>(m_picture.height()) / target.height();
    const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    painter.drawImage(visible, m_picture, source);
}

void CMapView::Render(QPainter& painter, RenderMode mode, const PlanRect& thumbnail)
{
    switch (mode) {
    case RenderMode::PlanOnly:
        PaintPlan(painter, QRect(0, 0, m_displayed.Width(), m_displayed.Height()));
        return;
    case RenderMode::Markers:
        if (m_imageSize.width() > 0)
            m_survey->PaintMarkers(painter, QPoint(thumbnail.left, thumbnail.top),
                                   static_cast<float>(thumbnail.Width()) / static_cast<float>(m_imageSize.width()));
        return;
    case RenderMode::PlanAndOverlays:
        break;
    }
    PaintPlan(painter, m_displayed.ToQRect());
    if (m_scaleSet) {
        painter.setBackgroundMode(Qt::TransparentMode);
        const MapViewport viewport = Viewport();
        m_survey->PaintBelowGrid(painter, viewport);
        if (m_gridShown) {
            const mapgrid::GridLines lines = mapgrid::Lines(m_displayed, size(), m_gridSpacing, m_unitsPerPixel, m_zoom);
            const QColor grid(kGridColor);
            for (const int y : lines.rows)
                painter.fillRect(0, y, lines.rowLength, 1, grid);
            for (const int x : lines.columns)
                painter.fillRect(x, 0, 1, lines.columnLength, grid);
        }
        m_survey->PaintAboveGrid(painter, viewport);
    }
    const mapgrid::Borders borders = mapgrid::PlanBorders(m_displayed, size());
    const QColor border(kBorderColor);
    if (borders.bottomY >= 0)
        painter.fillRect(0, borders.bottomY, borders.bottomLength, 1, border);
    if (borders.rightX >= 0)
        painter.fillRect(borders.rightX, 0, 1, borders.rightLength, border);
}

void CMapView::RenderOffscreen()
{
    if (m_offscreen.size() != size()) {
        m_offscreen = QPixmap(size());
        m_outdated = true;
    }
    if (!m_outdated)
        return;
    m_offscreen.fill(Qt::white);
    QPainter painter(&m_offscreen);
    Render(painter, RenderMode::PlanAndOverlays, {});
    m_outdated = false;
    ++m_renders;
}

QImage CMapView::MapPicture()
{
    RenderOffscreen();
    return m_offscreen.toImage();
}

void CMapView::paintEvent(QPaintEvent* /*event*/)
{
    if (size().isEmpty())
        return;
    RenderOffscreen();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_offscreen);
}

void CMapView::resizeEvent(QResizeEvent* event)
{
    CBaseView::resizeEvent(event);
    if (m_imageSize.isEmpty())
        return;
    const float fit = FitZoom();
    if (mapgeometry::ClampZoom(m_zoom, fit) == m_zoom)
        Redraw(false);
    else
        SetZoom(m_zoom);
    m_panel->ListZoomPresets(fit);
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
    UpdateOverlay();
    UpdateCursor(point);
}

void CMapView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    const int notches = m_wheel.Add(event->angleDelta().y());
    if (notches != 0)
        SetZoomAt(m_zoom + static_cast<float>(notches) * mapgeometry::kZoomStep, event->position().toPoint());
}

void CMapView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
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
    if (m_overlay != nullptr)
        m_overlay->SetEnd({std::min(client.x(), m_displayed.right), std::min(client.y(), m_displayed.bottom)});
}

void CMapView::FinishZoomRectangle(QPoint release)
{
    const PlanRect rect = PlanRect::Spanning(m_overlay != nullptr ? m_overlay->GetStart() : release, release);
    CCoverWnd::Destroy(m_overlay);
    if (rect.Width() > 0 && rect.Height() > 0)
        ZoomToRectangle(rect);
}

void CMapView::StartScaleLine(QPoint client)
{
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
    const QPoint step = mapgeometry::AutoScrollStep(m_autoScrollPoint, m_displayed, size());
    if (step.isNull() || m_tools.Mode() != MapToolMode::ScaleLine) {
        m_autoScrollTimer.stop();
        return;
    }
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

// --- CBaseView

int CMapView::HelpTopic() const
{
    return maptext::kHelpTopic;
}

bool CMapView::ShowControlPanel()
{
    CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance();
    if (bar == nullptr)
        return false;
    bar->ShowControl(m_panel.get());
    return true;
}

void CMapView::OnViewActivated()
{
    setFocus();
    if (BSensorStateMachine::GetInstance().GetState() != BSensorStateMachine::kIdle)
        ShowControlPanel();
    UpdateOverlay();
}

void CMapView::OnViewDeactivated()
{
    if (m_tools.Dragging())
        m_tools.Cancel();
    m_autoScrollTimer.stop();
    CCoverWnd::Destroy(m_overlay);
}

void CMapView::OnThemeChanged()
{
    m_panel->ApplyTheme();
}

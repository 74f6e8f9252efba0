// The map view's life and state: its making and ending, the plan it shows, the zoom, grid and
// scale the panel and the survey set, and its part as a view of the main window. Painting is in
// CMapViewPaint.cpp, the mouse, keys and tools in CMapViewInput.cpp, the commands and files in
// CMapViewCommands.cpp.
#include "map/ui/CMapView.h"

#include "map/MapGeometry.h"
#include "map/MapStringIds.h"
#include "pane/DevicePaneLinks.h"
#include "map/ui/CCoverWnd.h"
#include "map/ui/CMapViewControl.h"
#include "map/ui/MapSessionKind.h"
#include "map/ui/MapSurvey.h"
#include "map/ui/PlanImage.h"
#include "map/ui/SurveyTexts.h"

#include "support/StringTable.h"
#include "ui/ShellPrompts.h"

#include "ui/forms/FormLoader.h"
#include "ui/frames/CSpectrumControlBar.h"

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
        DevicePaneLinks::Installed().addDeviceToMap = [this](const QString& name, std::uint64_t uniqueId, int value,
                                                             DeviceKind kind) { AddDevice(name, uniqueId, value, kind); };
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
    UpdateDeviceHint();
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

void CMapView::AddDevice(const QString& name, std::uint64_t uniqueId, int value, DeviceKind kind)
{
    if (kind != DeviceKind::Interferer) {
        // The session's map manager takes interferers only: every reading of it would fail.
        ShellPrompts::Request request;
        request.stringId = maptext::kOnlyInterferers;
        request.text = StringTable::Instance().Format(maptext::kOnlyInterferers, name);
        request.icon = ShellPrompts::Icon::Information;
        ShellPrompts::Installed().Ask(request);
        return;
    }
    m_survey->AddDevice(name, uniqueId, value);
    m_panel->ShowDevice(name);
    m_deviceChosen = true;
}

void CMapView::UpdateDeviceHint()
{
    if (!m_deviceChosen)
        m_panel->ShowNoDevice(StringTable::Instance().Text(surveytexts::NoDeviceStringId(CurrentMapSession())));
}

void CMapView::OnStateChanged(int /*oldState*/, int /*newState*/)
{
    UpdateDeviceHint();
}

void CMapView::OnRunningChanged(bool /*running*/)
{
    UpdateDeviceHint();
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


// --- CBaseView

int CMapView::QueryClose()
{
    return SurveyMayBeDropped() ? kCloseAgreed : kCloseCancelled;
}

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

#pragma once
// The map view (form 825, command 32812): a floor plan picture, or a blank plan the size of the
// window, that the user zooms and pans, with the tools of the survey laid over it (select and pan,
// zoom rectangle, scale line, readings). The plan is rendered into an off-screen picture only when
// something changed; every paint copies it. Its commands 32899-32914 are the view's own actions,
// which its panel triggers. One view at most.

#include "map/MapTools.h"
#include "map/MapViewport.h"
#include "map/ui/MapPanTarget.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "texts/DeviceRow.h"
#include "ui/frames/CBaseView.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

class CCoverWnd;
class CMapViewControl;
class MapSurvey;
class PlanImage;
class QAction;

class CMapView : public CBaseView, public SensorStateCallback, public MapToolHost, public MapPanTarget {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 825;
    static constexpr int kBlankPlanDelayMs = 100;   // timer 101
    static constexpr int kAutoScrollMs = 250;       // timer 102
    static constexpr QRgb kBorderColor = 0x7F7F7F;
    static constexpr QRgb kGridColor = 0xC6C6C6;

    // The view's commands.
    static constexpr int kBlankPlan = 32899;
    static constexpr int kLoadPlan = 32900;
    static constexpr int kSelectTool = 32901;  // 32901-32904: the tools in panel order
    static constexpr int kZoomTool = 32902;
    static constexpr int kScaleTool = 32903;
    static constexpr int kReadingTool = 32904;
    static constexpr int kDeleteSpot = 32911;
    static constexpr int kPlanMenu = 32913;
    static constexpr int kSaveMap = 32914;

    explicit CMapView(QWidget* parent = nullptr);
    ~CMapView() override;

    // The view while it lives; null otherwise.
    static CMapView* GetInstance();

    // --- Operations of the panel, the device pane and the survey
    // The device to locate (the device pane, while the map view is active). Only an interferer
    // can be located: another kind is refused with a message and the earlier device stays.
    void AddDevice(const QString& name, std::uint64_t uniqueId, int value, DeviceKind kind = DeviceKind::Interferer);
    void SetZoom(float zoom);
    void ZoomStep(bool in);
    void SetGridVisible(bool visible);
    void SetGridSpacing(float spacing);
    // Marks the off-screen picture outdated, redraws the pan view (its overview too when `full`)
    // and repaints.
    void Redraw(bool full);
    // The command's action (32899-32914); null for another id.
    QAction* Command(int command) const;

    // The plan from a file; a refused or unreadable file shows 829 with its name and the reason
    // and keeps the plan. True when loaded.
    bool LoadPlan(const QString& path);
    // A blank plan the size of the client (command 32899).
    void ResetToBlankPlan();
    // Replaces the reader of plan files (tests count decodes).
    void SetPlanImage(std::unique_ptr<PlanImage> reader);

    // The survey over the plan; the view owns it. Null gives the one without layers.
    void SetSurvey(std::unique_ptr<MapSurvey> survey);
    MapSurvey& Survey() const { return *m_survey; }
    // The scale the survey set (plan units per image pixel, feet or metres) with the grid spacing
    // it proposes; the panel shows the units and the reading tool is enabled.
    void SetScale(float unitsPerPixel, bool feet, float gridSpacing);
    void ClearScale();
    void ShowModelName(const QString& name);
    // The tool of the command (32901-32904), as the tool strip or a menu chooses it.
    void ChooseTool(int command);

    // --- What the view shows, for the panel, the survey and tests
    MapToolMode ToolMode() const { return m_tools.Mode(); }
    MapViewport Viewport() const;
    float Zoom() const { return m_zoom; }
    float FitZoom() const;
    QSize ImageSize() const { return m_imageSize; }
    bool HasPicture() const { return !m_picture.isNull(); }
    bool ScaleSet() const { return m_scaleSet; }
    // The scale is set and the survey can take readings.
    bool ReadingToolEnabled() const;
    bool Feet() const { return m_feet; }
    bool GridShown() const { return m_gridShown; }
    float GridSpacing() const { return m_gridSpacing; }
    CMapViewControl* Panel() const { return m_panel.get(); }
    CCoverWnd* Overlay() const { return m_overlay; }
    // The map as displayed (the off-screen picture, rendered first when outdated).
    QImage MapPicture();
    // Renders of the off-screen picture so far.
    int Renders() const { return m_renders; }

    // --- MapPanTarget
    PlanRect DisplayedRect() const override { return m_displayed; }
    QSize ClientSize() const override { return size(); }
    void Render(QPainter& painter, RenderMode mode, const PlanRect& thumbnail) override;
    void PanBy(int dx, int dy, float scale) override;

    // --- CBaseView
    // With readings on the plan: asks whether to save the map first (Save Map), drop the survey
    // or cancel.
    int QueryClose() override;
    bool ShowControlPanel() override;
    int HelpTopic() const override;
    void OnViewActivated() override;
    void OnViewDeactivated() override;
    void OnThemeChanged() override;

    // --- SensorStateCallback: the device read-out follows the kind of session.
    void OnStateChanged(int oldState, int newState) override;
    void OnRunningChanged(bool running) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // --- MapToolHost (CMapViewInput.cpp)
    int SpotAt(QPoint client) const override;
    void SetCapture(bool captured) override;
    void PanMouse(QPoint delta) override;
    void SelectSpot(int spot) override;
    void MoveSelectedSpot(QPoint client) override;
    void StartZoomRectangle(QPoint client) override;
    void SetZoomRectangleEnd(QPoint client) override;
    void FinishZoomRectangle(QPoint release) override;
    void StartScaleLine(QPoint client) override;
    void FollowArrow(QPoint client) override;
    void DrawScaleLine(QPoint client) override;
    void FinishScaleLine(QPoint client) override;
    void TakeReading(QPoint client) override;
    void ClearOverlay() override;

    // --- Commands and files (CMapViewCommands.cpp)
    void CreateCommands();
    void UpdateCommands();
    void OnCommand(int command);
    void AskAndLoadPlan();
    // True when the map was saved.
    bool SaveMap();
    // Before the survey's readings are dropped (closing, another plan): true when they may go,
    // saved first when the user asks so.
    bool SurveyMayBeDropped();
    void ShowPlanNotLoaded(const QString& path, const QString& reason);

    // --- The plan
    void ClearMap();
    void SetPicture(const QImage& picture);
    void ShowPlanAtZoomOne();
    void OnBlankPlanTimer();
    void SetDisplayed(const PlanRect& displayed);
    void ZoomToRectangle(const PlanRect& rect);
    // `cursor`: the mouse over the view, whose image point stays under it; else the client centre.
    void SetZoomAt(float zoom, std::optional<QPoint> cursor);
    void UpdateZoomControls();
    // While no device is chosen, the panel tells how one is chosen in this session, or why none
    // can be.
    void UpdateDeviceHint();

    // --- The pointer and the overlay (CMapViewInput.cpp)
    bool InsidePlan(QPoint client) const;
    bool CursorOverView(QPoint* at = nullptr) const;
    void ShowCursorPosition(QPoint client);
    void UpdateCursor(QPoint client);
    void UpdateOverlay();
    void OnAutoScroll();

    // --- Painting (CMapViewPaint.cpp)
    void PaintPlan(QPainter& painter, const QRect& target) const;
    void RenderOffscreen();

    MapTools m_tools{*this};
    std::unique_ptr<CMapViewControl> m_panel;
    std::unique_ptr<PlanImage> m_reader;
    std::unique_ptr<MapSurvey> m_survey;
    QMap<int, QAction*> m_commands;
    QImage m_picture;  // null for a blank plan
    QSize m_imageSize;
    float m_zoom = 1.0f;
    PlanRect m_displayed;
    QPixmap m_offscreen;
    bool m_outdated = true;
    int m_renders = 0;
    bool m_scaleSet = false;
    float m_unitsPerPixel = 0.0f;
    bool m_feet = true;  // the first scale dialog offers feet
    bool m_deviceChosen = false;
    bool m_gridShown = false;
    float m_gridSpacing = 0.0f;
    QPointF m_scaleStart;  // image pixels
    QPoint m_lastMouse;
    mapgeometry::WheelAccumulator m_wheel;
    CCoverWnd* m_overlay = nullptr;
    QHash<int, QCursor> m_cursors;
    QTimer m_blankPlanTimer;
    QTimer m_autoScrollTimer;
    QPoint m_autoScrollPoint;
    BSensorStateMachine::Registration m_registration;
};

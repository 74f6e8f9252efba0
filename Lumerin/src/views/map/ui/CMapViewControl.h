#pragma once
// The map view's control panel (form 826), shown in the control bar while the map view is active:
// the pan view, the plan and tool strips, the zoom buttons and field, the device kind list, the
// device, model, unit and cursor read-outs and the grid controls. Its strips trigger the view's
// commands; the zoom and grid controls call the view directly.

#include <QTimer>
#include <QWidget>

class CMapView;
class CPanView;
class CToolCtrl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CMapViewControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 826;
    static constexpr int kPanView = 1236;
    static constexpr int kPlanStrip = 2063;
    static constexpr int kToolStrip = 2062;
    static constexpr int kZoomOutStrip = 2056;
    static constexpr int kZoomInStrip = 2057;
    static constexpr int kZoomCombo = 1201;
    static constexpr int kDeviceKinds = 2065;
    static constexpr int kDeviceName = 1203;
    static constexpr int kModelName = 2064;
    static constexpr int kCursorX = 1199;
    static constexpr int kCursorY = 1200;
    static constexpr int kUnitText = 2061;
    static constexpr int kSpacingLabel = 2059;
    static constexpr int kGridCheck = 2058;
    static constexpr int kGridSpacing = 1202;
    static constexpr int kZoomTextDelayMs = 200;  // timer 101
    // The device kind entry a shown device selects, the first of the kinds that can be located.
    static constexpr int kShownDeviceKind = 3;
    static constexpr int kFirstLocatableKind = 3;

    explicit CMapViewControl(CMapView& view, QWidget* parent = nullptr);

    // --- Operations of the map view
    // Checks the tool strip's button of the command (32901-32904).
    void ShowTool(int command);
    // The presets above the fit zoom and the fit entry; the typed text stays.
    void ListZoomPresets(float fitZoom);
    void ShowZoom(float zoom);
    void EnableZoom(bool in, bool out);
    void ClearScaleFields();
    // True when the grid box is checked (the grid shows).
    bool ShowGridSpacing(float spacing);
    void ShowUnits(bool feet);
    // The reading tool's button (the view's command 32904 decides).
    void EnableReadingTool(bool enabled);
    // Negative values show nothing.
    void ShowCursorPosition(float x, float y);
    void ShowModelName(const QString& name);
    void ShowDevice(const QString& name);
    // No device chosen: the read-out shows the hint instead of a name.
    void ShowNoDevice(const QString& hint);
    void RedrawPanView(bool full);
    void ApplyTheme();

    CPanView* PanView() const { return m_panView; }
    CToolCtrl* Strip(int id) const;
    QComboBox* ZoomCombo() const { return m_zoom; }
    QLineEdit* GridSpacingEdit() const { return m_spacing; }
    QCheckBox* GridCheck() const { return m_grid; }
    QComboBox* DeviceKinds() const { return m_kinds; }
    QString Text(int id) const;

private:
    void SetUpStrips();
    void ConnectControls();
    void ApplyZoomText();
    void ApplyGridSpacing();

    CMapView& m_view;
    QWidget* m_form = nullptr;
    CPanView* m_panView = nullptr;
    QComboBox* m_zoom = nullptr;
    QComboBox* m_kinds = nullptr;
    QCheckBox* m_grid = nullptr;
    QLineEdit* m_spacing = nullptr;
    QTimer m_zoomTextTimer;
};

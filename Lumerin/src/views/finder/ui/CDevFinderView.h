#pragma once
// The device finder view (form 106): follows one device's transmitters on a device-finder
// stream and shows the selected one's current and peak level, the level meter, the history of
// the last ten minutes, the time since the last reading and a log of readings the user records
// with notes. One view at most; the devices view and the device pane start it with FindDevice.

#include "finder/FinderLayout.h"
#include "finder/FinderState.h"
#include "finder/ui/CDevFinderViewControl.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "ui/frames/CBaseView.h"

#include <Kestor/KestorTypes.h>

#include <QPointer>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CDblBufferList;
class CLabel;
class CLevelMeter_LumerDirFinder;
class CRotatedLabel;
class DeviceFinderBuffer;
class MyDeviceFinderCallback;
class NetworkDevice;
class QComboBox;
class QPushButton;
class QScrollArea;
class QTreeWidgetItem;

namespace chart {
class ChartWidget;
}

class CDevFinderView : public CBaseView, public SensorStateCallback, public FinderPanelActions {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 106;
    static constexpr int kHelpTopic = 17;
    static constexpr int kStatusTimerMs = 900;
    static constexpr std::int64_t kNoDevice = -1;
    static constexpr int kNoteLength = 256;

    // Control ids of the form.
    static constexpr int kDeviceName = 1082;
    static constexpr int kChooser = 1083;
    static constexpr int kLog = 1084;
    static constexpr int kClearLog = 1085;
    static constexpr int kRecordReading = 1086;
    static constexpr int kPeakToCurrent = 1088;
    static constexpr int kPeakLevel = 1091;
    static constexpr int kCurrentLevel = 1092;
    static constexpr int kMeterFrame = 1093;
    static constexpr int kClearHistory = 1097;
    static constexpr int kChartTitle = 1101;
    static constexpr int kSinceLast = 1102;
    static constexpr int kLastReadingTime = 1103;
    static constexpr int kLogCaption = 1104;
    static constexpr int kMeter = 1105;
    static constexpr int kYCaption = 1118;
    static constexpr int kXCaption = 1220;
    static constexpr int kChart = 1041;

    // Log columns.
    static constexpr int kTimeColumn = 0;
    static constexpr int kNoteColumn = 1;
    static constexpr int kLevelColumn = 2;

    explicit CDevFinderView(QWidget* parent = nullptr);
    ~CDevFinderView() override;

    // The first view made while it lives; null otherwise.
    static CDevFinderView* GetInstance();

    // Starts following the device (its Geiger id) with `transmitterIndex` selected; ignored
    // during play-back, while idle or without a session.
    void FindDevice(QObject* requester, const QString& name, kestor::DeviceType kind, const NetworkDevice* device,
                    int transmitterIndex);
    QObject* GetRequester() const { return m_requester; }
    std::int64_t GetDeviceId() const { return m_deviceId; }
    int GetTransmitterIndex() const { return m_state.SelectedIndex(); }
    void SetDeviceName(const QString& name);

    // --- FinderPanelActions
    void StopFinding(bool keepControls) override;
    void RestartReadings() override;
    void ResetAll() override;

    // --- CBaseView
    void StopView() override;
    bool ShowControlPanel() override;
    void OnViewActivated() override;
    int HelpTopic() const override { return kHelpTopic; }
    void OnThemeChanged() override;
    void OnWhitePlotChanged() override;
    void OnDateFormatChanged() override;

    // --- SensorStateCallback
    void OnRunningChanged(bool running) override;

    // What the view shows, for its owner's tests.
    const FinderState& State() const { return m_state; }
    CDevFinderViewControl* Panel() const { return m_panel.get(); }
    CLevelMeter_LumerDirFinder* Meter() const { return m_meter; }
    chart::ChartWidget* Chart() const { return m_chart; }
    CDblBufferList* Log() const { return m_log; }
    QScrollArea* ScrollArea() const { return m_scroll; }
    QWidget* Form() const { return m_form; }
    bool IsFinding() const { return m_buffer != nullptr; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- Set-up (CDevFinderView.cpp)
    template <typename T>
    T* Take(int id);
    void FindControls();
    void CreateMeter();
    void ConnectControls();
    void ApplyBackground();
    QColor BackgroundColour() const;
    void EnableControls(bool enable);
    // Another device than the last search's: no records, levels, chart or log of the last one.
    void StartNewTarget();
    void ClearLevels();
    // The selected transmitter has been read (in this search or the last).
    bool HasReading() const;

    // --- Readings
    void OnNewReadings();
    void OnStreamEnded();
    void SyncChooser(bool rebuilt);
    void OnChooserChanged(int entry);
    void ShowCurrent(const DeviceTxValue& value);
    void ShowPeak(const DeviceTxValue& value);
    void OnPeakToCurrent();
    void UpdateStatusLabels();
    void RedrawChart();
    void OnClearHistory();
    void ExportHistory();
    void Layout();

    // --- The log (CDevFinderViewLog.cpp)
    void RecordReading();
    void ClearLog();
    void EditNote(QTreeWidgetItem* row, bool newRow);
    void OnNoteFinished(std::uintptr_t parameter, const QString& text, bool accepted);
    void OnLogClicked(QTreeWidgetItem* row);
    void OnLogDoubleClicked(const QPoint& position);
    void DeleteSelectedRow();
    void ExportLog();

    FinderState m_state;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_form = nullptr;
    CLevelMeter_LumerDirFinder* m_meter = nullptr;
    CRotatedLabel* m_yCaption = nullptr;
    CDblBufferList* m_log = nullptr;
    chart::ChartWidget* m_chart = nullptr;
    QComboBox* m_chooser = nullptr;
    CLabel* m_deviceName = nullptr;
    CLabel* m_currentLevel = nullptr;
    CLabel* m_peakLevel = nullptr;
    CLabel* m_sinceLast = nullptr;
    CLabel* m_lastReadingTime = nullptr;
    QSize m_initialSize;
    QSize m_lastSize;
    struct InitialPlace {
        const finderlayout::ControlRule* rule = nullptr;
        QRect rect;
    };
    std::vector<std::pair<QPointer<QWidget>, InitialPlace>> m_initialPlaces;
    int m_lastClickedRow = 0;  // row index + 1; 0 none
    DeviceFinderBuffer* m_buffer = nullptr;
    std::unique_ptr<MyDeviceFinderCallback> m_callback;
    QTimer m_statusTimer;
    QPointer<QObject> m_requester;
    std::int64_t m_deviceId = kNoDevice;
    std::int64_t m_lastTarget = kNoDevice;  // the device of the last search, kept after a stop
    std::unique_ptr<CDevFinderViewControl> m_panel;
    BSensorStateMachine::Registration m_registration;
};

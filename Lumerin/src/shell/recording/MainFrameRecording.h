#pragma once
// Recording and play-back attached to the program's main window: the tool bar's slider,
// labels and buttons as the controls' bar, the commands registered with the window, the
// window's hooks (pulse, stopped recording, dropped files, date format) and the controls'
// registration with the state machine. Owned by the window's session start.
#include "recording/ProgramRecordingDialogs.h"
#include "recording/RecordingBar.h"
#include "recording/RecordingControls.h"
#include "session/BarButtons.h"
#include "session/BSensorStateMachine.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CMainFrame;
class SensorControl;

// The bar of the main window.
class MainFrameRecordingBar : public QObject, public RecordingBar {
public:
    // updateStatus: the status bar's session panes (keep flag).
    MainFrameRecordingBar(CMainFrame& frame, std::function<void(bool keep)> updateStatus);
    ~MainFrameRecordingBar() override;

    // The slider's moves go to the controls from now on.
    void Connect(RecordingControls& controls);

    void SetButtonVisible(std::uint32_t command, bool visible) override;
    void SetSliderEnabled(bool enabled) override;
    void SetSliderRange(int minimum, int maximum) override;
    void SetSliderPage(int page) override;
    void MoveThumb(int position) override;
    void PlaceThumb(int position) override;
    int Thumb() const override;
    void SetFollowing(bool following) override;
    bool IsFollowing() const override;
    bool IsSliderHeld() const override;
    void SetPositionLabel(const QString& caption, bool visible) override;
    void SetPositionTip(const QString& tip) override;
    void SetSizeLabel(const QString& caption, bool visible) override;
    void SetTitleSuffix(const QString& suffix) override;
    void UpdateStatus(bool keep) override;
    void UpdateDeviceFinderWindow() override;

protected:
    // Tracks the navigation keys held on the slider.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CMainFrame> m_frame;
    std::function<void(bool)> m_updateStatus;
    std::unique_ptr<CControlDevFinder> m_devFinder;
    std::unique_ptr<CControlSnapshotBuffer> m_snapshot;
    QSet<int> m_keysHeld;
    // The bar's own buttons of the commands it shows and hides, made at the first change.
    std::map<std::uint32_t, QPointer<QAction>> m_buttons;
};

class MainFrameRecording : public QObject {
public:
    struct Hooks {
        std::function<void(bool keep)> updateStatus;   // the session panes
        std::function<void()> connectAfterFailure;     // the set-up dialog's connect loop
    };

    MainFrameRecording(CMainFrame& frame, BSensorStateMachine& machine, SensorControl& sensor, Hooks hooks);
    ~MainFrameRecording() override;

    RecordingControls& Controls() { return *m_controls; }

private:
    ProgramRecordingDialogs m_dialogs;
    MainFrameRecordingBar m_bar;
    std::unique_ptr<RecordingControls> m_controls;
    BSensorStateMachine::Registration m_registration;
};

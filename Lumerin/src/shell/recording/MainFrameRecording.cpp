/*
 * Joins the recording controls to the main window in both directions. User moves of the slider,
 * registered commands and the window's hooks lead into RecordingControls, which drives the tool
 * bar, labels, title and status through MainFrameRecordingBar. The bar holds the window weakly and
 * looks up the slider or label on each call, so its setters do nothing once the window or the
 * widget is gone. The MainFrameRecording constructor sets the order: controls are built on the
 * bar, then connected to it, registered with the state machine, and at last made reachable from
 * the window.
 */
#include "recording/MainFrameRecording.h"

#include "frame/CMainFrame.h"
#include "ui/mainwindow/CTransSliderCtrl.h"
#include "ui/mainwindow/CXTPControlStaticCustom.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>

#include <array>

namespace {

constexpr std::uint32_t kDeviceFinderCommand = 32811;
constexpr std::uint32_t kSnapshotBufferCommand = 32876;
constexpr std::array kNavigationKeys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                     Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};

}  // namespace

MainFrameRecordingBar::MainFrameRecordingBar(CMainFrame& frame, std::function<void(bool keep)> updateStatus)
    : m_frame(&frame), m_updateStatus(std::move(updateStatus))
{
    // The callback may outlive the window, so it holds a weak pointer and answers true once the
    // window is gone.
    const QPointer<CMainFrame> window(&frame);
    m_devFinder = std::make_unique<CControlDevFinder>(
        frame.Action(kDeviceFinderCommand),
        [window] { return window == nullptr || window->IsViewAvailable(kDeviceFinderCommand); });
    // Without a tool bar m_snapshot stays null, which UpdateDeviceFinderWindow checks for.
    if (QToolBar* bar = frame.ToolBar())
        m_snapshot = std::make_unique<CControlSnapshotBuffer>(*bar, frame.Action(kSnapshotBufferCommand));
    // Feeds m_keysHeld through eventFilter, because a key held on the slider doesn't set
    // isSliderDown.
    if (CTransSliderCtrl* slider = frame.PositionSlider())
        slider->installEventFilter(this);
}

MainFrameRecordingBar::~MainFrameRecordingBar() = default;

// Call this once: the connections are lambdas, which Qt can't recognise as duplicates, so a second
// call would report each move twice. They end with the controls, which are their context object.
void MainFrameRecordingBar::Connect(RecordingControls& controls)
{
    CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr;
    if (slider == nullptr)
        return;
    // The program's own moves are made without signals: every signal here is the user's.
    QObject::connect(slider, &QSlider::sliderMoved, &controls,
                     [&controls](int position) { controls.OnSliderTracking(position); });
    // This signal comes before the value changes, so the new place is read from sliderPosition,
    // not value. SliderMove is left out because a drag raises it as well, and sliderMoved has
    // reported that move already.
    QObject::connect(slider, &QSlider::actionTriggered, &controls, [&controls, slider](int action) {
        if (action != QAbstractSlider::SliderMove)
            controls.OnSliderTracking(slider->sliderPosition());
    });
    QObject::connect(slider, &QSlider::sliderReleased, &controls,
                     [&controls, slider] { controls.OnSliderReleased(slider->value()); });
    // Keys and page clicks end their move at once.
    QObject::connect(slider, &QSlider::valueChanged, &controls, [&controls, slider](int value) {
        // While the thumb is dragged the value can change many times; sliderReleased reports the
        // end of that move.
        if (!slider->isSliderDown())
            controls.OnSliderReleased(value);
    });
}

bool MainFrameRecordingBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored so that a held key counts as one press: holding Page Down inserts
        // it once, and the final release removes it.
        if (!key->isAutoRepeat() && std::find(kNavigationKeys.begin(), kNavigationKeys.end(), key->key()) !=
                                        kNavigationKeys.end()) {
            if (event->type() == QEvent::KeyPress)
                m_keysHeld.insert(key->key());
            else
                m_keysHeld.remove(key->key());
        }
    } else if (event->type() == QEvent::FocusOut) {
        // After the focus leaves, the release goes to another widget; without this the key would
        // count as held until pressed and released here again.
        m_keysHeld.clear();
    }
    // The events are only observed: the slider still gets them and moves.
    return QObject::eventFilter(watched, event);
}

void MainFrameRecordingBar::SetButtonVisible(std::uint32_t command, bool visible)
{
    // Only the bar's button: the menus keep the command, greyed while it does not apply.
    auto found = m_buttons.find(command);
    if (found == m_buttons.end()) {
        QToolBar* bar = m_frame != nullptr ? m_frame->ToolBar() : nullptr;
        QAction* button = bar != nullptr ? TakeOwnBarButton(*bar, m_frame->Action(command)) : nullptr;
        // The result is stored even when null, so a command without a button is not looked up
        // again on later calls.
        found = m_buttons.emplace(command, button).first;
    }
    if (found->second)
        found->second->setVisible(visible);
}

void MainFrameRecordingBar::SetSliderEnabled(bool enabled)
{
    if (CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr)
        slider->setEnabled(enabled);
}

void MainFrameRecordingBar::SetSliderRange(int minimum, int maximum)
{
    if (CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr) {
        // A narrower range pulls the value in: with the thumb at 80, a range of 0 to 50 moves it
        // to 50. Unblocked, valueChanged would reach the controls as a move by the user.
        const QSignalBlocker blocker(slider);
        slider->setRange(minimum, maximum);
    }
}

void MainFrameRecordingBar::SetSliderPage(int page)
{
    if (CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr)
        slider->setPageStep(page);
}

void MainFrameRecordingBar::MoveThumb(int position)
{
    if (CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr)
        slider->SetPosition(position);
}

// QSlider limits the value to its range, so a new range must be set first: 80 placed in 0 to 50
// ends at 50.
void MainFrameRecordingBar::PlaceThumb(int position)
{
    if (CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr) {
        const QSignalBlocker blocker(slider);
        slider->setValue(position);
    }
}

// Without a slider this gives 0, which a caller can't tell from a thumb at position 0.
int MainFrameRecordingBar::Thumb() const
{
    const CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr;
    return slider != nullptr ? slider->value() : 0;
}

void MainFrameRecordingBar::SetFollowing(bool following)
{
    if (CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr)
        slider->SetFollowing(following);
}

bool MainFrameRecordingBar::IsFollowing() const
{
    const CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr;
    // With no slider there is nothing to hold the view back, so the answer is true.
    return slider == nullptr || slider->IsFollowing();
}

// Held means by mouse or by a navigation key; either is enough.
bool MainFrameRecordingBar::IsSliderHeld() const
{
    const CTransSliderCtrl* slider = m_frame != nullptr ? m_frame->PositionSlider() : nullptr;
    return slider != nullptr && (slider->isSliderDown() || !m_keysHeld.isEmpty());
}

void MainFrameRecordingBar::SetPositionLabel(const QString& caption, bool visible)
{
    if (m_frame == nullptr || m_frame->PositionLabel() == nullptr)
        return;
    // An empty caption keeps the text shown before, so a caller can change the visibility alone.
    if (!caption.isEmpty())
        m_frame->PositionLabel()->SetCaption(caption);
    // A widget in a QToolBar is shown and hidden through its action, not by its own setVisible.
    m_frame->PositionLabelAction()->setVisible(visible);
}

void MainFrameRecordingBar::SetPositionTip(const QString& tip)
{
    if (m_frame != nullptr && m_frame->PositionLabel() != nullptr)
        m_frame->PositionLabel()->setToolTip(tip);
}

void MainFrameRecordingBar::SetSizeLabel(const QString& caption, bool visible)
{
    if (m_frame == nullptr || m_frame->SizeLabel() == nullptr)
        return;
    if (!caption.isEmpty())
        m_frame->SizeLabel()->SetCaption(caption);
    m_frame->SizeLabelAction()->setVisible(visible);
}

void MainFrameRecordingBar::SetTitleSuffix(const QString& suffix)
{
    // Starts from the plain title each time, so suffixes don't pile up and an empty one restores
    // the title.
    if (m_frame != nullptr)
        m_frame->setWindowTitle(m_frame->PlainTitle() + suffix);
}

void MainFrameRecordingBar::UpdateStatus(bool keep)
{
    if (m_updateStatus)
        m_updateStatus(keep);
    if (m_frame != nullptr)
        m_frame->UpdateCommandUi();
}

void MainFrameRecordingBar::UpdateDeviceFinderWindow()
{
    if (m_frame != nullptr)
        m_frame->UpdateDeviceFinderWindow();
    // Needs no null check, unlike m_snapshot: the constructor makes it in every case.
    m_devFinder->OnLayout();
    if (m_snapshot)
        m_snapshot->OnLayout();
}

// --- The attachment

MainFrameRecording::MainFrameRecording(CMainFrame& frame, BSensorStateMachine& machine, SensorControl& sensor,
                                       Hooks hooks)
    : m_dialogs(&frame), m_bar(frame, std::move(hooks.updateStatus))
{
    const QPointer<CMainFrame> window(&frame);
    RecordingControls::Hooks controlHooks;
    controlHooks.stopRecording = [window] {
        if (window)
            window->OnRecordStopCriteriaMet();
    };
    // Still intact here: the initialiser list moved only updateStatus out of hooks.
    controlHooks.connectAfterFailure = std::move(hooks.connectAfterFailure);
    // The controls are handed m_bar and m_dialogs, which are declared before m_controls and so are
    // destroyed after it. Keep that member order.
    m_controls = std::make_unique<RecordingControls>(sensor, m_bar, m_dialogs, std::move(controlHooks));
    m_bar.Connect(*m_controls);
    // Declared last in the class, so it is destroyed before the controls it was given.
    m_registration = BSensorStateMachine::Registration(machine, m_controls.get());

    RecordingControls* controls = m_controls.get();
    const QPointer<RecordingControls> alive(controls);
    // The registered callbacks copy the weak pointer and the id, since they stay with the window
    // after this constructor returns. Once the controls are gone, a command does nothing and
    // reports itself disabled.
    auto each = [&](std::uint32_t command) {
        frame.RegisterCommand(
            command, [alive, command] { if (alive) alive->OnCommand(command); },
            [alive, command] { return alive != nullptr && alive->IsEnabled(command); });
    };
    // Both ends of the range are included; ids in it that the controls don't handle are left
    // unregistered.
    for (std::uint32_t command = RecordingControls::kFirstCommand; command <= RecordingControls::kLastCommand; ++command) {
        if (RecordingControls::HandlesCommand(command))
            each(command);
    }
    each(RecordingControls::kPropertiesCommand);

    CMainFrame::RecordingHooks frameHooks;
    frameHooks.playbackPosition = [alive](const CaptureInfo& info) { if (alive) alive->OnPlaybackPulse(info); };
    frameHooks.recordingInformation = [alive](const CaptureInfo& info, const QString& file) {
        if (alive)
            alive->OnRecordingEnded(info, file);
    };
    frameHooks.startPlayback = [alive](const QString& path) { if (alive) alive->StartPlayback(path); };
    frameHooks.dateFormatChanged = [alive] { if (alive) alive->OnDateFormatChanged(); };
    frame.SetRecordingHooks(std::move(frameHooks));
    m_controls->ShowInitialControls();
}

// The window's hooks hold the controls weakly: they do nothing once the controls are gone.
MainFrameRecording::~MainFrameRecording() = default;

#include "session/MainFrameSessionStart.h"

#include "frame/CMainFrame.h"
#include "recording/MainFrameRecording.h"
#include "session/SessionEventDispatcher.h"
#include "settings/SettingsFrame.h"
#include "settings/ShowSettingsDialog.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QPointer>

namespace {
constexpr std::uint32_t kSensorSetupCommand = 32867;
constexpr std::uint32_t kReconnectCommand = 32826;
constexpr std::uint32_t kSettingsCommand = 32779;
}

MainFrameSessionStart* MainFrameSessionStart::Attach(CMainFrame& frame, BSensorStateMachine& machine, bool debug,
                                                     bool skipDialog, SessionStartController::Hooks hooks)
{
    auto* attached = new MainFrameSessionStart(frame, machine, debug, std::move(hooks));
    attached->m_controller->UpdateStatus(false);
    attached->m_controller->ScheduleStartupConnect(skipDialog);
    return attached;
}

MainFrameSessionStart::MainFrameSessionStart(CMainFrame& frame, BSensorStateMachine& machine, bool debug,
                                             SessionStartController::Hooks hooks)
    : QObject(&frame), m_sensor(machine), m_settingsFrame(std::make_unique<MainFrameSettings>(frame))
{
    auto* bar = qobject_cast<CXTPColoredStatusBar*>(frame.statusBar());
    if (bar == nullptr) {
        bar = new CXTPColoredStatusBar(&frame);
        frame.setStatusBar(bar);
    }
    // The message bar and the view's panel follow the running state in the window itself (it
    // listens to the machine too): no hooks for them here, or each would be shown twice. The
    // pulse and the record stop are the window's (they read the capture information).
    const QPointer<CMainFrame> window(&frame);
    hooks.playbackPulse = [window] {
        if (window)
            window->OnPlaybackPulse();
    };
    hooks.recordStopCriteriaMet = [window] {
        if (window)
            window->OnRecordStopCriteriaMet();
    };
    hooks.statusUpdated = [window] {
        if (window) {
            window->UpdateDeviceFinderWindow();
            window->UpdateCommandUi();
        }
    };
    hooks.recordWriteFailed = [window](int error) {
        if (window)
            window->OnRecordWriteFailed(error);
    };
    m_controller = std::make_unique<SessionStartController>(frame, *bar, m_sensor, debug, std::move(hooks));
    m_registration = BSensorStateMachine::Registration(machine, m_controller.get());
    SessionEventDispatcher* dispatcher = SessionEventDispatcher::Current();
    if (dispatcher == nullptr) {
        m_dispatcher = new SessionEventDispatcher(this);
        dispatcher = m_dispatcher;
    }
    dispatcher->SetMainWindow(&frame, m_controller.get());
    MainFrameRecording::Hooks recordingHooks;
    SessionStartController* controller = m_controller.get();
    recordingHooks.updateStatus = [controller](bool keep) { controller->UpdateStatus(keep); };
    recordingHooks.connectAfterFailure = [controller] { controller->Starter().Connect(false); };
    m_recording = std::make_unique<MainFrameRecording>(frame, machine, m_sensor, std::move(recordingHooks));
    // The window keeps the handlers; this object may go first while the window closes.
    const QPointer<MainFrameSessionStart> self(this);
    // The window's own error and restart handlers connect through the same loop.
    frame.SetConnectLoop([self](bool skip) {
        if (self) {
            self->m_controller->Starter().Connect(skip);
        }
    });
    frame.RegisterCommand(kSensorSetupCommand, [self] {
        if (self) {
            self->m_controller->Starter().OnSensorSetup();
        }
    });
    frame.RegisterCommand(kReconnectCommand, [self] {
        if (self) {
            self->m_controller->Starter().OnReconnect();
        }
    });
    // The restart a page asks for follows in OnSettings, after the dialog has closed.
    m_controller->SetSettingsDialog([this, &frame] { ShowSettingsDialog(m_sensor, *m_settingsFrame, &frame); });
    frame.RegisterCommand(kSettingsCommand, [self] {
        if (self) {
            self->m_controller->Starter().OnSettings();
        }
    });
}

MainFrameSessionStart::~MainFrameSessionStart()
{
    m_recording.reset();
    if (m_dispatcher == nullptr) {
        if (SessionEventDispatcher* dispatcher = SessionEventDispatcher::Current()) {
            dispatcher->SetMainWindow(nullptr, nullptr);
        }
    }
}

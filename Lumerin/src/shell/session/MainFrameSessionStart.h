#pragma once
// Session start attached to the program's main window: the controller over the program's
// state machine, its listener registration, the session messages' dispatcher, the set-up
// (32867), reconnect (32826) and settings (32779) commands and the start-up connect. Owned by
// the window.
#include "session/BSensorStateMachine.h"
#include "session/SensorControl.h"
#include "session/SessionStartController.h"

#include <QObject>

#include <memory>

class CMainFrame;
class MainFrameRecording;
class SessionEventDispatcher;
class SettingsFrame;

class MainFrameSessionStart : public QObject {
public:
    // skipDialog: the start-up connect uses the stored choice without the set-up dialog.
    static MainFrameSessionStart* Attach(CMainFrame& frame, BSensorStateMachine& machine, bool debug, bool skipDialog,
                                         SessionStartController::Hooks hooks);
    ~MainFrameSessionStart() override;

    SessionStartController& Controller() { return *m_controller; }
    MainFrameRecording& Recording() { return *m_recording; }

private:
    MainFrameSessionStart(CMainFrame& frame, BSensorStateMachine& machine, bool debug,
                          SessionStartController::Hooks hooks);

    StateMachineSensorControl m_sensor;
    std::unique_ptr<SettingsFrame> m_settingsFrame;
    SessionEventDispatcher* m_dispatcher = nullptr;  // made here when the program has none
    std::unique_ptr<SessionStartController> m_controller;
    std::unique_ptr<MainFrameRecording> m_recording;
    BSensorStateMachine::Registration m_registration;
};

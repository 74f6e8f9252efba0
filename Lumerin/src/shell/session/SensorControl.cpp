/*
 * Passes the operations of the sensor port straight to the sensor state machine held by reference,
 * adding no state, checks or error handling, so result codes reach the caller unchanged. The state
 * machine must therefore outlive this object. The one decision made here is in GoLiveOnMode, which
 * works on the port rather than on the state machine, so it runs against a fake as well, and turns
 * a stored mode into the two arguments of GoLive.
 */
#include "session/SensorControl.h"

#include "session/BSensorStateMachine.h"
#include "session/SensorChoice.h"
#include "support/Trace.h"

int StateMachineSensorControl::GoLive(const QString& address, bool externalAntenna)
{
    return m_machine.GoLive(address, externalAntenna);
}

int StateMachineSensorControl::BeginPlayback(const QString& file)
{
    return m_machine.BeginPlayback(file);
}

int StateMachineSensorControl::Disconnect(bool forced)
{
    return m_machine.Disconnect(forced);
}

int StateMachineSensorControl::Restart()
{
    return m_machine.Restart();
}

int StateMachineSensorControl::GetState() const
{
    return m_machine.GetState();
}

QString StateMachineSensorControl::GetHolder() const
{
    return m_machine.GetHolder();
}

int StateMachineSensorControl::GetKeptSensorMode() const
{
    return m_machine.GetKeptSensorMode();
}

bool StateMachineSensorControl::GetKeptPromptAtStartup() const
{
    return m_machine.GetKeptPromptAtStartup();
}

QString StateMachineSensorControl::GetRecordingFile() const
{
    return m_machine.GetRecordingFile();
}

bool StateMachineSensorControl::IsSlave() const
{
    return m_machine.IsSlave();
}

int StateMachineSensorControl::GetSensorType() const
{
    return m_machine.GetSensorType();
}

// Returns 0 for success, as the connect loop reads it, or a sensor error. Play-back has to be
// branched off before this call: mode 3 would fall through to GoLive with an empty address and no
// external antenna, which is the local sensor.
int GoLiveOnMode(SensorControl& sensor, int mode, const QString& address)
{
    if (mode == SensorChoice::kRemote && address.isEmpty()) {
        BTraceLog(true, kTraceApplication).Trace("Remote sensor chosen without a valid address.\n");
        return kRemoteUnreachable;
    }
    // The address is dropped for local modes, because a non-empty one would select a remote
    // sensor. Mode 1 with an address left in the settings gives GoLive(empty, true); mode 2 gives
    // GoLive(address, false).
    return sensor.GoLive(mode == SensorChoice::kRemote ? address : QString(),
                         mode == SensorChoice::kLocalExternalAntenna);
}

int StateMachineSensorControl::StartRecording(const QString& file, int stopCriterion, int stopParameter)
{
    return m_machine.StartRecording(file, stopCriterion, stopParameter);
}

int StateMachineSensorControl::Pause(bool paused)
{
    return m_machine.Pause(paused);
}

int StateMachineSensorControl::Jump(int seconds)
{
    return m_machine.Jump(seconds);
}

int StateMachineSensorControl::InstantReplay(int seconds)
{
    return m_machine.InstantReplay(seconds);
}

int StateMachineSensorControl::SaveReplay(const QString& file)
{
    return m_machine.SaveReplay(file);
}

int StateMachineSensorControl::GetReplaySaveError() const
{
    return m_machine.GetReplaySaveError();
}

bool StateMachineSensorControl::IsPaused() const
{
    return m_machine.IsPaused();
}

bool StateMachineSensorControl::IsInstantReplay() const
{
    return m_machine.IsInstantReplay();
}

bool StateMachineSensorControl::IsPreRecordBufferRunning() const
{
    return m_machine.IsPreRecordBufferRunning();
}

/*
 * Combines the sensor setting with the state machine's role and state, asking only for an existing
 * machine and accepting null.
 */
#include "session/DeviceFinderAvailability.h"

#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"

bool IsDeviceFinderAvailable()
{
    if (BLocalSettings::GetInstance().IsRemoteSensor())
        return false;
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    return machine == nullptr || (!machine->IsSlave() && !machine->IsState(BSensorStateMachine::kPlayback));
}

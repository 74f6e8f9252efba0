#include "map/ui/MapSessionKind.h"

#include "session/BSensorStateMachine.h"
#include "session/DeviceFinderAvailability.h"

MapSession CurrentMapSession()
{
    // No state machine yet reads as live, as the device finder's availability does.
    const BSensorStateMachine* machine = BSensorStateMachine::Existing();
    if (machine != nullptr && machine->IsInstantReplay())
        return MapSession::InstantReplay;
    if (machine != nullptr &&
        !(machine->IsState(BSensorStateMachine::kLive) || machine->IsState(BSensorStateMachine::kRecording)))
        return MapSession::NotLive;
    // The device pane offers Find Device, which hands the map its device, where the finder runs.
    return IsDeviceFinderAvailable() ? MapSession::ChoosesDevices : MapSession::RemoteSensor;
}

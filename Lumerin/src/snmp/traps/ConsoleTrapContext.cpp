/*
 * Answers the traps' questions about clock, sensor and channels by asking the console's objects at
 * each call and falling back to a fixed answer when one is absent. Both constructors store lookup
 * functions, so the methods work the same with the program's objects and with given ones. Channel
 * questions go through Channel, which turns a runtime id into a channel or null.
 */
#include "traps/ConsoleTrapContext.h"

#include "bbc/BBCManager.h"
#include "session/BSensorStateMachine.h"
#include "support/StringTable.h"

#include <ctime>

// The traps name the machine's states and sensor type by their numbers.
static_assert(sensor_state::IDLE == BSensorStateMachine::kIdle && sensor_state::LIVE == BSensorStateMachine::kLive &&
              sensor_state::RECORDING == BSensorStateMachine::kRecording &&
              sensor_state::PLAYBACK == BSensorStateMachine::kPlayback);
// PassesFilters compares the machine's number with this constant, so a mismatch would silently
// switch the AP filter off or on for the wrong sensor.
static_assert(kSensorTypeWifi == BSensorStateMachine::kSensorTypeWifi);

// Storing lookups instead of pointers lets a context made before the state machine find it later.
// The string table is bound once and must outlive the context.
ConsoleTrapContext::ConsoleTrapContext()
    : m_machine([] { return BSensorStateMachine::Existing(); }),
      m_manager([] { return BBCManager::GetInstance(); }),
      m_strings(StringTable::Instance())
{
}

ConsoleTrapContext& ConsoleTrapContext::Program()
{
    static ConsoleTrapContext context;
    return context;
}

ConsoleTrapContext::ConsoleTrapContext(const BSensorStateMachine* machine, const BBCManager* manager,
                                       const StringTable& strings)
    : m_machine([machine] { return machine; }), m_manager([manager] { return manager; }), m_strings(strings)
{
}

std::int64_t ConsoleTrapContext::GetDataTime()
{
    if (const BSensorStateMachine* machine = m_machine())
        return machine->GetDataTime();
    // Whole seconds, the unit TrapUpTime expects when it multiplies by 100.
    return static_cast<std::int64_t>(std::time(nullptr));
}

int ConsoleTrapContext::GetSensorState()
{
    const BSensorStateMachine* machine = m_machine();
    return machine ? machine->GetState() : sensor_state::IDLE;
}

int ConsoleTrapContext::GetSensorType()
{
    const BSensorStateMachine* machine = m_machine();
    return machine ? machine->GetSensorType() : BSensorStateMachine::kSensorTypeUnknown;
}

// An id of 0x00010024 is looked up as 0x0024.
const BBCChannel* ConsoleTrapContext::Channel(std::uint32_t runtimeId) const
{
    const BBCManager* manager = m_manager();
    // The manager keys runtime ids by their low 16 bits.
    return manager ? manager->GetChannelByRuntimeId(static_cast<std::uint16_t>(runtimeId)) : nullptr;
}

std::optional<std::string> ConsoleTrapContext::GetChannelLeastName(std::uint32_t runtimeId)
{
    const BBCChannel* channel = Channel(runtimeId);
    // No value means an unknown channel, which stays distinct from a channel whose name is empty.
    if (!channel)
        return std::nullopt;
    return channel->GetLeastName().toStdString();
}

bool ConsoleTrapContext::IsMonitoredChannel(std::uint32_t runtimeId)
{
    const BBCChannel* channel = Channel(runtimeId);
    const BBCManager* manager = m_manager();
    // Monitoring is asked by the channel's own id, not by the runtime id.
    return channel && manager && manager->IsMonitored(channel->GetId());
}

bool ConsoleTrapContext::IsNextChannel(std::uint32_t runtimeId, std::uint32_t previousRuntimeId)
{
    const BBCChannel* channel = Channel(runtimeId);
    const BBCChannel* previous = Channel(previousRuntimeId);
    // The order of the arguments matters: the second must be the channel just before the first. An
    // unknown channel on either side gives false.
    return channel && previous && channel->IsPreviousChannel(previous->GetId());
}

std::string ConsoleTrapContext::Text(int id) { return m_strings.TextUtf8(id); }

#pragma once
// The traps' view of the console: the sensor state machine's clock, state and sensor type, the
// band and channel manager's channels by runtime id, and the string table. GUI thread only.

#include "traps/TrapContext.h"

#include <functional>

class BBCChannel;
class BBCManager;
class BSensorStateMachine;
class StringTable;

class ConsoleTrapContext : public TrapContext {
public:
    // The program's state machine (once made), band and channel manager and string table,
    // looked up at each call.
    ConsoleTrapContext();
    // One such context for the whole program, living until its exit (the trap manager keeps it).
    static ConsoleTrapContext& Program();
    // Borrowed; a null machine reads as idle on the system clock, a null manager knows no channel.
    ConsoleTrapContext(const BSensorStateMachine* machine, const BBCManager* manager, const StringTable& strings);

    std::int64_t GetDataTime() override;
    int GetSensorState() override;
    int GetSensorType() override;
    std::optional<std::string> GetChannelLeastName(std::uint32_t runtimeId) override;
    bool IsMonitoredChannel(std::uint32_t runtimeId) override;
    bool IsNextChannel(std::uint32_t runtimeId, std::uint32_t previousRuntimeId) override;
    std::string Text(int id) override;

private:
    const BBCChannel* Channel(std::uint32_t runtimeId) const;

    std::function<const BSensorStateMachine*()> m_machine;
    std::function<const BBCManager*()> m_manager;
    const StringTable& m_strings;
};

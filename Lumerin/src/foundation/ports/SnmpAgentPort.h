#pragma once
// What the main window asks of the SNMP agent when the session's running state changes. The
// console binds it to the agent; tests record the calls.

class SnmpAgentPort {
public:
    virtual ~SnmpAgentPort() = default;

    // Stops the agent and returns only after its worker has ended (the session may be closed
    // right after).
    virtual void StopAndJoin() = 0;
    // A session delivers data again: the agent follows its settings (it starts only live).
    virtual void ApplySettings() = 0;
    // Stops the agent for good before the exit save (whose settings write would start it again).
    virtual void Shutdown() { StopAndJoin(); }
};

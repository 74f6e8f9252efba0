#pragma once
// The main window's SNMP port bound to the console's agent.
#include "ports/SnmpAgentPort.h"

class ConsoleSnmpAgent : public SnmpAgentPort {
public:
    void StopAndJoin() override;
    void ApplySettings() override;
    void Shutdown() override;
};

#pragma once
// The devices view's trap feed bound to the program's SNMP trap manager, when one exists.

#include "ports/DeviceTrapPort.h"
#include "traps/BSnmpManager.h"

class SnmpTrapFeed : public DeviceTrapPort {
public:
    void OnSessionRunning(bool running) override
    {
        if (BSnmpManager* manager = BSnmpManager::GetExisting())
            manager->OnSessionRunning(running);
    }
    void OnInterfererUpdate(const Interferer& record) override
    {
        if (BSnmpManager* manager = BSnmpManager::GetExisting())
            manager->OnInterfererUpdate(&record);
    }
};

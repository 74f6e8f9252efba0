/*
 * Forwards each port call to BSnmpAgent and keeps no state of its own.
 */
#include "frame/ConsoleSnmpAgent.h"

#include "agent/BSnmpAgent.h"

void ConsoleSnmpAgent::StopAndJoin()
{
    BSnmpAgent::SetActive(false);
}

void ConsoleSnmpAgent::ApplySettings()
{
    BSnmpAgent::SetActive(true);
}

void ConsoleSnmpAgent::Shutdown()
{
    BSnmpAgent::Shutdown();
}

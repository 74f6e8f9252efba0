/*
 * Brings up the console's shared services in order and takes them down again. StartUp opens the
 * trace log first, registers the settings groups before the store loads, and only then initializes
 * the channel definitions. Exit saves the settings before anything but the SNMP agent is stopped,
 * and releases the store and the log last, after both callbacks have run.
 */
#include "ports/ConsoleLifecycle.h"

#include "bbc/BBCManager.h"
#include "ports/CNetworkFilterSettings.h"
#include "ports/SnmpAgentPort.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "support/Trace.h"

namespace ConsoleLifecycle {

bool StartUp(const AppPaths& paths, const std::function<void(BLocalSettings&)>& registerGroups)
{
    BTraceLogSingleton::GetInstance(paths.LogsFolder());
    BLocalSettings& store = BLocalSettings::InstanceFor(paths);
    CNetworkFilterSettings::GetInstance(store);
    if (registerGroups)
        registerGroups(store);
    store.Load(QString(), true);
    BBCManager::UsePaths(paths);
    BBCManager::UseSlaveSessionFlag([] {
        // Asked for at each call, because the machine may not exist yet; without one the answer is
        // false.
        const BSensorStateMachine* machine = BSensorStateMachine::Existing();
        return machine && machine->IsSlave();
    });
    BBCManager* manager = BBCManager::GetInstance();
    // A failure here does not stop the start; the caller learns of it from the result.
    const bool definitionsLoaded = manager && manager->Init();
    // What the file and the defaults set up is this console's start, not its change: an idle
    // console writes none of it over what another console saved.
    store.KeepStartingValues();
    return definitionsLoaded;
}

void Exit(SnmpAgentPort* snmp, const std::function<void()>& releaseAgent, const std::function<void()>& releaseUi)
{
    if (snmp)
        snmp->Shutdown();
    BLocalSettings::GetInstance().SaveTellingNewFailuresOnly();
    BSensorStateMachine::ReleaseInstance();
    if (releaseAgent)
        releaseAgent();
    BBCManager::ReleaseInstance();
    if (releaseUi)
        releaseUi();
    BLocalSettings::ReleaseInstance();
    BTraceLogSingleton::ReleaseInstance();
}

}  // namespace ConsoleLifecycle

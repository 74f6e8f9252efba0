#pragma once
// The order in which the console application brings its foundation services up and down.
// The services depend on each other (the manager borrows a group of the store, the machine's
// forced disconnect at exit uses the manager and the store), so the order is kept here.

#include <functional>

class AppPaths;
class BLocalSettings;
class SnmpAgentPort;

namespace ConsoleLifecycle {

// Start-up: the trace log; the settings store with the network filter's group and the groups
// registerGroups adds; the store's full load; the band and channel manager (told the state
// machine's slave flag); the store's starting values kept. False when the definitions could not be loaded (the console still
// runs; the manager traced why).
bool StartUp(const AppPaths& paths, const std::function<void(BLocalSettings&)>& registerGroups);

// Exit, in the reverse order of start-up: the SNMP agent shut down (its worker joined), the
// local settings saved, the state machine released (its forced disconnect ends any session),
// the agent's singletons (releaseAgent), the band and channel manager, the user-interface
// helpers (releaseUi), the settings store and last the trace log. The callers' callbacks only
// drop references to the settings groups: the store alone deletes them.
void Exit(SnmpAgentPort* snmp, const std::function<void()>& releaseAgent, const std::function<void()>& releaseUi);

}  // namespace ConsoleLifecycle

#pragma once
// How the stand-in program learns that it is to stop: a stop signal, or the end of the process
// that owns it (the console that started it as its local sensor service), however that ended.

#include <csignal>
#include <sys/types.h>

namespace brevind {

enum class StopCause { Signal, OwnerEnded };

// Waits for one of stopSignals (blocked in every thread beforehand) or, with an owner other
// than 0, for the owner's end; an owner already gone ends the wait at once.
StopCause waitForStop(const sigset_t& stopSignals, pid_t owner);

}  // namespace brevind

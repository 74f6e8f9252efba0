#pragma once
// The library's module state: at most one session made by initKestor (live or play-back) and
// one instant-replay session, both under one mutex, and the background callback that ends the
// live session on an error while a replay runs. The entry points (EntryPoints.cpp) are the
// only writers; the functions here serve the library's own parts and its tests.

class KestorImpl;

namespace kestor {

// The sessions as they stand (either may be null).
KestorImpl* liveSession();
KestorImpl* replaySession();

// Points the live session's callbacks at the background callback, as entering an instant
// replay does: it then goes on without reaching the console, and an error ends it. False
// without a live session.
bool moveLiveToBackground();

// Returns once no background shut-down is pending or running.
void waitForBackgroundShutdowns();

}  // namespace kestor

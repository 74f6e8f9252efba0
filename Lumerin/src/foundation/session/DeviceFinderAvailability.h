#pragma once
// Whether the device finder can run: it needs a local sensor that this console masters, in a
// live session (not a play-back). No state machine yet reads as available.

bool IsDeviceFinderAvailable();

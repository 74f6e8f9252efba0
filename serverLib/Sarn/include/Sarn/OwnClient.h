#pragma once
// Which entry of a sensor's client list is the asking session's own connection.

#include <Sarn/Sarn.h>

// True when the client is the connection of `session` itself: the sensor lists every client,
// the one that asks too. A session without a sensor connection (play-back) has no such entry.
SARN_EXPORT bool isOwnClient(Sarn* session, const VspClient& client);

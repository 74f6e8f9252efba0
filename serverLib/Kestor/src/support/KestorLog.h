#pragma once
// The session library's log sink: its lines go into the protocol library's log.

#include <cstdint>
#include <string>

class Interferer;

namespace kestor {

// Log levels of the session library.
constexpr int LOG_LEVEL_ERROR = 1;
constexpr int LOG_LEVEL_WARNING = 2;
constexpr int LOG_LEVEL_INFO = 3;

// The protocol log's type for a level: 1 error (2), 2 warning (1), 3 information (0); any
// other level is a debug line (-1).
int logTypeForLevel(int level);

}  // namespace kestor

// Formats a UTF-8 printf text (texts of records are passed converted to UTF-8) and writes it
// as one line; the protocol log cuts it at 511 bytes on a character boundary.
void kestorLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "Device up, instanceId %u" or "... down", unless quiet.
void logInterfererState(const Interferer& interferer, bool quiet);

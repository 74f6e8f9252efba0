#pragma once
// The rights a file the user saves gets: 0666 narrowed by the process's umask, as a file the
// user makes with any other program. Files that only the program itself reads may stay 0600.

#include <sys/types.h>

namespace platform {

// 0666 narrowed by the umask, read without changing it (setting it to read it would race with
// other threads creating files); 0644 when it cannot be read.
mode_t UserFileMode();

// The rights a file put at target by replacing what is there ends with: those of the regular
// file there, else newFileMode (nothing there, or a link, which is replaced, not followed).
mode_t RightsAfterReplacing(const char* target, mode_t newFileMode);

}  // namespace platform

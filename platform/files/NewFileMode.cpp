/*
 * Works out the permission bits for a newly written file, either from the process's umask or from
 * the regular file being replaced.
 */
#include "platform/files/NewFileMode.h"

#include <cstdio>

#include <sys/stat.h>

namespace platform {

mode_t UserFileMode()
{
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned int value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    // A umask of 027 gives 0640.
    return 0666 & ~mask;
}

mode_t RightsAfterReplacing(const char* target, mode_t newFileMode)
{
    struct stat old {};
    // The mask keeps only the read, write and execute bits; set-user-ID, set-group-ID and sticky
    // are dropped.
    return ::lstat(target, &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 0777) : newFileMode;
}

}  // namespace platform

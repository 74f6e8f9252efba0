/*
 * Resolves a chain of links one hop at a time, so that the owner of each link is checked before it
 * is followed. The final file must be a regular one of the effective user; a path that is no link
 * comes back unchanged.
 */
#include "platform/files/LinkAtName.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// As many links as the system itself follows before it gives up on a loop.
constexpr int kMostLinks = 40;
}  // namespace

std::optional<std::string> FollowOwnLinks(const std::string& path, std::string& refusal)
{
    namespace fs = std::filesystem;
    const uid_t user = ::geteuid();
    fs::path current(path);
    // Round 0 looks at the path itself, so 40 links may be followed and a 41st is refused. A loop
    // of links ends here too.
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (link == 0)
                return path;  // a new file
            refusal = "the name is a link to a file that does not exist, which is not written through";
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (link == 0)
                return path;
            if (!S_ISREG(info.st_mode) || info.st_uid != user) {
                refusal = "the name is a link to a file that is not the user's own, which is not written through";
                return std::nullopt;
            }
            return current.string();
        }
        if (info.st_uid != user) {
            refusal = "the name is a link that is not the user's own, which is not written through";
            return std::nullopt;
        }
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            refusal = "the name is a link that cannot be read, which is not written through";
            return std::nullopt;
        }
        // A relative link counts from the folder that holds it, not from the working directory:
        // /home/u/a leading to ../b gives /home/u/../b.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    refusal = "the name is a link that leads through too many links, which is not written through";
    return std::nullopt;
}

}  // namespace platform

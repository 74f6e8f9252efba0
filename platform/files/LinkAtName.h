#pragma once
// What a write does with a link at the name it writes.
//
// A name the user chose in a dialog names a file in that folder: a link there is replaced by the
// new file, never written through, so that a file elsewhere the link leads to stays as it was.
// The console's own settings file is the exception: a user may keep it in a synced or managed
// folder behind a link of their own, which must keep working.

#include <optional>
#include <string>

namespace platform {

enum class LinkAtName {
    Replace,        // the link itself is replaced
    FollowOwnLink,  // written through the user's own links to the user's own regular file; any other link is refused
};

// For FollowOwnLink: the path to write, being `path` itself when it is no link (or does not
// exist yet), else the regular file the links lead to. nullopt, with `refusal` telling why ("the
// name is a link ..."), for a link to a missing file, to anything but a regular
// file of this user, a link of another user, one that cannot be read, or a loop.
std::optional<std::string> FollowOwnLinks(const std::string& path, std::string& refusal);

}  // namespace platform

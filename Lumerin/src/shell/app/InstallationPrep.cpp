/*
 * Decides whether the user's files belong to an earlier installation by comparing the
 * installation's id with the user's copy of it. Run makes an id if there is none, copies it to the
 * user's key, and on a difference deletes the logs and the settings file. It goes through the
 * store for every id, and deletes only in a real folder that the user owns.
 */
#include "app/InstallationPrep.h"

#include "support/ConsoleRegEntry.h"
#include "support/Trace.h"

#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

BConsoleRegEntry Key(RegRoot root, const char* subKey)
{
    BConsoleRegEntry entry;
    entry.SetRoot(root);
    entry.SetSubKey(QString::fromLatin1(subKey));
    return entry;
}

std::optional<QString> NonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty()) {
        return std::nullopt;
    }
    return value;
}

bool IsRealFolder(const fs::path& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes the entry itself (a link as a link); true when nothing is left.
void RemoveEntry(const fs::path& path)
{
    std::error_code error;
    // With an error code, remove_all does not throw. A missing path gives 0 and no error, so
    // nothing is logged. A failure returns the largest count, which is why the error is tested
    // first.
    const auto removed = fs::remove_all(path, error);
    if (error) {
        BTraceLog(true, kTraceApplication)
            .Trace("Could not delete %s: %s\n", path.c_str(), error.message().c_str());
    } else if (removed > 0) {
        BTraceLog(true, kTraceApplication).Trace("Deleted %s for the new installation.\n", path.c_str());
    }
}

}  // namespace

std::optional<QString> RegistryInstallationIdStore::ReadInstallationId()
{
    return Key(RegRoot::Installation, InstallationPrep::kInstallationKey).GetString(InstallationPrep::kProductInstanceId);
}

bool RegistryInstallationIdStore::WriteInstallationId(const QString& id)
{
    return Key(RegRoot::Installation, InstallationPrep::kInstallationKey).SetString(InstallationPrep::kProductInstanceId, id);
}

std::optional<QString> RegistryInstallationIdStore::ReadUserId()
{
    return Key(RegRoot::CurrentUser, InstallationPrep::kUserKey).GetString(InstallationPrep::kProductInstanceId);
}

bool RegistryInstallationIdStore::WriteUserId(const QString& id)
{
    return Key(RegRoot::CurrentUser, InstallationPrep::kUserKey).SetString(InstallationPrep::kProductInstanceId, id);
}

bool RegistryInstallationIdStore::WriteInstallDir(const QString& folder)
{
    return Key(RegRoot::CurrentUser, InstallationPrep::kUserKey).SetString(InstallationPrep::kInstallDir, folder);
}

bool InstallationPrep::IsOwnFolder(const fs::path& folder)
{
    // lstat does not follow a link, so a link to a folder is refused here even when its target
    // would pass.
    struct stat info {};
    return folder.is_absolute() && lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid();
}

InstallationResult InstallationPrep::Run(InstallationIdStore& store, const fs::path& dataFolder)
{
    InstallationResult result;
    std::optional<QString> installation = NonEmpty(store.ReadInstallationId());
    if (!installation) {
        const QString fresh = NewInstallationId();
        store.WriteInstallationId(fresh);
        // Reading the id back proves it was kept. One that was lost would be made anew at each
        // start, differ from the user's copy and clear the files every time.
        installation = NonEmpty(store.ReadInstallationId());
        if (!installation) {
            BTraceLog(true, kTraceApplication).Trace("The installation id cannot be kept; user files are left as they are.\n");
        }
    }
    result.idReadBack = installation.has_value();
    result.installationId = installation.value_or(QString());

    // Must be read before WriteUserId below, or the two ids would compare equal.
    const std::optional<QString> user = store.ReadUserId();
    if (installation) {
        store.WriteUserId(*installation);
        // A missing user id also counts as different: installation "A" with no user id gives true,
        // with user id "A" false.
        result.idsDiffered = user != installation;
    }
    store.WriteInstallDir(QString::fromStdString(dataFolder.string()));

    if (!result.idReadBack || !result.idsDiffered) {
        return result;
    }
    if (!IsOwnFolder(dataFolder)) {
        BTraceLog(true, kTraceApplication)
            .Trace("The data folder %s is not the user's own; user files are left as they are.\n", dataFolder.c_str());
        return result;
    }
    RemoveEntry(dataFolder / "logs");
    // The settings folder is entered only when it is a real folder, never through a link.
    const fs::path settingsFolder = dataFolder / "LocalSettings";
    if (IsRealFolder(settingsFolder)) {
        RemoveEntry(settingsFolder / "LocalSettings.xml");
    }
    // Tells that the removals were tried; one that failed is only logged.
    result.deleted = true;
    return result;
}

#pragma once
// The first start-up step: the installation's id and the user's copy of it. When they differ
// (a new installation, or a user's first start) the user's logs/ and LocalSettings.xml are
// deleted, so that the installation starts with default settings and an empty log folder.
//
// Deleting is guarded: only when the installation id was read back (found, or written and read
// again: an id that cannot be kept would otherwise differ at every start), and only in a data
// folder that is absolute, a real folder (not a link) and the user's own. Links inside it are
// removed as links; nothing outside the data folder is touched.
#include <QString>
#include <QUuid>

#include <filesystem>
#include <optional>

// The two id values and InstallDir; the program's store keeps them through BConsoleRegEntry.
class InstallationIdStore {
public:
    virtual ~InstallationIdStore() = default;
    virtual std::optional<QString> ReadInstallationId() = 0;
    virtual bool WriteInstallationId(const QString& id) = 0;
    virtual std::optional<QString> ReadUserId() = 0;
    virtual bool WriteUserId(const QString& id) = 0;
    virtual bool WriteInstallDir(const QString& folder) = 0;
};

// Installation root "SOFTWARE\TavrelFamily" and user root "Software\Tavrel\Quorvane".
class RegistryInstallationIdStore : public InstallationIdStore {
public:
    std::optional<QString> ReadInstallationId() override;
    bool WriteInstallationId(const QString& id) override;
    std::optional<QString> ReadUserId() override;
    bool WriteUserId(const QString& id) override;
    bool WriteInstallDir(const QString& folder) override;
};

struct InstallationResult {
    QString installationId;      // empty when none could be kept
    bool idReadBack = false;
    bool idsDiffered = false;
    bool deleted = false;        // logs/ and LocalSettings.xml were removed
};

namespace InstallationPrep {
inline constexpr char kInstallationKey[] = "SOFTWARE\\TavrelFamily";
inline constexpr char kUserKey[] = "Software\\Tavrel\\Quorvane";
inline constexpr char kProductInstanceId[] = "ProductInstanceId";
inline constexpr char kInstallDir[] = "InstallDir";

// A new installation id: a GUID in braces, upper case.
inline QString NewInstallationId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

InstallationResult Run(InstallationIdStore& store, const std::filesystem::path& dataFolder);
// The folder is absolute, a folder itself (not a link) and owned by this user.
bool IsOwnFolder(const std::filesystem::path& folder);
}  // namespace InstallationPrep

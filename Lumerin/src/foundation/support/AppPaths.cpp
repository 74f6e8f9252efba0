#include "support/AppPaths.h"

#include "platform/tempfolder/OwnedTempFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An absolute folder from an environment variable, or `fallback` under the home folder.
fs::path XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return {};
    }
    return fs::path(home) / fallback;
}

constexpr char kTempFolderPrefix[] = "lumerin-";

// Where the private temporary folders go: $TMPDIR, else /tmp.
fs::path TempBase()
{
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && tmpdir[0] == '/' ? fs::path(tmpdir) : fs::path("/tmp");
}

// One private temporary folder per process, removed with its contents at exit. A forked
// child inherits the path but leaves the folder to its parent.
class ProcessTempFolder {
public:
    ProcessTempFolder() : m_folder(platform::OwnedTempFolder::make(TempBase(), kTempFolderPrefix)) {}

    const fs::path& Path() const { return m_folder.path(); }

private:
    platform::OwnedTempFolder m_folder;
};

}  // namespace

AppPaths::AppPaths(fs::path programFolder, fs::path dataFolder)
    : m_programFolder(std::move(programFolder)), m_dataFolder(std::move(dataFolder))
{
}

AppPaths AppPaths::ForFolders(fs::path programFolder, fs::path dataFolder)
{
    return AppPaths(std::move(programFolder), std::move(dataFolder));
}

fs::path AppPaths::RunningProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

std::optional<AppPaths> AppPaths::ForRunningProgram()
{
    fs::path program = RunningProgramFolder();
    if (program.empty()) {
        return std::nullopt;
    }
    if (::access(program.c_str(), W_OK) == 0) {
        return AppPaths(program, program);
    }
    // An installed, read-only program keeps the user's files in the data folder.
    const fs::path dataHome = XdgFolder("XDG_DATA_HOME", ".local/share");
    if (dataHome.empty()) {
        return std::nullopt;
    }
    fs::path data = dataHome / "Lumerin";
    std::error_code error;
    fs::create_directories(data, error);
    if (error || !fs::is_directory(data, error)) {
        return std::nullopt;
    }
    return AppPaths(std::move(program), std::move(data));
}

fs::path AppPaths::UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::vector<fs::path> AppPaths::RemoveAbandonedTempFolders()
{
    return platform::removeAbandonedTempFolders(TempBase(), kTempFolderPrefix);
}

const fs::path& AppPaths::TempFolder() const
{
    static ProcessTempFolder folder;
    return folder.Path();
}

#pragma once
// The console's folders, worked out once at start-up and handed to the services that
// keep files: the program folder, the data folder (logs/, LocalSettings/), the installed
// definitions and a private temporary folder for this process.

#include <filesystem>
#include <optional>
#include <vector>

class AppPaths {
public:
    // Paths of the running program: the folder of /proc/self/exe; the data folder is that
    // folder when it is writable, otherwise $XDG_DATA_HOME/Lumerin (~/.local/share/Lumerin),
    // made when missing. Empty when the program's folder or a data folder cannot be had.
    static std::optional<AppPaths> ForRunningProgram();

    // Paths on given folders (tests, tools). The data folder is not created here.
    static AppPaths ForFolders(std::filesystem::path programFolder, std::filesystem::path dataFolder);

    // The folder of /proc/self/exe; empty when it cannot be read.
    static std::filesystem::path RunningProgramFolder();
    // $XDG_CONFIG_HOME, else ~/.config; empty without either.
    static std::filesystem::path UserConfigFolder();

    const std::filesystem::path& ProgramFolder() const { return m_programFolder; }
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    // <data>/logs: the trace log and crash dumps.
    std::filesystem::path LogsFolder() const { return m_dataFolder / "logs"; }
    // <data>/LocalSettings: LocalSettings.xml and the saved views.
    std::filesystem::path LocalSettingsFolder() const { return m_dataFolder / "LocalSettings"; }
    // <program>/rfDefinitions: the installed band and channel definitions.
    std::filesystem::path DefinitionsFolder() const { return m_programFolder / "rfDefinitions"; }
    // This process's own temporary folder (mode 0700, made with mkdtemp on first use and
    // removed with its contents at exit, with a lock file held while the process lives); empty
    // when it could not be made.
    const std::filesystem::path& TempFolder() const;
    // Removes the temporary folders of this user's consoles that ended without removing theirs
    // (killed): only those whose owner has certainly ended. Returns the folders removed.
    static std::vector<std::filesystem::path> RemoveAbandonedTempFolders();

private:
    AppPaths(std::filesystem::path programFolder, std::filesystem::path dataFolder);

    std::filesystem::path m_programFolder;
    std::filesystem::path m_dataFolder;
};

#pragma once
// Outside programs that tests run (net-snmp's snmpget, snmpwalk, snmptrapd, snmpd, xmllint, ...)
// with every file of theirs in a folder of the caller's own: HOME, and net-snmp's configuration
// (SNMPCONFPATH) and persistent state (SNMP_PERSISTENT_DIR). A first run on a fresh machine then
// writes nothing under /var/lib/snmp or the user's home, and what a program says about its
// folders goes to its standard error, which callers read apart from the output they compare.

#include <filesystem>
#include <string>
#include <vector>

namespace testcommon {

struct ToolOutput {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

class ToolFolder {
public:
    // A new folder under the temporary folder, with conf/, state/ and home/ in it.
    ToolFolder();
    // Removes the folder and everything in it.
    ~ToolFolder();
    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path StateFolder() const { return m_path / "state"; }

    // NAME=value entries that point the programs' folders into this one.
    std::vector<std::string> Environment() const;
    // The process's environment with those entries in their place, for a program started with
    // exec or posix_spawn.
    std::vector<std::string> ProcessEnvironment() const;

    // Runs a fixed command line (callers put only numbers, fixed words and OIDs into it) with
    // that environment; its output and its errors apart. Safe from several threads.
    ToolOutput Run(const std::string& command) const;

private:
    std::filesystem::path m_path;
};

// The program is on the PATH.
bool ToolPresent(const char* tool);

// Pointers to the entries and a null, as exec and posix_spawn take them; valid while entries is.
std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries);

}  // namespace testcommon

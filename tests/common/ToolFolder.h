#pragma once
// Outside programs that tests run (net-snmp's snmpget, snmpwalk, snmptrapd, snmpd, ...) with
// every file of theirs in a folder of the caller's own: HOME, and net-snmp's configuration
// (SNMPCONFPATH) and persistent state (SNMP_PERSISTENT_DIR). A first run on a fresh machine then
// writes nothing under /var/lib/snmp or the user's home, and what a program says about its
// folders goes to its standard error, which the runner keeps apart from the output callers compare.

#include "common/ProgramRun.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testcommon {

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
    std::filesystem::path HomeFolder() const { return m_path / "home"; }

    // The runner's options that point the programs' folders into this one.
    ProgramOptions Options() const;

    // Runs the program (arguments[0]) with those options to its end. Safe from several threads.
    ProgramRun Run(const std::vector<std::string>& arguments) const;

private:
    std::filesystem::path m_path;
};

}  // namespace testcommon

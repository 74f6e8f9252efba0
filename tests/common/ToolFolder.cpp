/*
 * Makes a temporary folder, hands its subfolders to child programs through three environment
 * variables, and deletes the tree when the object ends.
 */
#include "common/ToolFolder.h"

#include <cstdlib>

namespace testcommon {

namespace fs = std::filesystem;

ToolFolder::ToolFolder()
{
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string; m_path
    // is set only after it succeeds.
    std::string pattern = (fs::temp_directory_path() / "tools-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    m_path = pattern;
    for (const char* folder : {"conf", "state", "home"})
        fs::create_directory(m_path / folder);
}

ToolFolder::~ToolFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

ProgramOptions ToolFolder::Options() const
{
    ProgramOptions options;
    options.environment = {"SNMPCONFPATH=" + (m_path / "conf").string(),
                           "SNMP_PERSISTENT_DIR=" + StateFolder().string(), "HOME=" + HomeFolder().string()};
    return options;
}

ProgramRun ToolFolder::Run(const std::vector<std::string>& arguments) const
{
    return RunProgram(arguments, Options());
}

}  // namespace testcommon

#include "common/ToolFolder.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testcommon {

namespace fs = std::filesystem;

namespace {

std::atomic<int> g_runs{0};

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ToolFolder::ToolFolder()
{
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

std::vector<std::string> ToolFolder::Environment() const
{
    return {"SNMPCONFPATH=" + (m_path / "conf").string(), "SNMP_PERSISTENT_DIR=" + StateFolder().string(),
            "HOME=" + (m_path / "home").string()};
}

std::vector<std::string> ToolFolder::ProcessEnvironment() const
{
    std::vector<std::string> entries = Environment();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (name != "SNMPCONFPATH" && name != "SNMP_PERSISTENT_DIR" && name != "HOME")
            entries.push_back(text);
    }
    return entries;
}

ToolOutput ToolFolder::Run(const std::string& command) const
{
    ToolOutput run;
    const fs::path errors = m_path / ("stderr-" + std::to_string(g_runs++));
    // The folder's name is ours (no quotes in it), so the shell takes it as it stands.
    std::string line = "env";
    for (const std::string& entry : Environment())
        line += " '" + entry + "'";
    line += " " + command + " 2>'" + errors.string() + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 512> chunk;
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
        run.out += chunk.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errors);
    std::error_code ignored;
    fs::remove(errors, ignored);
    return run;
}

bool ToolPresent(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries)
{
    std::vector<char*> pointers;
    for (std::string& entry : entries)
        pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace testcommon

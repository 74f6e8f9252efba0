#pragma once
// A scratch folder beside the benchmark program, so that files written there (a trace log with
// its periodic fdatasync) land on the build folder's disk; removed with everything in it.
// Header only.

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        namespace fs = std::filesystem;
        std::string name = (fs::read_symlink("/proc/self/exe").parent_path() / "bench-trace-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) {
            m_path = name;
        }
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

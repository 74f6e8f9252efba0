#pragma once
// A scratch folder for one fuzzing process under the temporary folder. libFuzzer ends without
// running exit handlers, so the folders of processes that have gone are removed at the next start.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <signal.h>
#include <unistd.h>

inline std::filesystem::path fuzzScratchFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path temp = fs::temp_directory_path();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(temp, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ignored);
    }
    const fs::path folder = temp / (prefix + std::to_string(::getpid()));
    fs::create_directories(folder, ignored);
    return folder;
}

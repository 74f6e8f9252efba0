#pragma once
// A scratch folder for one fuzzing process, on memory-backed storage where there is some (the
// targets write files for every input). fresh() empties it before each input, so no input sees
// files an earlier one left and a crash reproduces from its input alone. libFuzzer ends without
// running exit handlers, so the folders of processes that have gone are removed at the next start.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <signal.h>
#include <unistd.h>

class FuzzScratchFolder {
public:
    explicit FuzzScratchFolder(const std::string& prefix) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        const fs::path root = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
        for (const auto& entry : fs::directory_iterator(root, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), ignored);
        }
        path_ = root / (prefix + std::to_string(::getpid()));
        fresh();
    }

    const std::filesystem::path& path() const { return path_; }

    // Removes everything in the folder.
    const std::filesystem::path& fresh() const {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
        return path_;
    }

private:
    std::filesystem::path path_;
};

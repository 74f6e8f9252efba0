/*
 * Gives a test its own place on disk: the constructor makes the folder, write fills it,
 * readWholeFile reads files back, and the destructor deletes it all.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace sarn::test {

class TempFolder {
public:
    TempFolder() {
        // Shared by all instances: the counter separates folders within a process, the process
        // number those of programs running at once.
        static std::atomic<unsigned> next{0};
        path_ = std::filesystem::temp_directory_path() /
                ("sarn_test_" + std::to_string(::getpid()) + "_" + std::to_string(next++));
        // An earlier process with the same number may have left a folder of this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error_code, a file system error is not thrown out of the destructor, which would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    // Writes a file under the folder, making its folders.
    std::filesystem::path write(const std::string& relative, const std::string& content) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string.
inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sarn::test

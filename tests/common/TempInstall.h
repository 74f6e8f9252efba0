#pragma once
// A temporary installation folder (config/, logs/, classifiers/) for a library under test,
// removed with everything in it at the end.

#include <filesystem>
#include <string>
#include <vector>

namespace testcommon {

class TempInstall {
public:
    TempInstall();
    ~TempInstall();
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes config/sarn.conf from key = value lines.
    void writeSettings(const std::vector<std::string>& lines) const;
    std::string readLogs() const;  // every file of the logs folder, concatenated

private:
    std::filesystem::path path_;
};

// Copies the packed classifier set beside the test programs into the installation.
void installClassifierSet(const TempInstall& install);

}  // namespace testcommon

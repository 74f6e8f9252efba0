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

// Writes config/vspconfig.txt: the protocol settings up to the 5 GHz band byte; the band bytes
// become 2 and 1, so that a duty-cycle (AQ) message comes every two band updates on the 2.4 GHz
// band and every update on the 5 GHz one (2 s each) instead of every 20 s.
void writeShortAqInterval(const TempInstall& install);

}  // namespace testcommon

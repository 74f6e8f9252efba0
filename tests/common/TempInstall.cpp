/*
 * Builds a throwaway installation folder, fills it with settings, classifiers and protocol values,
 * and reads its logs back. The constructor makes config, which writeSettings needs, while the free
 * functions create the folders they write to.
 */
#include "common/TempInstall.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testcommon {

namespace fs = std::filesystem;

TempInstall::TempInstall() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart and the counter the installations within
    // one: the first two end in -0 and -1.
    path_ = fs::temp_directory_path() /
            ("test-install-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder behind.
    fs::remove_all(path_);
    fs::create_directories(path_ / "config");
}

TempInstall::~TempInstall() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempInstall::writeSettings(const std::vector<std::string>& lines) const {
    std::ofstream out(path_ / "config" / "sarn.conf");
    for (const auto& line : lines)
        out << line << "\n";
}

std::string TempInstall::readLogs() const {
    std::string all;
    std::error_code ec;
    // Without a logs folder the iterator starts at its end and the result is empty. The order of
    // the files is unspecified.
    for (const auto& entry : fs::directory_iterator(path_ / "logs", ec)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

void installClassifierSet(const TempInstall& install) {
    // Packed beside the programs, as an installation holds it.
    fs::path built = fs::path(TEST_BINARY_DIR) / "bin" / "classifiers" / "classifierSet.zip";
    fs::create_directories(install.path() / "classifiers");
    fs::copy_file(built, install.path() / "classifiers" / "classifierSet.zip", fs::copy_options::overwrite_existing);
}

void writeShortAqInterval(const TempInstall& install) {
    fs::create_directories(install.path() / "config");
    std::ofstream(install.path() / "config" / "vspconfig.txt")
        << "0\n1000\n2000\n35\n21\n2000\n2000\n20\n20\n0x7FF\n0x7F\n20\n20\n3\n2\n1\n";
}

}  // namespace testcommon

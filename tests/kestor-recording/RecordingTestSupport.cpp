/*
 * Gives each test a private folder tree, points TMPDIR into it and starts the protocol library's
 * log, then undoes the folder and TMPDIR changes afterwards. The log helpers read the file afresh
 * on each call, so a test sees what was logged up to that moment. The free functions convert paths
 * and text between UTF-8 and UTF-16.
 */
#include "RecordingTestSupport.h"

#include "platform/tempfolder/OwnedTempFolder.h"

#include <Sarn/Sarn.h>
#include <Sarn/TextConversion.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace recordingfixture {

namespace fs = std::filesystem;

void RecordingTest::SetUp() {
    // The process id keeps parallel test processes apart, the counter the tests within one
    // process.
    static std::atomic<int> counter{0};
    // This must be computed before TMPDIR is replaced below, because temp_directory_path()
    // consults it.
    folder_ = fs::temp_directory_path() /
              ("kestor-recording-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "recordings");
    tempRoot_ = folder_ / "tmp";
    fs::create_directories(tempRoot_);
    if (const char* tmpdir = std::getenv("TMPDIR")) {
        hadTmpdir_ = true;
        // Copied, since the later setenv can invalidate the pointer getenv returned.
        savedTmpdir_ = tmpdir;
    }
    ::setenv("TMPDIR", tempRoot_.c_str(), 1);
    // Without a callback the protocol library only opens its log.
    EXPECT_EQ(initSarn(install.path().c_str(), nullptr, u"tester", 0, nullptr), nullptr);
}

void RecordingTest::TearDown() {
    if (hadTmpdir_)
        ::setenv("TMPDIR", savedTmpdir_.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // The error code overload keeps a failed removal from throwing out of the tear-down.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::u16string RecordingTest::place(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const fs::path path = folder_ / "recordings" / name;
    // The name may include subfolders.
    fs::create_directories(path.parent_path());
    writeFile(path, bytes);
    return u16(path);
}

std::vector<std::string> RecordingTest::logLines() const {
    std::ifstream in(install.path() / "logs" / "sarnlib.txt", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> lines;
    // Only lines ended by CR LF count: "a\r\nb\r\nc" yields a and b, and the unfinished c is left
    // out.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool RecordingTest::logHas(const std::string& text) const {
    for (const std::string& line : logLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> RecordingTest::filesBelowTempRoot() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tempRoot_))
        if (!entry.is_directory() && entry.path().filename() != platform::OwnedTempFolder::kLockFileName)
            files.push_back(fs::relative(entry.path(), tempRoot_).string());
    return files;
}

std::u16string u16(const fs::path& path) {
    return sarn::detail::toU16(path.string());
}

std::string utf8(const std::u16string& text) {
    return sarn::detail::toUtf8(text);
}

std::string contentsOf(const std::u16string& path) {
    std::ifstream in(utf8(path), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace recordingfixture

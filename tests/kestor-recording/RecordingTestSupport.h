#pragma once
// A test's own folders: recordings are written under folder(), and the temporary folder the
// reader extracts into is moved (TMPDIR) to tempRoot(), so a test sees everything a reader
// writes. The library log goes to the installation's logs folder.

#include "RecordingBuilder.h"

#include "common/TempInstall.h"

#include <Kestor/PlaybackData.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace recordingfixture {

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& tempRoot() const { return tempRoot_; }
    // Writes the bytes under folder()/name and returns the path as the reader takes it.
    std::u16string place(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // The library log's lines so far.
    std::vector<std::string> logLines() const;
    bool logHas(const std::string& text) const;
    // Every file below the temporary root, relative to it, but the private folders' lock files.
    std::vector<std::string> filesBelowTempRoot() const;

    testcommon::TempInstall install;

private:
    std::filesystem::path folder_;
    std::filesystem::path tempRoot_;
    std::string savedTmpdir_;
    bool hadTmpdir_ = false;
};

std::u16string u16(const std::filesystem::path& path);
std::string utf8(const std::u16string& text);
// The whole file's bytes; empty when it cannot be read.
std::string contentsOf(const std::u16string& path);

}  // namespace recordingfixture

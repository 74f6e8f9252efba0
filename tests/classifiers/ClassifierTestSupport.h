#pragma once
// Shared helpers of the classifier tests: real ZIP archives (common/ZipWriting.h), a temporary
// base folder with its own library log, and environment changes that are undone.

#include "common/ZipWriting.h"
#include "support/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace classifier_test {

namespace fs = std::filesystem;

using testcommon::ZipItem;
using testcommon::writeZip;

std::vector<std::uint8_t> readBytes(const fs::path& path);
std::string readText(const fs::path& path);
void writeText(const fs::path& path, const std::string& text);
// Every file and folder below root, as paths relative to it, sorted.
std::vector<std::string> treeBelow(const fs::path& root);
// "<folder of this test program>/classifiers/classifierSet.zip", where the build packs the set.
fs::path builtClassifierSet();

// Sets (or, with nothing, unsets) an environment variable and restores it when it ends.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The user's language as the language selector sees it, for one test.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const std::string& lang);

private:
    ScopedEnvironment all_;
    ScopedEnvironment messages_;
    ScopedEnvironment lang_;
};

// A fresh folder per test: root() holds base() (the library's base path) and anything the test
// puts beside it; the library log is written to base()/logs/sarnlib.txt.
class ClassifierTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const fs::path& root() const { return root_; }
    fs::path base() const { return root_ / "base"; }
    fs::path classifierFolder() const { return base() / "classifiers"; }
    std::string basePath() const { return base().string(); }
    std::string logText() const;

private:
    fs::path root_;
};

}  // namespace classifier_test

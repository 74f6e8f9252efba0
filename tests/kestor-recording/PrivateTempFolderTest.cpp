// The library's private temporary folder: one per process while used, private, and files in
// it that never follow or replace what is already there.

#include "RecordingTestSupport.h"

#include "support/PrivateTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace recordingfixture {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

using PrivateTempFolderTest = RecordingTest;

TEST_F(PrivateTempFolderTest, IsSharedWhileUsedAndRemovedWithItsLastUser) {
    auto first = kestor::PrivateTempFolder::acquire();
    ASSERT_NE(first, nullptr);
    auto second = kestor::PrivateTempFolder::acquire();
    EXPECT_EQ(first, second);
    const fs::path path = first->path();
    EXPECT_EQ(path.parent_path(), tempRoot());
    EXPECT_EQ(modeOf(path), 0700u);
    const fs::path own = first->makeSubfolder("reader-");
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.parent_path(), path);
    EXPECT_EQ(modeOf(own), 0700u);
    EXPECT_NE(first->makeSubfolder("reader-"), own);
    EXPECT_TRUE(kestor::writeExclusiveFile(own / "left.txt", "x", 1));

    first.reset();
    EXPECT_TRUE(fs::exists(path));
    second.reset();
    EXPECT_FALSE(fs::exists(path));
    // The next user gets a new folder.
    auto third = kestor::PrivateTempFolder::acquire();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(fs::is_directory(third->path()));
}

TEST_F(PrivateTempFolderTest, NewFilesNeverFollowOrReplaceWhatIsThere) {
    auto folder = kestor::PrivateTempFolder::acquire();
    ASSERT_NE(folder, nullptr);
    const fs::path file = folder->path() / "data.bin";
    ASSERT_TRUE(kestor::writeExclusiveFile(file, "abc", 3));
    EXPECT_EQ(fs::file_size(file), 3u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_FALSE(kestor::writeExclusiveFile(file, "replaced", 8));
    EXPECT_EQ(fs::file_size(file), 3u);

    // A planted link, even one to a missing target, is not written through.
    const fs::path target = this->folder() / "target.txt";
    const fs::path link = folder->path() / "link.bin";
    fs::create_symlink(target, link);
    EXPECT_EQ(kestor::createExclusiveFile(link), -1);
    EXPECT_FALSE(kestor::writeExclusiveFile(link, "through", 7));
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace recordingfixture

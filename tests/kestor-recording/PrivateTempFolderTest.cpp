// The library's private temporary folder: one per process while used, private, and files in
// it that never follow or replace what is already there.

#include "RecordingTestSupport.h"

#include "support/PrivateTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <utility>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// A child process that makes its private folder, with something in it, and says where; it then
// lives until told to end (the pipe closed) or is killed at once.
class FolderChild {
public:
    FolderChild(bool killed, const fs::path& outside) {
        int path[2];
        int hold[2];
        EXPECT_EQ(::pipe(path), 0);
        EXPECT_EQ(::pipe(hold), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(path[0]);
            ::close(hold[1]);
            auto folder = kestor::PrivateTempFolder::acquire();
            if (folder == nullptr)
                ::_exit(1);
            const fs::path inner = folder->makeSubfolder("reader-");
            kestor::writeExclusiveFile(inner / "settings.xml", "x", 1);
            std::error_code ignored;
            fs::create_symlink(outside, inner / "outside", ignored);
            const std::string text = folder->path().string() + "\n";
            [[maybe_unused]] const ssize_t written = ::write(path[1], text.data(), text.size());
            if (killed)
                ::raise(SIGKILL);
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(hold[0], &byte, 1);
            ::_exit(0);
        }
        ::close(path[1]);
        ::close(hold[0]);
        holdFd_ = hold[1];
        std::string text;
        char c = 0;
        while (::read(path[0], &c, 1) == 1 && c != '\n')
            text += c;
        ::close(path[0]);
        folder_ = text;
        if (killed)
            end();
    }
    ~FolderChild() { end(); }
    FolderChild(const FolderChild&) = delete;
    FolderChild& operator=(const FolderChild&) = delete;

    const fs::path& folder() const { return folder_; }
    void end() {
        if (holdFd_ >= 0)
            ::close(std::exchange(holdFd_, -1));
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(std::exchange(pid_, -1), &status, 0);
        }
    }

private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
    fs::path folder_;
};

// A folder shaped by hand under the temporary root: name, mode and its lock file, if any.
void plant(const fs::path& folder, mode_t mode, const std::optional<std::string>& lockText) {
    fs::create_directory(folder);
    if (lockText)
        std::ofstream(folder / ".owner") << *lockText;
    ::chmod(folder.c_str(), mode);
}

TEST_F(PrivateTempFolderTest, TheNextFolderMadeRemovesOnlyThoseOfProcessesThatEnded) {
    const fs::path outside = folder() / "outside.txt";
    std::ofstream(outside) << "kept";
    // A process that lives on, and one killed before it could remove its folder.
    FolderChild living(false, outside);
    FolderChild killed(true, outside);
    ASSERT_TRUE(fs::is_directory(living.folder())) << living.folder();
    ASSERT_TRUE(fs::is_directory(killed.folder())) << killed.folder();

    // What is not certainly a folder of this user's whose owner ended stays; the owner's id
    // written in the lock file counts for nothing (ids are given out again).
    const fs::path elsewhere = folder() / "kestor-Target";
    plant(elsewhere, 0700, "");
    struct Planted {
        const char* name;
        bool removed;
    };
    std::vector<Planted> planted = {
        {"kestor-PidUse", true}, {"kestor-NoLock", false}, {"kestor-Mode55", false}, {"kestor-LinkOw", false},
        {"kestor-FifoOw", false}, {"kestor-Linked", false}, {"kestor-abc", false}, {"other-Abcdef", false},
    };
    const fs::path root = tempRoot();
    plant(root / "kestor-PidUse", 0700, std::to_string(::getpid()) + "\n");
    plant(root / "kestor-NoLock", 0700, std::nullopt);
    plant(root / "kestor-Mode55", 0755, "");
    plant(root / "kestor-LinkOw", 0700, std::nullopt);
    fs::create_symlink(elsewhere / ".owner", root / "kestor-LinkOw" / ".owner");
    plant(root / "kestor-FifoOw", 0700, std::nullopt);
    ASSERT_EQ(::mkfifo((root / "kestor-FifoOw" / ".owner").c_str(), 0600), 0);
    fs::create_directory_symlink(elsewhere, root / "kestor-Linked");
    plant(root / "kestor-abc", 0700, "");
    plant(root / "other-Abcdef", 0700, "");
    // Another user's folder, where this test may make one.
    if (::geteuid() == 0) {
        plant(root / "kestor-Others", 0700, "");
        fs::path lock = root / "kestor-Others" / ".owner";
        ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((root / "kestor-Others").c_str(), 65534, 65534), 0);
        planted.push_back({"kestor-Others", false});
    }

    auto own = kestor::PrivateTempFolder::acquire();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(fs::exists(killed.folder()));
    EXPECT_TRUE(logHas("Removed the private folder " + killed.folder().string() + " of a process that ended"));
    EXPECT_TRUE(fs::is_directory(living.folder()));
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(fs::exists(fs::symlink_status(root / p.name)), !p.removed);
    }
    // Links were never followed: their targets are whole.
    EXPECT_TRUE(fs::exists(elsewhere / ".owner"));
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    // The new folder is locked by this process: a clean-up leaves it.
    EXPECT_TRUE(fs::is_directory(own->path()));
    EXPECT_TRUE(platform::removeAbandonedTempFolders(root, "kestor-").empty());

    // Once the living process ends, the next folder made takes its folder away too.
    living.end();
    own.reset();
    own = kestor::PrivateTempFolder::acquire();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(fs::exists(living.folder()));
}

}  // namespace
}  // namespace recordingfixture

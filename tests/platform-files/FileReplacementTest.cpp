// The one way a file the user keeps is written, under the conditions that break a naive write:
// a full file system, a read-only folder, a removed folder, a link at the name, files of the
// user's where the writer makes its own, a folder at the name.

#include "platform/files/FileReplacement.h"
#include "platform/files/ReplaceFile.h"

#include "common/OrdinaryUser.h"
#include "common/ScopedUmask.h"
#include "common/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The cases write real files in a throwaway directory and judge the platform writers by what is
// then on disk. Each one goes through the one-call write, the stream, the copy or the move, and
// compares the returned outcome with file contents, rights and the directory's list of names. The
// helpers look at the disk through standard calls, so a wrong outcome cannot hide behind the code
// under test. Cases that need a small file system or another user run in a callback that returns 0
// or a failed check's number, and a reserved code turns into a skip.
class Folder {
public:
    Folder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer. If it
        // fails, path_ stays empty and the permissions call throws, which ends the case before it
        // writes anywhere.
        std::string name = (fs::temp_directory_path() / "replace.XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr)
            path_ = name;
        // An ordinary user of a root test reaches it.
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                   | fs::perms::others_read | fs::perms::others_exec);
    }
    // Each step uses the error_code form, because an exception leaving a destructor would end the
    // whole test program.
    ~Folder()
    {
        std::error_code ignored;
        // A read-only folder a case left would keep its files.
        for (auto it = fs::recursive_directory_iterator(path_, ignored); !ignored && it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            // is_directory follows links, so the link check keeps the change of rights away from a
            // directory outside this tree. The rights are added before the iterator steps on,
            // since that step is what opens the subdirectory.
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }
    // Two copies would hold the same path, and the first one destroyed would remove the directory
    // under the other.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A missing file reads as an empty string, the same as an empty file. Cases that must tell the two
// apart also look at Names.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Names with
// a leading dot are included, which is how a leftover temporary file shows up.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// lstat looks at the name itself. stat would follow the link, so it would report the file behind
// it, and would fail on a dangling one.
bool IsLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(FileReplacement, WritesWholeFilesWithTheRightsOfTheUsersFilesAndNothingBeside)
{
    Folder folder;
    // The mask makes the expected rights exact whatever the tester's own umask is: 0666 without
    // the bits of 027 is 0640.
    const testcommon::ScopedUmask mask(027);
    const std::string fresh = folder / "fresh.csv";
    const platform::WriteOutcome made = platform::WriteFileReplacing(fresh, "abc", 3);
    ASSERT_TRUE(made.ok()) << made.reason;
    EXPECT_FALSE(made.targetExisted);
    EXPECT_EQ(made.written, fresh);
    EXPECT_EQ(Read(fresh), "abc");
    EXPECT_EQ(testcommon::FileRights(fresh.c_str()), 0640u);

    // A file replaced keeps its own rights; one the program keeps for itself may take 0600.
    const std::string kept = folder / "kept.csv";
    Put(kept, "old");
    ::chmod(kept.c_str(), 0604);
    // 0604 grants others a read bit that the mask 027 would clear, so finding 0604 afterwards
    // shows that the rights came from the old file and not from the mask.
    const platform::WriteOutcome replaced = platform::WriteFileReplacing(kept, "new", 3);
    ASSERT_TRUE(replaced.ok()) << replaced.reason;
    EXPECT_TRUE(replaced.targetExisted);
    EXPECT_EQ(Read(kept), "new");
    EXPECT_EQ(testcommon::FileRights(kept.c_str()), 0604u);
    const std::string own = folder / "own.xml";
    ASSERT_TRUE(platform::WriteFileReplacing(own, "x", 1, {.newFileMode = 0600}).ok());
    EXPECT_EQ(testcommon::FileRights(own.c_str()), 0600u);

    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"fresh.csv", "kept.csv", "own.xml"}));
}

TEST(FileReplacement, StreamsManyChunksAndAnAbandonedFileLeavesTheOldOne)
{
    Folder folder;
    const std::string target = folder / "archive.zip";
    Put(target, "old");

    // Small chunks gather in the buffer, a large one goes past it, in order.
    std::string expected;
    platform::FileReplacement file = platform::FileReplacement::Begin(target);
    ASSERT_TRUE(file.ok()) << file.Outcome().reason;
    // The 5000 lines come to 23890 bytes in writes of two to five bytes, and the 307200 bytes that
    // follow arrive in one call. A buffer passed over without being emptied first would put them
    // out of order.
    for (int i = 0; i < 5000; ++i) {
        const std::string line = std::to_string(i) + "\n";
        expected += line;
        ASSERT_TRUE(file.Write(line.data(), line.size()));
    }
    const std::string large(300 * 1024, 'L');
    expected += large;
    ASSERT_TRUE(file.Write(large.data(), large.size()));
    // Until Commit the name still leads to the old content, however much has been written.
    EXPECT_EQ(Read(target), "old");
    const platform::WriteOutcome outcome = file.Commit();
    ASSERT_TRUE(outcome.ok()) << outcome.reason;
    EXPECT_EQ(Read(target), expected);

    // Abandoned, failed by the caller, or dropped unfinished: the old file stays, nothing beside.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        {
            // The inner block ends the object's life before the checks below. With way 2 nothing
            // is called on it after Flush, so its destructor alone has to clean up.
            platform::FileReplacement half = platform::FileReplacement::Begin(target);
            ASSERT_TRUE(half.Write("partial", 7));
            ASSERT_TRUE(half.Flush());
            if (way == 0) {
                EXPECT_TRUE(half.Abandon().ok());
            } else if (way == 1) {
                // Fail hands in an error the caller met elsewhere. From then on Write refuses, and
                // Commit reports that step and errno instead of replacing the target.
                half.Fail(platform::WriteStep::Write, EIO);
                EXPECT_FALSE(half.Write("more", 4));
                const platform::WriteOutcome failed = half.Commit();
                EXPECT_EQ(failed.failed, platform::WriteStep::Write);
                EXPECT_EQ(failed.error, EIO);
            }
        }
        EXPECT_EQ(Read(target), expected);
        EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"archive.zip"});
    }
}

// Every form on a full file system: the old file is whole, no new or partial file is left.
TEST(FileReplacement, AFullFileSystemLeavesTheOldFileAndNothingElse)
{
    Folder folder;
    const std::string mount = folder / "small";
    fs::create_directory(mount);
    const std::string outside = folder / "outside.bin";
    Put(outside, std::string(200 * 1024, 'o'));
    // The outside file stays on the ordinary file system, so moving it in cannot be a plain
    // rename. The 1 MiB mount would have room for 200 KiB, so it takes the filler to make the
    // writes fail.
    const int code = testcommon::InSmallFileSystem(mount, 1 << 20, [&](const std::string& small) {
        const std::string target = small + "/Old.qrd";
        Put(target, "old");
        // 90 lies outside the check numbers: each name takes 4 outcomes of 3 checks and one more,
        // 13 in all, so the two names use 1 to 26. A result of 8, for example, is the second check
        // on the copy over Old.qrd.
        if (!testcommon::FillFileSystem(small))
            return 90;
        const std::string bytes(200 * 1024, 'n');
        int check = 0;
        for (const std::string& name : {std::string("Old.qrd"), std::string("fresh.qrd")}) {
            const std::string path = small + "/" + name;
            // For fresh.qrd this is empty, and it must still be empty after the failed writes.
            const std::string before = Read(path);
            std::vector<platform::WriteOutcome> outcomes;
            outcomes.push_back(platform::WriteFileReplacing(path, bytes.data(), bytes.size()));
            platform::FileReplacement stream = platform::FileReplacement::Begin(path);
            for (std::size_t at = 0; at < bytes.size() && stream.Write(bytes.data() + at, 1000); at += 1000) {
            }
            // Commit after a refused Write returns the failure the stream has kept, so it can be
            // checked like the outcomes of the one-call forms.
            outcomes.push_back(stream.Commit());
            outcomes.push_back(platform::CopyFileReplacing(outside, path));
            // Across file systems: a copy, which fails, and the source stays.
            outcomes.push_back(platform::MoveFileReplacing(outside, path));
            // All four writes have run by now. Content and names are therefore checked as the last
            // one left them, while the error, the reason and targetExisted belong to each outcome.
            for (const platform::WriteOutcome& outcome : outcomes) {
                ++check;
                if (outcome.ok() || outcome.error != ENOSPC || outcome.reason.empty())
                    return check;
                ++check;
                if (Read(path) != before || outcome.targetExisted != (name == "Old.qrd"))
                    return check;
                ++check;
                // The list is the same for both names, because fresh.qrd must not come into being
                // at all.
                if (Names(small) != std::vector<std::string>{"Old.qrd", "filler"})
                    return check;
            }
            ++check;
            if (Read(outside).size() != bytes.size())
                return check;
        }
        return 0;
    });
    if (code == testcommon::kNoSmallFileSystem)
        GTEST_SKIP() << "this kernel allows no private mount";
    EXPECT_EQ(code, 0) << "the failed check's number";
}

TEST(FileReplacement, AReadOnlyFolderRefusesTheNewFileAsAnOrdinaryUser)
{
    Folder folder;
    const std::string readOnly = folder / "readonly";
    fs::create_directory(readOnly);
    Put(readOnly + "/view.xml", "old");
    // Root passes over the permission bits, so a read-only folder refuses nothing unless the
    // writes run as another user.
    const int code = testcommon::AsOrdinaryUser(readOnly, [&] {
        ::chmod(readOnly.c_str(), 0555);
        const platform::WriteOutcome outcome = platform::WriteFileReplacing(readOnly + "/view.xml", "new", 3);
        const platform::WriteOutcome fresh = platform::WriteFileReplacing(readOnly + "/fresh.xml", "new", 3);
        ::chmod(readOnly.c_str(), 0755);
        // Replacing view.xml needs a new file beside it, so it is the folder's rights that count
        // and the failure comes at Create. The outcome still has to say that the target was there.
        if (outcome.failed != platform::WriteStep::Create || outcome.error != EACCES || !outcome.targetExisted)
            return 1;
        if (fresh.failed != platform::WriteStep::Create || fresh.targetExisted)
            return 2;
        return Names(readOnly) == std::vector<std::string>{"view.xml"} && Read(readOnly + "/view.xml") == "old" ? 0 : 3;
    });
    if (code == testcommon::kNoOrdinaryUser)
        GTEST_SKIP() << "no ordinary user reaches the test's folder";
    EXPECT_EQ(code, 0) << "the failed check's number";
}

TEST(FileReplacement, ARemovedFolderIsToldAndNothingIsMade)
{
    Folder folder;
    const std::string gone = folder / "gone";
    const platform::WriteOutcome outcome = platform::WriteFileReplacing(gone + "/cap.jpg", "x", 1);
    EXPECT_EQ(outcome.failed, platform::WriteStep::Create);
    EXPECT_EQ(outcome.error, ENOENT);
    EXPECT_EQ(outcome.reason, std::strerror(ENOENT));
    EXPECT_EQ(outcome.target, gone + "/cap.jpg");
    EXPECT_FALSE(outcome.targetExisted);
    // The writer does not create a missing parent folder.
    EXPECT_FALSE(fs::exists(gone));
}

TEST(FileReplacement, ALinkAtTheNameIsReplacedUnlessTheOwnLinkIsToBeFollowed)
{
    Folder folder;
    const std::string users = folder / "notes.txt";
    Put(users, "the user's notes");
    const std::string link = folder / "cap.jpg";
    ASSERT_EQ(::symlink("notes.txt", link.c_str()), 0);

    // With the default options the name itself is replaced. The link goes and the file it led to
    // keeps its content.
    const platform::WriteOutcome replaced = platform::WriteFileReplacing(link, "jpeg", 4);
    ASSERT_TRUE(replaced.ok()) << replaced.reason;
    EXPECT_TRUE(replaced.targetExisted);
    EXPECT_FALSE(IsLink(link));
    EXPECT_EQ(Read(link), "jpeg");
    EXPECT_EQ(Read(users), "the user's notes");

    // The streaming and copying forms the same; a dangling link too.
    const std::string dangling = folder / "gone.zip";
    ASSERT_EQ(::symlink("nowhere/gone", dangling.c_str()), 0);
    const std::string copied = folder / "copied.txt";
    ASSERT_EQ(::symlink("notes.txt", copied.c_str()), 0);
    platform::FileReplacement stream = platform::FileReplacement::Begin(dangling);
    stream.Write("zip", 3);
    EXPECT_TRUE(stream.Commit().ok());
    EXPECT_EQ(Read(dangling), "zip");
    // The source is a plain file by now, since the write above replaced the link with the jpeg
    // text. Only the target name is a link here.
    EXPECT_TRUE(platform::CopyFileReplacing(link, copied).ok());
    EXPECT_FALSE(IsLink(copied));
    EXPECT_EQ(Read(users), "the user's notes");

    // The settings file's rule: the user's own link to the user's own file is written through.
    const std::string settings = folder / "Settings.xml";
    ASSERT_EQ(::symlink("notes.txt", settings.c_str()), 0);
    const platform::WriteOutcome through =
        platform::WriteFileReplacing(settings, "<settings/>", 11, {.link = platform::LinkAtName::FollowOwnLink});
    ASSERT_TRUE(through.ok()) << through.reason;
    // written names the file behind the link, while the link itself stays in place.
    EXPECT_EQ(through.written, users);
    EXPECT_TRUE(IsLink(settings));
    EXPECT_EQ(Read(users), "<settings/>");
    // And one to nothing is refused, with the reason, the link left.
    const std::string broken = folder / "Broken.xml";
    ASSERT_EQ(::symlink("missing.xml", broken.c_str()), 0);
    // Writing through this link would create missing.xml, a file the user never had, so the
    // refusal has to come before anything is made.
    const platform::WriteOutcome refused =
        platform::WriteFileReplacing(broken, "x", 1, {.link = platform::LinkAtName::FollowOwnLink});
    EXPECT_EQ(refused.failed, platform::WriteStep::Link);
    EXPECT_EQ(refused.reason, "the name is a link to a file that does not exist, which is not written through");
    EXPECT_TRUE(IsLink(broken));
    EXPECT_FALSE(fs::exists(folder / "missing.xml"));
}

// The writer's own file beside the target is made exclusively: files and links of the user's
// that look like one are never opened, replaced or removed.
TEST(FileReplacement, FilesOfTheUserAtTheTemporaryNamesStay)
{
    Folder folder;
    const std::string target = folder / "map.png";
    const std::string outside = folder / "elsewhere.txt";
    Put(outside, "elsewhere");
    const std::vector<std::string> planted = {".map.png.aaaaaa", ".map.png.XXXXXX", "map.png.XXXXXX", ".map.png.tmp"};
    // Each planted file holds its own name as text, so one that was overwritten or swapped shows
    // in the comparison below.
    for (const std::string& name : planted)
        Put(folder / name, name);
    ASSERT_EQ(::symlink("elsewhere.txt", (folder / ".map.png.linked").c_str()), 0);
    // Every round makes one abandoned and one finished write, so both the clean-up and the rename
    // get twenty chances to touch a planted name.
    for (int i = 0; i < 20; ++i) {
        platform::FileReplacement failed = platform::FileReplacement::Begin(target);
        failed.Write("half", 4);
        failed.Abandon();
        ASSERT_TRUE(platform::WriteFileReplacing(target, "png", 3).ok());
    }
    for (const std::string& name : planted)
        EXPECT_EQ(Read(folder / name), name);
    EXPECT_EQ(Read(outside), "elsewhere");
    // The three beyond the planted ones are map.png, elsewhere.txt and the link .map.png.linked.
    EXPECT_EQ(Names(folder.path()).size(), planted.size() + 3);
}

TEST(FileReplacement, AFolderAtTheNameOrATooLongNameFailsWithTheOldNameAsItWas)
{
    Folder folder;
    const std::string directory = folder / "views";
    fs::create_directory(directory);
    Put(directory + "/inside", "kept");
    // The folder is only in the way at the final rename, when the new file has already been
    // written beside it. The list of names below shows that this file was removed again.
    const platform::WriteOutcome onFolder = platform::WriteFileReplacing(directory, "x", 1);
    EXPECT_EQ(onFolder.failed, platform::WriteStep::Rename);
    EXPECT_EQ(onFolder.error, EISDIR);
    EXPECT_EQ(Read(directory + "/inside"), "kept");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"views"});

    // The longest name a folder holds still gets a temporary name of its own.
    const std::string longest = folder / std::string(255, 'n');
    // A temporary name made by adding characters to these 255 would be too long for the folder, so
    // the writer cannot simply extend the target's name.
    EXPECT_TRUE(platform::WriteFileReplacing(longest, "x", 1).ok());
    const platform::WriteOutcome tooLong = platform::WriteFileReplacing(folder / std::string(256, 'n'), "x", 1);
    EXPECT_EQ(tooLong.failed, platform::WriteStep::Create);
    EXPECT_EQ(tooLong.error, ENAMETOOLONG);
    EXPECT_EQ(Names(folder.path()).size(), 2u);
}

TEST(MoveFileReplacing, RenamesOverTheTargetKeepsItsRightsAndLeavesAFileOntoItself)
{
    Folder folder;
    const testcommon::ScopedUmask mask(022);
    const std::string source = folder / ".replay.tmp";
    const std::string target = folder / "Replay.qrd";
    Put(source, "replay");
    ::chmod(source.c_str(), 0600);
    // The target does not exist yet, so it gets a new file's rights under the mask, 0644, and not
    // the 0600 of the source.
    const platform::WriteOutcome moved = platform::MoveFileReplacing(source, target);
    ASSERT_TRUE(moved.ok()) << moved.reason;
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(Read(target), "replay");
    EXPECT_EQ(testcommon::FileRights(target.c_str()), 0644u);

    // A move done as copy and remove would lose the only file here. The outcome is a success
    // marked sameFile, and the content stays.
    const platform::WriteOutcome itself = platform::MoveFileReplacing(target, target);
    EXPECT_TRUE(itself.ok());
    EXPECT_TRUE(itself.sameFile);
    EXPECT_EQ(Read(target), "replay");

    // A source that is gone: the target stays.
    const platform::WriteOutcome missing = platform::MoveFileReplacing(folder / "none", target);
    EXPECT_EQ(missing.failed, platform::WriteStep::OpenSource);
    EXPECT_EQ(Read(target), "replay");
}

}  // namespace

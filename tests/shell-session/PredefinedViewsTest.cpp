// Predefined spectrum views copied into the saved views and made the sensor's defaults.
#include "session/PredefinedViews.h"

#include "common/SmallFileSystem.h"
#include "common/TestRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// The tests write small predefined view files to temporary folders, run the install and check both
// the copied files and the defaults it set. This struct plays the part of the settings: one
// callback tells the install whether a default exists, the other records each default it sets.
// Setting one makes the first callback answer true, so a second run with the same object sees the
// first run's effect. The file name alone decides the view's name, index and sensor type.
struct Defaults {
    std::map<int, QString> views;
    bool set = false;
    PredefinedViewSettings Settings()
    {
        // Both callbacks hold a pointer to this object, so it has to outlive the returned settings
        // and must not be moved meanwhile.
        return {[this](std::string_view key) { return key == "WIFI" && set; },
                [this](const QString& name, int index, std::string_view key) {
                    EXPECT_EQ(key, "WIFI");
                    views[index] = name;
                    set = true;
                }};
    }
};

// The folder must exist already, as a stream that fails to open reports nothing here. The
// temporary stream closes at the end of the statement, so the text is on file before the next
// step.
void Write(const fs::path& path, const char* text)
{
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as an empty string, so a comparison with real text fails as
// it should.
std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PredefinedViews, NumberedLowerCaseNamesOnlyAndASavedViewOfTheNameStays)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    // The saved views folder is not created here; each test makes what it needs.
    const PredefinedViewFolders folders{root / "Predefined", root / "LocalSettings" / "SavedSpectrumViews"};
    fs::create_directories(folders.predefined);
    Write(folders.predefined / "Office.2.dsv.wifi", "new office");
    Write(folders.predefined / "Office.dsv.wifi", "no number");
    Write(folders.predefined / "Lab.1.DSV.wifi", "upper case marker");
    // The type is matched without regard to case, while the ".dsv." marker must be lower case.
    // This file is therefore installed and Lab is not.
    Write(folders.predefined / "Field.1.dsv.WIFI", "upper case type");
    Write(folders.predefined / "Dock.1.dsv.rfid", "other type");
    Write(folders.predefined / "Overview.1x.dsv.wifi", "not a number");
    Write(folders.predefined / "Extra.3.dsv.wifi", "no third default");
    fs::create_directories(folders.savedViews / "WIFI");
    Write(folders.savedViews / "WIFI" / "Office.xml", "user's office");
    // The type folder exists but no default is set yet (a lost settings file), so the install
    // runs: the user's view of the name stays and becomes the default.

    Defaults defaults;
    // The count is of views made defaults, not of files copied: Field is copied, and Office counts
    // although the user's file is kept.
    EXPECT_EQ(InstallPredefinedViews(folders, 1, "WIFI", defaults.Settings()), 2);
    // Each index is the number in the file name less one, so Office.2 gives 1 and Field.1 gives 0.
    EXPECT_EQ(defaults.views, (std::map<int, QString>{{1, "Office"}, {0, "Field"}}));
    EXPECT_EQ(Read(folders.savedViews / "WIFI" / "Office.xml"), "user's office");
    EXPECT_EQ(Read(folders.savedViews / "WIFI" / "Field.xml"), "upper case type");
    EXPECT_FALSE(fs::exists(folders.savedViews / "WIFI" / "Lab.xml"));
    EXPECT_FALSE(fs::exists(folders.savedViews / "WIFI" / "Dock.xml"));
    EXPECT_FALSE(fs::exists(folders.savedViews / "WIFI" / "Overview.xml"));
    EXPECT_FALSE(fs::exists(folders.savedViews / "WIFI" / "Extra.xml"));

    // An existing folder with a default set is left alone.
    fs::remove(folders.savedViews / "WIFI" / "Field.xml");
    EXPECT_EQ(InstallPredefinedViews(folders, 1, "WIFI", defaults.Settings()), 0);
    EXPECT_FALSE(fs::exists(folders.savedViews / "WIFI" / "Field.xml"));

    // The installation's file a view falls back to: the one installed for its index and type.
    EXPECT_EQ(PredefinedViewFile(folders.predefined, 1, 1), folders.predefined / "Office.2.dsv.wifi");
    EXPECT_EQ(PredefinedViewFile(folders.predefined, 1, 0), folders.predefined / "Field.1.dsv.WIFI");
    EXPECT_EQ(PredefinedViewFile(folders.predefined, 2, 0), folders.predefined / "Dock.1.dsv.rfid");
    // There is a file for type 2 at index 0 only, so index 1 finds none.
    EXPECT_EQ(PredefinedViewFile(folders.predefined, 2, 1), std::nullopt);
    // A folder that does not exist gives no file and must not throw.
    EXPECT_EQ(PredefinedViewFile(root / "missing", 1, 0), std::nullopt);
}

// Whatever holds a view's name is left as it is: a link is never written through nor replaced.
TEST(PredefinedViews, ALinkAtTheNameStaysAndSoDoesWhatItLeadsTo)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const PredefinedViewFolders folders{root / "Predefined", root / "LocalSettings" / "SavedSpectrumViews"};
    fs::create_directories(folders.predefined);
    fs::create_directories(folders.savedViews / "WIFI");
    Write(folders.predefined / "Office.1.dsv.wifi", "predefined");
    Write(root / "notes.txt", "the user's notes");
    struct Case {
        const char* what;
        fs::path leadsTo;
    };
    // The link to nothing is the harder case: fs::exists follows links and answers false for it,
    // so a check by that alone would let the copy write through and create missing.xml.
    for (const Case& c : {Case{"to a file of the user's", root / "notes.txt"}, Case{"to nothing", root / "missing.xml"}}) {
        SCOPED_TRACE(c.what);
        const fs::path name = folders.savedViews / "WIFI" / "Office.xml";
        // Removes the link itself and not its target. In the first round there is nothing to
        // remove, which is no error.
        fs::remove(name);
        fs::create_symlink(c.leadsTo, name);
        // A fresh object for each case, since a default left from the first would stop the second
        // install.
        Defaults defaults;
        EXPECT_EQ(InstallPredefinedViews(folders, 1, "WIFI", defaults.Settings()), 1);
        EXPECT_TRUE(fs::is_symlink(name));
        EXPECT_EQ(fs::read_symlink(name), c.leadsTo);
        EXPECT_EQ(Read(root / "notes.txt"), "the user's notes");
        EXPECT_FALSE(fs::exists(root / "missing.xml"));
        // The link is the only entry, so no temporary or renamed copy was left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(folders.savedViews / "WIFI"), fs::directory_iterator()), 1);
    }
}

// A full disk: no view is left under the name, whole or in part, and no default is set, so
// that the next start tries again.
TEST(PredefinedViews, AViewThatCannotBeCopiedLeavesNothingAndSetsNoDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "Predefined");
    fs::create_directories(root / "disk");
    // 64 KiB would fit easily into the empty 256 KiB file system, so the copy can fail only
    // because the disk is filled first.
    Write(root / "Predefined" / "Office.1.dsv.wifi", std::string(64 * 1024, 'v').c_str());
    const int result = testcommon::InSmallFileSystem((root / "disk").string(), 256 * 1024, [&](const std::string& disk) {
        const PredefinedViewFolders folders{root / "Predefined", fs::path(disk) / "SavedSpectrumViews"};
        // Made before the disk is filled, when there is still room for it.
        fs::create_directories(folders.savedViews / "WIFI");
        // 2 tells a disk that could not be filled from a wrong install, which gives 1.
        if (!testcommon::FillFileSystem(disk))
            return 2;
        Defaults defaults;
        const int installed = InstallPredefinedViews(folders, 1, "WIFI", defaults.Settings());
        const bool empty = fs::is_empty(folders.savedViews / "WIFI");
        // All three must hold for 0: nothing counted, no default set and no partial file in the
        // folder.
        return installed == 0 && !defaults.set && empty ? 0 : 1;
    });
    TESTS_REQUIRE(result != testcommon::kNoSmallFileSystem, "this kernel allows no private tmpfs mount");
    EXPECT_EQ(result, 0);
}

TEST(PredefinedViews, NameParsing)
{
    // The name is everything before the last number, so My.Office.1 keeps its inner dot. A leading
    // zero is allowed: 02 is read as 2 and gives index 1. With no name before the number, as in
    // 2.dsv.wifi, the file is refused.
    const struct {
        const char* file;
        bool ok;
        const char* name;
        int index;
    } cases[] = {
        {"Office.2.dsv.wifi", true, "Office", 1},
        {"My.Office.1.dsv.rfid", true, "My.Office", 0},
        {"Office.dsv.wifi", false, "", 0},
        // Only the two default views, and only a number standing alone before ".dsv.".
        {"Overview.1x.dsv.wifi", false, "", 0},
        {"My.Office.12abc.dsv.rfid", false, "", 0},
        {"Office.0.dsv.wifi", false, "", 0},
        {"Office.3.dsv.wifi", false, "", 0},
        {"Office.02.dsv.wifi", true, "Office", 1},
        {"Office.x2.dsv.wifi", false, "", 0},
        {"2.dsv.wifi", false, "", 0},
        {"Lab.1.DSV.wifi", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString name;
        // A value no name can give, so a parse that succeeds without setting the index is caught.
        int index = -7;
        EXPECT_EQ(ParsePredefinedViewName(QString::fromLatin1(c.file), name, index), c.ok);
        // After a refusal the two outputs are not checked, so callers should not count on them.
        if (c.ok) {
            EXPECT_EQ(name, QString::fromLatin1(c.name));
            EXPECT_EQ(index, c.index);
        }
    }
}

}  // namespace

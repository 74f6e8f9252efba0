// Start-up: data folders, the pointer file (the user's, else the installed one) and its data file.
#include "core/Startup.h"
#include "halvick-core/DataFixtures.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvick {
namespace {

using test::makeDataFile;

// Writes the bytes unchanged, as the file is not opened in text mode, so CR LF endings reach the
// loader as given. An existing file is replaced, and the QFile closes on return, before a test
// loads the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Startup : public ::testing::Test {
protected:
    // Builds an installed program with one product and no user data. Only the program folder is
    // made; the user's folder is left for the code under test to create. A fatal failure here
    // keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("program")));
        locations = {root.filePath(QStringLiteral("user/Halvick")), root.filePath(QStringLiteral("program"))};
        makeDataFile(QDir(locations.programFolder).filePath(QStringLiteral("installed.hvd")),
                     {QStringLiteral("Installed"), "1", "0", "0.002", "40", "0.2", "0.1", "80", QStringLiteral("old date")});
        // The name in a pointer file is relative to the folder of that pointer file.
        writeFile(QDir(locations.programFolder).filePath(kPointerFileName), "installed.hvd\n");
    }
    QTemporaryDir root;
    DataLocations locations;
};

TEST_F(Startup, InstalledDataAndTheUsersFolders)
{
    const StartupData data = loadStartupData(locations);
    ASSERT_TRUE(data.ok()) << data.error.toStdString();
    ASSERT_EQ(data.catalogue.size(), 1u);
    EXPECT_EQ(data.catalogue[0].name, "Installed");
    EXPECT_EQ(dataAgeText(data.date), "The current data file was produced on old date");
    // Nothing before the load made these folders, so the load itself must have done it, parents
    // included.
    EXPECT_TRUE(QFileInfo(locations.dataFolder + "/archive").isDir());
    EXPECT_TRUE(QFileInfo(locations.dataFolder + "/imported").isDir());
}

TEST_F(Startup, UsersPointerFileWinsAndMayEndInCrLf)
{
    // The data file goes into "imported" before anything is loaded, so the folders must be made
    // first.
    ASSERT_TRUE(ensureDataFolders(locations.dataFolder));
    makeDataFile(QDir(locations.dataFolder).filePath(QStringLiteral("imported/new.hvd")),
                 {QStringLiteral("New"), "1", "0", "0.002", "40", "0.2", "0.1", "80", QStringLiteral("new date")});
    // The installed pointer file from SetUp is still there, so finding "New" proves that the
    // user's one is preferred. Only the first line counts, and its carriage return must not become
    // part of the file name.
    writeFile(QDir(locations.dataFolder).filePath(kPointerFileName), "imported/new.hvd\r\nignored second line\r\n");
    const StartupData data = loadStartupData(locations);
    ASSERT_TRUE(data.ok()) << data.error.toStdString();
    ASSERT_EQ(data.catalogue.size(), 1u);
    EXPECT_EQ(data.catalogue[0].name, "New");
    EXPECT_EQ(data.date, "new date");
}

TEST_F(Startup, PointerFileFaults)
{
    struct Case {
        const char* what;
        QByteArray pointer;  // empty: no pointer file anywhere
        const char* expected;
    };
    const Case cases[] = {
        {"no pointer file", {}, "is missing from"},
        {"empty first line", "\r\nfoo.hvd\n", "names no data file"},
        {"missing data file", "gone.hvd\n", "gone.hvd\" does not exist"},
        // Read no further than a path can be: the line is refused, not read in whole.
        {"huge first line", QByteArray(1024 * 1024, 'a'), "its first line is longer than 4098 bytes"},
    };
    for (const Case& c : cases) {
        // Removes the pointer file of SetUp or of the previous case. In the first case nothing
        // replaces it, and installed.hvd, though still in the folder, must not be loaded without a
        // pointer to it.
        QFile::remove(QDir(locations.programFolder).filePath(kPointerFileName));
        if (!c.pointer.isEmpty())
            writeFile(QDir(locations.programFolder).filePath(kPointerFileName), c.pointer);
        const StartupData data = loadStartupData(locations);
        EXPECT_FALSE(data.ok()) << c.what;
        EXPECT_TRUE(data.catalogue.empty()) << c.what;
        EXPECT_TRUE(data.error.contains(QString::fromUtf8(c.expected))) << c.what << ": " << data.error.toStdString();
    }
}

} // namespace
} // namespace halvick

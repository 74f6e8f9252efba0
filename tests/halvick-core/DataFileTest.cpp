// Loading data files made by the catalogue's script, good and bad.
#include "core/DataFile.h"
#include "halvick-core/DataFixtures.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvick {
namespace {

using test::makeDataFile;

// One product as eight items, in the order the loader expects: the name, then k1 to k7. Only the
// name and k1 vary, so a test can tell products apart by them.
QStringList productItems(const QString& name, const QString& k1 = QStringLiteral("0.4"))
{
    return {name, k1, QStringLiteral("0.00125"), QStringLiteral("0.0023"), QStringLiteral("40"),
            QStringLiteral("0.116"), QStringLiteral("0.0319"), QStringLiteral("80")};
}

// Each test gets its own temporary folder, which is deleted with the fixture, so no data file
// carries over from one test to the next.
class DataFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder;
};

TEST_F(DataFile, TwoProductsAndTheDate)
{
    const QString file = path("two.hvd");
    // Two products of eight items and the closing date make 17 items. The second k1 is written as
    // 1e-1 to show that exponents are read.
    makeDataFile(file, productItems(QStringLiteral("First")) + productItems(QStringLiteral("Second"), "1e-1")
                           + QStringList{QStringLiteral("1 December 2026")});
    const DataFileContents contents = loadDataFile(file);
    ASSERT_TRUE(contents.ok()) << contents.error.toStdString();
    ASSERT_EQ(contents.catalogue.size(), 2u);
    EXPECT_EQ(contents.catalogue[0].name, "First");
    EXPECT_EQ(contents.catalogue[1].name, "Second");
    // Compared exactly: 1e-1 and 0.1 must give the same double, and the other six constants must
    // land in their own places.
    EXPECT_EQ(contents.catalogue[1].k, (std::array<double, 7>{0.1, 0.00125, 0.0023, 40, 0.116, 0.0319, 80}));
    EXPECT_EQ(contents.date, "1 December 2026");
}

TEST_F(DataFile, DateOnlyIsAnEmptyCatalogue)
{
    const QString file = path("date.hvd");
    // The smallest valid file: zero products of eight items plus the date, which is the last item.
    makeDataFile(file, {QStringLiteral("2026-12-01")});
    const DataFileContents contents = loadDataFile(file);
    ASSERT_TRUE(contents.ok()) << contents.error.toStdString();
    EXPECT_TRUE(contents.catalogue.empty());
    EXPECT_EQ(contents.date, "2026-12-01");
}

TEST_F(DataFile, NamesWhoseStoredBytesLookLikeDelimitersLoadWhole)
{
    // Ó, õ, ò and Ý are stored as a comma, a line break, a carriage return and a quote.
    const QString name = QStringLiteral("Câble Ó, õ ò Ý € end");
    const QString file = path("accents.hvd");
    // The plain product after the accented one shows that the reader still finds the right item
    // boundary once the difficult name is over.
    makeDataFile(file, productItems(name) + productItems(QStringLiteral("After")) + QStringList{QStringLiteral("date")});
    const DataFileContents contents = loadDataFile(file);
    ASSERT_TRUE(contents.ok()) << contents.error.toStdString();
    ASSERT_EQ(contents.catalogue.size(), 2u);
    EXPECT_EQ(contents.catalogue[0].name, name);
    EXPECT_EQ(contents.catalogue[1].name, "After");
}

TEST_F(DataFile, BadFilesLoadNothingAndSayWhy)
{
    struct Case {
        const char* what;
        QStringList items;  // empty: no file is made
        const char* expected;
    };
    const QStringList one = productItems(QStringLiteral("One"));
    const QStringList two = one + productItems(QStringLiteral("Two"));
    QStringList withAbc = two + QStringList{QStringLiteral("date")};
    // Lists count from 0 but messages from 1. Index 8 + 3 = 11 skips the first product, then the
    // second one's name, k1 and k2, so it is item 12, k3 of "Two".
    withAbc[8 + 3] = QStringLiteral("abc");
    QStringList withInf = two + QStringList{QStringLiteral("date")};
    // Index 5 is item 6: the name is item 1, so k5 is item 6. A number parser may accept "inf",
    // but the loader has to refuse it.
    withInf[5] = QStringLiteral("inf");
    QStringList noName = two + QStringList{QStringLiteral("date")};
    // Index 8 is the first item of the second product, its name, reported as item 9.
    noName[8] = QString();
    // A valid count is a multiple of eight plus one. Two products without a date give 16 and with
    // two closing items 18, so both are refused by count; the other three lists have 17 items and
    // fail on their content.
    const Case cases[] = {
        {"16 items", two, "holds 16 items"},
        {"18 items", two + QStringList{QStringLiteral("date"), QStringLiteral("more")}, "holds 18 items"},
        {"abc", withAbc, "item 12 (k3 of \"Two\"), \"abc\", is not a number"},
        {"inf", withInf, "item 6 (k5 of \"One\"), \"inf\", is not a number"},
        {"no name", noName, "item 9 holds no product name"},
    };
    for (const Case& c : cases) {
        const QString file = path("bad.hvd");
        makeDataFile(file, c.items);
        const DataFileContents contents = loadDataFile(file);
        EXPECT_FALSE(contents.ok()) << c.what;
        // The faults in "Two" come after a complete first product, which must not be left in the
        // catalogue either.
        EXPECT_TRUE(contents.catalogue.empty()) << c.what;
        EXPECT_TRUE(contents.error.contains(QString::fromUtf8(c.expected))) << c.what << ": " << contents.error.toStdString();
        EXPECT_TRUE(contents.error.contains(file)) << c.what;
    }
}

TEST_F(DataFile, MissingAndUnreadableFiles)
{
    const DataFileContents missing = loadDataFile(path("none.hvd"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("does not exist"))) << missing.error.toStdString();
    EXPECT_TRUE(missing.error.contains(path("none.hvd")));

    // A folder in the file's place cannot be read as a file, even by root.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.hvd")));
    const DataFileContents unreadable = loadDataFile(path("folder.hvd"));
    EXPECT_FALSE(unreadable.ok());
    EXPECT_TRUE(unreadable.error.contains(QStringLiteral("cannot be read"))) << unreadable.error.toStdString();
    EXPECT_TRUE(unreadable.error.contains(path("folder.hvd")));
}

// A data file that never ends (a device) or is far larger than any catalogue is refused after
// reading no more than the limit.
TEST_F(DataFile, EndlessAndHugeFilesAreRefused)
{
    // The device has no end and its reported size says nothing of that, so the limit has to hold
    // while reading and not just in a size check made beforehand.
    for (const QString& huge : {QStringLiteral("/dev/zero"), path("huge.hvd")}) {
        // Only the ordinary file is created and resized; the device is just read.
        if (huge == path("huge.hvd")) {
            QFile file(huge);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Four times the 16 MB limit. The QFile closes at the end of this block, before the
            // loader opens the path.
            ASSERT_TRUE(file.resize(64 * 1024 * 1024));  // sparse: costs no disk
        }
        const DataFileContents contents = loadDataFile(huge);
        EXPECT_FALSE(contents.ok()) << huge.toStdString();
        EXPECT_TRUE(contents.error.contains(QStringLiteral("is larger than 16 MB"))) << contents.error.toStdString();
    }
}

} // namespace
} // namespace halvick

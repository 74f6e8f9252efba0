// The graph-type table, the names of the view file a recording carries, the spectrum-view
// stand-in and how the state machine finds a spectrum view behind a frame.
#include "BSpectrumViewStub.h"
#include "FrameTestSupport.h"

#include "ports/BSpectrumViewFiles.h"
#include "ports/GraphTypeTable.h"
#include "ui/frames/FrameViews.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Call = BSpectrumViewStub::Call;

namespace {

TEST(GraphTypeTable, ListsTheTwelveKindsInMatchingOrder)
{
    std::vector<std::uint32_t> ids;
    for (const GraphTypeEntry& entry : GraphTypeTable())
        ids.push_back(entry.commandId);
    // The order is that of the table and not of the numbers: 32788 comes before 32787, and 32798
    // before 32796. Sorting the table would break this.
    EXPECT_THAT(ids, ElementsAre(32783, 32784, 32785, 32788, 32787, 32799, 32798, 32796, 32797, 32795, 32800, 32801));
    // Filled in place by the graph windows: the same row is found again.
    GraphTypeEntry* pvf = FindGraphType(32787);
    ASSERT_NE(pvf, nullptr);
    // Compares addresses, not contents, so the lookup must return the row inside the table; what
    // is written through the pointer is then seen by later lookups.
    EXPECT_EQ(pvf, &GraphTypeTable()[4]);
    // This number lies between listed ids but has no row, and the lookup answers null for it.
    EXPECT_EQ(FindGraphType(32786), nullptr);
}

TEST(BSpectrumViewFiles, TheTemporaryFileStaysInsideTheFolder)
{
    const std::filesystem::path folder = "/run/private";
    struct Case {
        const char* what;
        QString name;
        unsigned index;
        std::string file;
    };
    // A name that can't serve as a plain file name is not repaired but replaced by the unnamed
    // form, which counts from 1: index 1 gives "__unnamed2__.xml". The longest name has 251 bytes,
    // which with the four of ".xml" makes 255; one more byte falls back as well.
    const std::vector<Case> cases = {
        {"named", QStringLiteral("Lab"), 0, "Lab.xml"},
        {"unnamed first", QString(), 0, "__unnamed1__.xml"},
        {"unnamed second", QString(), 1, "__unnamed2__.xml"},
        {"a folder part", QStringLiteral("../../home/user/.bashrc"), 0, "__unnamed1__.xml"},
        {"backslash", QStringLiteral("a\\b"), 0, "__unnamed1__.xml"},
        {"dot", QStringLiteral("."), 1, "__unnamed2__.xml"},
        {"dot dot", QStringLiteral(".."), 0, "__unnamed1__.xml"},
        {"longest", QString(251, QLatin1Char('x')), 0, std::string(251, 'x') + ".xml"},
        {"too long", QString(252, QLatin1Char('x')), 0, "__unnamed1__.xml"},
        {"non-ASCII", QStringLiteral("Büro 2"), 0, "Büro 2.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BSpectrumViewFiles::TempViewFile(folder, c.name, c.index), folder / c.file) << c.what;
    // Without a folder the result is empty, not a relative path that would land in the current
    // directory.
    EXPECT_TRUE(BSpectrumViewFiles::TempViewFile({}, QStringLiteral("Lab"), 0).empty());
}

TEST(BSpectrumViewFiles, PlainFileNamesStayInTheirFolder)
{
    struct Case {
        QString name;
        bool plain;
    };
    // The limit counts UTF-8 bytes, not characters: 126 two-byte letters are refused although 251
    // one-byte letters pass. The NUL case passes its length explicitly, or the text would end at
    // "a". Only "." and ".." are special, so three dots are an ordinary name.
    const std::vector<Case> cases = {
        {QStringLiteral("Lab"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral(".hidden"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QString::fromUtf16(u"a\0b", 3), false},
        {QString(251, QLatin1Char('x')), true},
        {QString(252, QLatin1Char('x')), false},
        {QString(125, QChar(0xE9)), true},   // 250 bytes
        {QString(126, QChar(0xE9)), false},  // 252 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(BSpectrumViewFiles::IsPlainFileName(c.name), c.plain) << c.name.toStdString();
}

TEST(BSpectrumViewFiles, SavedViewFilesAreCutOnACharacterBoundary)
{
    const std::filesystem::path folder = "/data/LocalSettings/SavedSpectrumViews/WIFI";  // 43 units
    const QString smile = QString::fromUtf16(u"\U0001F600");  // two units, four bytes
    struct Case {
        const char* what;
        std::filesystem::path folder;
        QString name;
        QString file;  // empty: no file
    };
    // Two limits apply at once: the file name with its ending may take 255 bytes, and the path
    // without the ending 255 UTF-16 units. In the four-byte case 62 characters take 248 bytes and
    // the ending 4, making 252; a 63rd would give 256. The checks on the result come after
    // cutting, so a name that shrinks to ".." is still refused.
    const std::vector<Case> cases = {
        {"plain", folder, QStringLiteral("Lab"), QStringLiteral("Lab.xml")},
        {"folder with a slash", "/data/views/", QStringLiteral("Lab"), QStringLiteral("Lab.xml")},
        {"a folder part", folder, QStringLiteral("a/b"), QString()},
        {"dot", folder, QStringLiteral("."), QString()},
        {"dot dot", folder, QStringLiteral(".."), QString()},
        {"NUL", folder, QString::fromUtf16(u"a\0b", 3), QString()},
        {"empty", folder, QString(), QString()},
        // 300 three-byte characters: 83 of them (249 bytes) fit with ".xml" into 255 bytes.
        {"multi-byte", folder, QString(300, QChar(0x20AC)), QString(83, QChar(0x20AC)) + QStringLiteral(".xml")},
        {"four-byte", folder, smile.repeated(300), smile.repeated(62) + QStringLiteral(".xml")},
        // A long folder leaves 255 - 241 = 14 units for the name.
        {"long folder", "/" + std::string(239, 'f'), QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
         QStringLiteral("abcdefghijklmn.xml")},
        // 15 units: seven pairs, the eighth is not split.
        {"pair at the edge", "/" + std::string(238, 'f'), smile.repeated(10), smile.repeated(7) + QStringLiteral(".xml")},
        // Cut down to "..", which would leave the folder.
        {"cut to dot dot", "/" + std::string(251, 'f'), QStringLiteral("..abc"), QString()},
        {"no room", "/" + std::string(254, 'f'), QStringLiteral("Lab"), QString()},
        {"no folder", {}, QStringLiteral("Lab"), QString()},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = BSpectrumViewFiles::SavedViewFile(c.folder, c.name);
        // An empty expectation means the name or folder is refused, so the length checks below
        // don't apply to it.
        if (c.file.isEmpty()) {
            EXPECT_TRUE(file.empty()) << c.what << ": " << file;
            continue;
        }
        // Joining paths adds a separator only where one is missing, so the folder that ends in a
        // slash works too.
        EXPECT_EQ(file, c.folder / c.file.toStdString()) << c.what;
        EXPECT_LE(file.filename().string().size(), 255u) << c.what;
        // The four units taken off are ".xml", which the path limit does not count.
        EXPECT_LE(QString::fromStdString(file.string()).size() - 4, 255) << c.what;
    }
}

TEST(BSpectrumViewFiles, TheViewNameComesBackFromTheFile)
{
    struct Case {
        QString path;
        unsigned index;
        QString name;
    };
    // Only the last ending is cut, so "my.view.xml" keeps its inner dot. The unnamed form turns
    // back into an empty name only for the view whose number it carries: "__unnamed2__" is unnamed
    // for index 1 but a real name for index 0.
    const std::vector<Case> cases = {
        {QStringLiteral("/tmp/p/Lab.xml"), 0, QStringLiteral("Lab")},
        {QStringLiteral("/tmp/p/my.view.xml"), 0, QStringLiteral("my.view")},
        {QStringLiteral("/tmp/p/__unnamed2__.xml"), 1, QString()},
        {QStringLiteral("/tmp/p/__unnamed2__.xml"), 0, QStringLiteral("__unnamed2__")},
        {QStringLiteral("plain"), 0, QStringLiteral("plain")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BSpectrumViewFiles::ViewNameFromFile(c.path, c.index), c.name) << c.path.toStdString();
}

TEST(BSpectrumViewStub, RecordsTheCallsOfBothViewsInOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<Call> log;
    BSpectrumViewStub first(0, folder.path().toStdString(), &log);
    BSpectrumViewStub second(1, folder.path().toStdString(), &log);
    first.SetViewName(QStringLiteral("Lab"));

    const QString firstFile = first.SaveToTempFile();
    const QString secondFile = second.SaveToTempFile();
    // The files are opened in the opposite order to the saves, so the shared log must show the
    // true order of calls and not one grouped by view.
    second.OpenViewFile(secondFile, true);
    first.OpenViewFile(firstFile, false);
    first.LoadDefaultView();

    EXPECT_EQ(firstFile, folder.filePath(QStringLiteral("Lab.xml")));
    EXPECT_EQ(secondFile, folder.filePath(QStringLiteral("__unnamed2__.xml")));
    QFile written(secondFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<SpectrumViewSettings><OpenPlots/></SpectrumViewSettings>"));
    EXPECT_EQ(first.ViewName(), QStringLiteral("Lab"));
    // The second view had no name and saved as "__unnamed2__.xml"; opening that file with index 1
    // leads back to the empty name.
    EXPECT_EQ(second.ViewName(), QString());
    EXPECT_THAT(log, ElementsAre(Call{Call::Kind::SaveToTempFile, 0, firstFile, false},
                                 Call{Call::Kind::SaveToTempFile, 1, secondFile, false},
                                 Call{Call::Kind::OpenViewFile, 1, secondFile, true},
                                 Call{Call::Kind::OpenViewFile, 0, firstFile, false},
                                 Call{Call::Kind::LoadDefaultView, 0, QString(), false}));
    // The shared log holds five calls, while each stub's own list holds just its own: two opens
    // and saves plus the default view for the first.
    EXPECT_EQ(first.Calls().size(), 3u);

    // An empty folder gives an empty target, so no file is opened at all.
    BSpectrumViewStub noFolder(0, {});
    EXPECT_EQ(noFolder.SaveToTempFile(), QString());
    // Here the target path is valid, but opening it fails because the folder does not exist. The
    // failed save is still recorded, with an empty path.
    BSpectrumViewStub unwritable(0, "/proc/no-such-folder");
    EXPECT_EQ(unwritable.SaveToTempFile(), QString());
    EXPECT_THAT(unwritable.Calls(), ElementsAre(Call{Call::Kind::SaveToTempFile, 0, QString(), false}));
}

// A spectrum view as the graph windows will make one: a view and the port at once.
class SpectrumTestView : public CBaseView, public BSpectrumViewStub {
public:
    // The empty folder means that saving through this view returns an empty path; the test below
    // needs only LoadDefaultView, which uses no folder.
    SpectrumTestView() : BSpectrumViewStub(0, {}) {}
};

TEST(SpectrumViewOf, FindsTheSpectrumViewBehindAFrame)
{
    // Declared before the frames, so it outlives the TestView that refers to it.
    frames_test::Log log;
    CBaseFrame spectrum;
    auto* view = new SpectrumTestView;
    spectrum.SetView(view);
    CBaseFrame devices;
    devices.SetView(new frames_test::TestView(log, "devices"));

    // The view has two bases, so its port part lies at a different address from its CBaseView
    // part. The cast adjusts the pointer, and the lookup has to arrive at that same port.
    EXPECT_EQ(FrameViews::SpectrumViewOf(&spectrum), static_cast<BSpectrumViewPort*>(view));
    // A view that doesn't implement the port gives null, and so does a null frame, so a caller can
    // pass on whatever frame it has and test just the result.
    EXPECT_EQ(FrameViews::SpectrumViewOf(&devices), nullptr);
    EXPECT_EQ(FrameViews::SpectrumViewOf(nullptr), nullptr);
    // A call through the port found must reach this very view, which the count on view confirms.
    FrameViews::SpectrumViewOf(&spectrum)->LoadDefaultView();
    EXPECT_EQ(view->Calls().size(), 1u);
}

}  // namespace

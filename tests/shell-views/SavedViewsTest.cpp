// The saved views without a window: folders by sensor type, listing, entry texts, the default
// view after a choice, the name check and the paths with their cut.
#include "ViewsTestEnv.h"

#include "savedviews/CViewSave.h"
#include "savedviews/SavedViews.h"

#include "session/BSensorStateMachine.h"
#include "support/StringTable.h"

#include <algorithm>

namespace {

using namespace savedviews;
using viewstest::ViewsTest;
namespace fs = std::filesystem;

// Checks the saved-view functions against real files in the test's own data folder, with no dialog
// running. Tests lay out view files and strays, then compare what the listing returns; Names
// flattens such a list to plain strings, adding " ro" to a read-only view, so that order and
// marking are checked in one comparison. The later tests feed tables of names and choices to the
// text, default and name rules, and finally build paths, which also creates the folders on disk.
std::vector<QString> Names(const SavedViewList& list)
{
    std::vector<QString> names;
    for (const SavedView& view : list.views) {
        names.push_back(view.name + (view.readOnly ? QStringLiteral(" ro") : QString()));
    }
    return names;
}

TEST_F(ViewsTest, EachSensorTypeListsItsOwnFolderSortedWithReadOnlyViewsMarked)
{
    EXPECT_EQ(SubFolderFor(BSensorStateMachine::kSensorTypeWifi), QStringLiteral("SavedSpectrumViews/WIFI"));
    // Only the Wi-Fi type has a folder of its own; the unknown type and a number outside the named
    // types fall back to RFID.
    for (const int other : {BSensorStateMachine::kSensorTypeUnknown, BSensorStateMachine::kSensorTypeRfid, 7}) {
        EXPECT_EQ(SubFolderFor(other), QStringLiteral("SavedSpectrumViews/RFID")) << other;
    }
    // Written in another order than the expected one, Büro, Lab, office, so the listing has to
    // sort.
    WriteView("WIFI", QStringLiteral("office"));
    WriteView("WIFI", QStringLiteral("Lab"), fs::perms(0444));
    WriteView("WIFI", QStringLiteral("Büro"));
    WriteView("RFID", QStringLiteral("Dock"));
    const fs::path wifi = ViewsFolder("WIFI");
    // Not views of ours: no ".xml", a bare ".xml", another case, a folder, and names that are
    // no plain name or do not decode.
    for (const char* other : {"notes.txt", ".xml", "Upper.XML", "..xml", "...xml"}) {
        // Opening for writing creates the empty file, and the temporary closes it at once. Without
        // their ending, "..xml" and "...xml" would leave "." and "..", which are folders and no
        // view names.
        QFile(QString::fromStdString((wifi / other).string())).open(QIODevice::WriteOnly);
    }
    fs::create_directory(wifi / "folder.xml");
    {
        // The byte 0xff never occurs in UTF-8. The file is made with fopen because the raw byte
        // would not survive the way through a QString.
        const std::string undecodable = (wifi / "bad\xff.xml").string();
        std::FILE* file = std::fopen(undecodable.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }

    const SavedViewList listed = ListSavedViews(wifi);
    EXPECT_EQ(listed.outcome, ListOutcome::Listed);
    EXPECT_EQ(Names(listed), (std::vector<QString>{QStringLiteral("Büro"), QStringLiteral("Lab ro"), QStringLiteral("office")}));
    EXPECT_EQ(Names(ListSavedViews(ViewsFolder("RFID"))), std::vector<QString>{QStringLiteral("Dock")});
}

TEST_F(ViewsTest, AMissingEmptyOrUnusableFolderListsNothing)
{
    // Nothing has made the folder yet. A missing folder counts as having no views, just like one
    // without view files, and not as a bad one.
    EXPECT_EQ(ListSavedViews(ViewsFolder("WIFI")).outcome, ListOutcome::NoViews);
    fs::create_directories(ViewsFolder("WIFI"));
    QFile(QString::fromStdString((ViewsFolder("WIFI") / "readme.txt").string())).open(QIODevice::WriteOnly);
    EXPECT_EQ(ListSavedViews(ViewsFolder("WIFI")).outcome, ListOutcome::NoViews);

    fs::create_directories(ViewsFolder("RFID").parent_path());
    QFile(QString::fromStdString(ViewsFolder("RFID").string())).open(QIODevice::WriteOnly);
    // A plain file stands where the folder should be, which is an error and not an empty list.
    EXPECT_EQ(ListSavedViews(ViewsFolder("RFID")).outcome, ListOutcome::BadFolder);

    if (!viewstest::RunsAsRoot()) {
        WriteView("WIFI", QStringLiteral("Lab"));
        fs::permissions(ViewsFolder("WIFI"), fs::perms::none);
        const SavedViewList unreadable = ListSavedViews(ViewsFolder("WIFI"));
        // Given back before the checks, so the folder can be removed afterwards whatever they
        // find; that is why the result is kept in a variable.
        fs::permissions(ViewsFolder("WIFI"), fs::perms(0755));
        EXPECT_EQ(unreadable.outcome, ListOutcome::BadFolder);
        EXPECT_TRUE(unreadable.views.empty());
    }
}

TEST_F(ViewsTest, ReadOnlyIsTheOwnerWriteBitAlsoForRoot)
{
    const fs::path plain = WriteView("RFID", QStringLiteral("plain"));
    const fs::path locked = WriteView("RFID", QStringLiteral("locked"), fs::perms(0444));
    // Mode 0464 lets the group write but not the owner: 0464 & 0200 is 0, so the view counts as
    // read-only. Asking the system for write access instead would answer yes for root.
    const fs::path ownerLocked = WriteView("RFID", QStringLiteral("group"), fs::perms(0464));
    EXPECT_FALSE(IsReadOnly(plain));
    EXPECT_TRUE(IsReadOnly(locked));
    EXPECT_TRUE(IsReadOnly(ownerLocked));
    // No file means no mode to judge, and the answer is "not read-only".
    EXPECT_FALSE(IsReadOnly(ViewsFolder("RFID") / "missing.xml"));
}

TEST_F(ViewsTest, EntryTextsAndTheDefaultViewAfterAChoice)
{
    const QString readOnly = StringTable::Instance().Text(kReadOnlyMark);
    // With an empty mark the read-only and the writable "Lab" would have the same text and the
    // table could not tell them apart.
    ASSERT_FALSE(readOnly.isEmpty());
    struct Entry {
        SavedView view;
        QString defaultName;
        QString text;
    };
    // The order is name, read-only mark, star. The star needs an exact match: "lab" as the default
    // does not mark "Lab", and an empty default marks nothing.
    const Entry entries[] = {
        {{QStringLiteral("Lab"), true}, QStringLiteral("Lab"), QStringLiteral("Lab") + readOnly + QStringLiteral("*")},
        {{QStringLiteral("Lab"), false}, QStringLiteral("Lab"), QStringLiteral("Lab*")},
        {{QStringLiteral("Lab"), true}, QStringLiteral("lab"), QStringLiteral("Lab") + readOnly},
        {{QStringLiteral("Office"), false}, QString(), QStringLiteral("Office")},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(EntryText(e.view, e.defaultName), e.text) << e.text.toStdString();
    }

    struct Choice {
        const char* name;
        bool checked;
        const char* before;
        const char* after;
    };
    const Choice choices[] = {
        {"Lab", true, "Lab", "Lab"},        // the default stays while the box stays checked
        {"Lab", false, "Lab", ""},          // unchecking clears it (and so does deleting it)
        {"Office", true, "Lab", "Office"},  // another view becomes the default
        {"Office", false, "Lab", "Lab"},    // another view leaves it
        {"Lab", false, "", ""},
    };
    // Three rules cover the table: a checked box makes the chosen view the default, an unchecked
    // one clears the default if it was this view, and otherwise the old default is kept.
    for (const Choice& c : choices) {
        EXPECT_EQ(DefaultAfterChoice(QString::fromUtf8(c.name), c.checked, QString::fromUtf8(c.before)),
                  QString::fromUtf8(c.after))
            << c.name << " " << c.checked << " " << c.before;
    }
}

TEST_F(ViewsTest, NamesThatWouldLeaveTheFolderAreRefusedWithMessage700)
{
    const QString message700 = StringTable::Instance().Text(700);
    struct Case {
        QString name;
        NameCheck check;
    };
    // Dots are refused only when the whole name is "." or "..", so "...a" passes. The length 3 is
    // given for the name with a null character, as the conversion would otherwise stop after "a".
    const Case cases[] = {
        {QStringLiteral("Lab 2"), NameCheck::Accepted},
        {QStringLiteral("Büro.v2"), NameCheck::Accepted},
        {QStringLiteral("...a"), NameCheck::Accepted},
        {QStringLiteral("a/b"), NameCheck::Refused},
        {QStringLiteral("a\\b"), NameCheck::Refused},
        {QStringLiteral("a*b"), NameCheck::Refused},
        {QStringLiteral("a:b"), NameCheck::Refused},
        {QString::fromUtf16(u"a\0b", 3), NameCheck::Refused},
        {QStringLiteral("."), NameCheck::Refused},
        {QStringLiteral(".."), NameCheck::Refused},
        {QString(), NameCheck::Empty},
    };
    for (const Case& c : cases) {
        // Messages pile up in the list, so each case starts from an empty one.
        ui->messages.clear();
        EXPECT_EQ(CheckViewName(c.name), c.check) << c.name.toStdString();
        // An empty name is told apart from a refused one and shows no message.
        EXPECT_EQ(ui->messages, c.check == NameCheck::Refused ? QStringList{message700} : QStringList())
            << c.name.toStdString();
    }
}

TEST_F(ViewsTest, PathsAreMadeInTheDataFolderAndCutToTheLimits)
{
    const fs::path local = env.Paths().LocalSettingsFolder();
    // An empty name yields the folder itself, and the call creates it, as the next line checks.
    EXPECT_EQ(CViewSave::BuildViewPath(QString(), QStringLiteral("SavedSpectrumViews/RFID")), ViewsFolder("RFID"));
    EXPECT_TRUE(fs::is_directory(ViewsFolder("RFID")));
    // No session: the sensor type is unknown, so the RFID folder, remembered as chosen last.
    EXPECT_EQ(CViewSave::GetSavedViewPath(QStringLiteral("Lab")), ViewsFolder("RFID") / "Lab.xml");
    // Without a subfolder the view file lies directly in the local settings folder.
    EXPECT_EQ(CViewSave::BuildViewPath(QStringLiteral("Lab"), QString()), local / "Lab.xml");

    // A long name: the file name within NAME_MAX, cut between characters, and the file can be
    // made; the path before ".xml" within 255 UTF-16 units, so a build folder with a long path
    // cuts it shorter still.
    const QString euros(300, QChar(0x20AC));
    const std::optional<fs::path> cut = CViewSave::GetSavedViewPath(euros);
    ASSERT_TRUE(cut.has_value());
    // One more for the slash between folder and name.
    const qsizetype folderUnits = QString::fromStdString(ViewsFolder("RFID").string()).size() + 1;
    ASSERT_LT(folderUnits, 255 - 8) << "the build folder's path leaves no room for a view's name";
    // Each euro sign is one UTF-16 unit but three bytes in UTF-8. A file name of 255 bytes less 4
    // for ".xml" leaves 251, and 251 / 3 gives 83 whole characters. With 60 units of folder, 195
    // would fit and 83 wins; with 200, only 55 remain.
    const qsizetype expectedEuros = std::min<qsizetype>(83, 255 - folderUnits);
    const QString fileName = QString::fromStdString(cut->filename().string());
    EXPECT_EQ(fileName, QString(expectedEuros, QChar(0x20AC)) + QStringLiteral(".xml"));
    // Counted in bytes, at most 83 * 3 + 4 = 253; the next line counts UTF-16 units and takes off
    // the 4 of ".xml".
    EXPECT_LE(cut->filename().string().size(), 255u);
    EXPECT_LE(QString::fromStdString(cut->string()).size() - 4, 255);
    EXPECT_TRUE(QFile(QString::fromStdString(cut->string())).open(QIODevice::WriteOnly));

    // Names that are no plain file name give no path; a file in place of the folder neither.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("."),
                               QString::fromUtf16(u"a\0b", 3)}) {
        EXPECT_FALSE(CViewSave::GetSavedViewPath(bad).has_value()) << bad.toStdString();
    }
    fs::create_directories(ViewsFolder("WIFI").parent_path());
    QFile(QString::fromStdString(ViewsFolder("WIFI").string())).open(QIODevice::WriteOnly);
    // The file blocks the creation of the folder, so there is no path even though the name is
    // fine.
    EXPECT_FALSE(CViewSave::BuildViewPath(QStringLiteral("Lab"), QStringLiteral("SavedSpectrumViews/WIFI")).has_value());
}

}  // namespace

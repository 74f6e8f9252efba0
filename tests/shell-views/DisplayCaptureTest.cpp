// Display capture: the picture's format by the chosen name, the proposed name and its learnt
// prefix, the remembered folder, a failed write, and command 32805 of the started console.
#include "ViewsTestEnv.h"

#include "app/CLumerinApp.h"
#include "capture/CDisplayCapture.h"
#include "frame/CMainFrame.h"

#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/SaveFailureBox.h"

#include <QAction>
#include <QImageReader>
#include <QLabel>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <utime.h>

namespace {

using viewstest::ViewsTest;
namespace fs = std::filesystem;

// Drives the display capture from a small shown label, with the save dialog answered by script: a
// test puts the path to choose, or nullopt for a cancel, into ui->answers, calls Capture, then
// reads what the dialog was asked from ui->requests and what the user was told from env.prompts.
// Pictures are checked by reading the files back. The remembered folder lives in the current
// user's registry entry, so it carries over between captures within a test. The last test leaves
// the label aside and triggers the command in a started console.
class DisplayCaptureTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        window.resize(240, 120);
        window.setAutoFillBackground(true);
        window.show();
    }

    QString Folder(const char* name) const { return QString::fromStdString(env.Path(name).string()); }
    std::optional<QString> Remembered() const
    {
        return BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder);
    }
    // The proposed name's time stamp: what follows the prefix.
    QString StampOf(std::size_t request, const QString& prefix) const
    {
        // Cuts by length alone without comparing the text, so the caller must pass the prefix that
        // was in force when that request was made.
        return ui->requests.at(request).proposedName.mid(prefix.size());
    }

    QLabel window{QStringLiteral("Spectrum")};
    // Built from window, so it must stay declared after it: members are initialised in the order
    // of declaration.
    CDisplayCapture capture{window};
};

TEST_F(DisplayCaptureTest, JpgInAnyCaseIsJpegEverythingElsePng)
{
    // The chosen folder has to exist beforehand; a capture into a missing one fails, as the
    // vanished folder below shows.
    ASSERT_TRUE(QDir().mkpath(Folder("shots")));
    struct Case {
        const char* name;
        const char* format;
    };
    for (const Case& c : {Case{"shot.jpg", "jpeg"}, Case{"shot.JPG", "jpeg"}, Case{"shot.Jpg", "jpeg"},
                          Case{"shot.png", "png"}, Case{"shot.bmp", "png"}}) {
        const QString path = Folder("shots") + u'/' + QLatin1String(c.name);
        ui->answers = {path};
        EXPECT_TRUE(capture.Capture()) << c.name;
        QImageReader reader(path);
        // Makes the reader ignore the file's ending. Otherwise the name could steer the answer,
        // and shot.bmp, which holds PNG data, is here to show that name and content may differ.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.size(), window.size()) << c.name;
        // On a file system that ignores case the three jpg names are one file, so each picture
        // goes before the next case.
        QFile::remove(path);
    }
    EXPECT_TRUE(env.prompts.asked.empty());
    // No wait cursor over the dialog, none left behind.
    for (const bool shown : ui->waitCursorDuringDialog) {
        EXPECT_FALSE(shown);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DisplayCaptureTest, ProposesThePrefixAndTheTimeAndLearnsARenamedPrefix)
{
    const StringTable& strings = StringTable::Instance();
    const QString first = strings.Text(424);
    // With an empty prefix startsWith would hold for any name and the checks below would prove
    // nothing.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(QDir().mkpath(Folder("shots")));

    ui->answers = {std::nullopt};
    EXPECT_FALSE(capture.Capture());
    // A reference into the list of requests, read only before the next Capture adds an entry,
    // which could move the elements.
    const SaveFileRequest& request = ui->requests.at(0);
    EXPECT_EQ(request.title, strings.Text(425));
    EXPECT_EQ(request.filter, strings.Text(426));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("jpg"));
    EXPECT_TRUE(request.promptOverwrite);
    EXPECT_TRUE(request.proposedName.startsWith(first));
    const QString stamp = StampOf(0, first);
    // Eight digits for the date, the underscore and six for the time: 8 + 1 + 6 = 15.
    EXPECT_EQ(stamp.size(), 15) << stamp.toStdString();  // %Y%m%d_%H%M%S
    EXPECT_EQ(capture.Prefix(), first);

    // Renamed with the time kept: the new prefix is proposed next time.
    ui->answers = {Folder("shots") + QStringLiteral("/Roof_") + stamp + QStringLiteral("_b.png")};
    // The stamp comes from the cancelled request 0, because the answer must be set before the
    // dialog makes its own proposal. What stands before the stamp, "Roof_", is learnt; the "_b"
    // behind it does not count.
    EXPECT_TRUE(capture.Capture());
    EXPECT_EQ(capture.Prefix(), QStringLiteral("Roof_"));
    // Renamed without the time, or with the time first: the prefix stays.
    ui->answers = {Folder("shots") + QStringLiteral("/other.png")};
    EXPECT_TRUE(capture.Capture());
    ui->answers = {Folder("shots") + u'/' + StampOf(2, QStringLiteral("Roof_")) + QStringLiteral(".png")};
    // Counting from the cancel, request 2 was the one answered with other.png, and its proposal
    // already began with "Roof_", hence the prefix stripped here. With the stamp first nothing
    // stands before it, and an empty prefix must not replace "Roof_".
    EXPECT_TRUE(capture.Capture());
    ui->answers = {std::nullopt};
    capture.Capture();
    // The extra cancelled capture exists for this line: it shows that the kept prefix reaches the
    // dialog, not just Prefix().
    EXPECT_TRUE(ui->requests.back().proposedName.startsWith(QStringLiteral("Roof_")));
    EXPECT_EQ(capture.Prefix(), QStringLiteral("Roof_"));
}

TEST_F(DisplayCaptureTest, TheRememberedFolderIsMadeAgainAndChangesOnlyWithTheFolder)
{
    const QString remembered = Folder("gone");
    BConsoleRegEntry_CU().SetString(regvalue::kCaptureDisplayFolder, remembered);
    ui->answers = {std::nullopt};
    capture.Capture();
    EXPECT_EQ(ui->requests.at(0).initialFolder, remembered);
    // The folder was never created by the test, and the dialog was cancelled, so it was made for
    // the dialog and not for a picture.
    EXPECT_TRUE(QFileInfo(remembered).isDir());
    // Cancelled: nothing changes.
    EXPECT_EQ(Remembered(), remembered);

    // The same folder chosen: the value is not written again.
    const QByteArray registryFile = QFile::encodeName(QString::fromStdString(BConsoleRegEntry::FileOf(RegRoot::CurrentUser).string()));
    // Access and modification time, both set far back. Any rewrite of the registry file would move
    // the modification time to the present, which shows even if it happened within the same second
    // as the first write.
    const utimbuf old{1000000000, 1000000000};
    ASSERT_EQ(::utime(registryFile.constData(), &old), 0);
    ui->answers = {remembered + QStringLiteral("/a.jpg")};
    EXPECT_TRUE(capture.Capture());
    EXPECT_EQ(Remembered(), remembered);
    // The word struct is needed, since stat is also the name of the function called next.
    struct stat info {};
    ASSERT_EQ(::stat(registryFile.constData(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000) << "the unchanged folder was written again";
    ASSERT_TRUE(QDir().mkpath(Folder("elsewhere")));
    ui->answers = {Folder("elsewhere") + QStringLiteral("/b.png")};
    EXPECT_TRUE(capture.Capture());
    EXPECT_EQ(Remembered(), Folder("elsewhere"));

    // A remembered folder that cannot be made (below a file, also for root) leaves the dialog
    // its own choice.
    ASSERT_TRUE(QFile(Folder("blocker")).open(QIODevice::WriteOnly));
    BConsoleRegEntry_CU().SetString(regvalue::kCaptureDisplayFolder, Folder("blocker") + QStringLiteral("/captures"));
    ui->answers = {std::nullopt};
    capture.Capture();
    // An empty initial folder is how the request leaves the choice to the dialog; the unusable
    // path is not passed on.
    EXPECT_TRUE(ui->requests.back().initialFolder.isEmpty());
}

// A link at the chosen name is replaced by the picture; the file of the user's it led to stays.
TEST_F(DisplayCaptureTest, ALinkAtTheNameIsReplacedNotWrittenThrough)
{
    ASSERT_TRUE(QDir().mkpath(Folder("shots")));
    const QString notes = Folder("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's notes");
    }
    const QString link = Folder("shots") + QStringLiteral("/cap.jpg");
    ASSERT_TRUE(QFile::link(notes, link));
    ui->answers = {link};
    EXPECT_TRUE(capture.Capture());
    // Looks at the name itself, so a picture written through the link would still show a link here
    // and fail.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    QImageReader reader(link);
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's notes"));
    EXPECT_TRUE(env.prompts.asked.empty());
}

TEST_F(DisplayCaptureTest, AFolderThatVanishedIsToldInTheFailedSaveBoxAndNothingIsWritten)
{
    const QString vanished = Folder("vanished");
    ASSERT_TRUE(QDir().mkpath(vanished));
    const QString path = vanished + QStringLiteral("/shot.jpg");
    ui->answers = {path};
    // Removed after the answer is set and before the capture, as if the folder went away while the
    // dialog was open.
    ASSERT_TRUE(QDir(vanished).removeRecursively());
    EXPECT_FALSE(capture.Capture());
    ASSERT_EQ(env.prompts.AskedIds(), std::vector<int>{savefailure::kBoxId});
    EXPECT_EQ(env.prompts.asked.at(0).text,
              SaveFailureText({QStringLiteral("The display capture"), path,
                               QString::fromLocal8Bit(std::strerror(ENOENT)), false, QString()}));
    // Unlike the remembered folder, a chosen folder that is missing is not made again.
    EXPECT_FALSE(QFileInfo::exists(vanished));

    // A folder that cannot be written: the same, with no temporary file left (root writes anyway).
    if (!viewstest::RunsAsRoot()) {
        const QString locked = Folder("locked");
        ASSERT_TRUE(QDir().mkpath(locked));
        // Without the owner's write bit the folder can still be entered and listed, but no file
        // can be created in it. The bit is given back below so that the folder can be cleaned up.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        ui->answers = {locked + QStringLiteral("/shot.png")};
        EXPECT_FALSE(capture.Capture());
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(QDir(locked).isEmpty());
        // The prompts add up over the test: the first id is from the vanished folder, the second
        // from this one.
        EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{savefailure::kBoxId, savefailure::kBoxId}));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DisplayCaptureTest, Command32805CapturesTheStartedConsolesMainWindow)
{
    CLumerinApp::Options options = env.AppOptions();
    CLumerinApp app(options);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.GetMainWindow();
    ASSERT_NE(frame, nullptr);
    frame->OpenStartupViews();
    frame->showNormal();
    frame->setGeometry(QRect(QPoint(0, 0), QSize(1280, 800)));
    // Lets the pending show and resize events run, so the window has its final size before it is
    // captured.
    QApplication::processEvents();

    // Start-up stored the default folder; the command is enabled while idle.
    const std::optional<QString> folder = Remembered();
    ASSERT_TRUE(folder.has_value());
    QAction* action = frame->Action(displaycapture::kCommand);
    ASSERT_NE(action, nullptr);
    frame->UpdateCommandUi();
    EXPECT_TRUE(action->isEnabled());

    const QString picture = QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-views-capture.png"));
    // This path lies in the build folder and outlives the test, so a picture left by an earlier
    // run could otherwise pass for the new one.
    QFile::remove(picture);
    ui->answers = {picture};
    action->trigger();
    ASSERT_EQ(ui->requests.size(), 1u);
    EXPECT_EQ(ui->requests.at(0).initialFolder, *folder);
    EXPECT_TRUE(QFileInfo(*folder).isDir());
    QImageReader reader(picture);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.size(), frame->size());
    // The choice lay outside the default folder, so the remembered one moves to the folder of the
    // picture, without the file name.
    EXPECT_EQ(Remembered(), QString::fromUtf8(TEST_BINARY_DIR));

    frame->close();
    app.DeleteMainWindow();
    app.ExitInstance();
}

}  // namespace

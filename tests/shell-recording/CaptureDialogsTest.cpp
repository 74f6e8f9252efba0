// The capture file dialogs and the recording information dialog from the English language
// library's forms, offscreen, driven by keys as a user would, with a picture of each.
#include "shell-start/ShellTestEnv.h"

#include "recording/CRecordInfoDlg.h"
#include "recording/CaptureFileDialogs.h"
#include "recording/ProgramRecordingDialogs.h"
#include "session/CSensorErrorDlg.h"
#include "ui/ShellPrompts.h"
#include "common/TestPictures.h"
#include "format/DisplayTimeZone.h"
#include "settings/BLocalSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"
#include "ui/forms/FormLoader.h"

#include "recording/RecordingFileProbe.h"

#include <Kestor/KestorDataSets.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the save, open and information dialogs by keys and checks what they return, show and
// refuse. Two recorders stand in for the user: this class, installed through UIUtilities, takes
// plain messages and the file name requests of SaveReplay, while env.prompts answers the numbered
// questions. Answers are queued before the key press that uses them. The dialogs share the
// remembered folder and the stop settings, so the fixture points the folder at a temporary one and
// puts the settings back afterwards.
class MessageRecorder : public UiPrompts {
public:
    std::optional<QString> AskSaveFileName(const SaveFileRequest& request) override
    {
        // Noted before the answer is looked up, so a request that ends as cancelled is recorded
        // too.
        proposed << request.proposedName;
        // An empty queue acts as a user who cancels; it also keeps takeFirst from being called on
        // an empty list.
        if (saveAnswers.isEmpty())
            return std::nullopt;
        return saveAnswers.takeFirst();
    }
    void ShowMessage(const QString& text) override { messages << text; }
    QStringList messages;
    QStringList saveAnswers;  // what the save dialog returns, in turn
    QStringList proposed;     // the names it proposed
};

// googletest builds a new fixture for each test, so env and folder start fresh, while the language
// library is shared by the whole suite.
class CaptureDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_language = std::make_unique<shelltest::EnglishLanguage>(); }
    static void TearDownTestSuite() { s_language.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no dialog is built
        // without its forms.
        ASSERT_TRUE(s_language->Loaded());
        auto recorder = std::make_unique<MessageRecorder>();
        // The plain pointer is taken before ownership moves to UIUtilities. It stays usable until
        // TearDown installs the previous prompts again.
        messages = recorder.get();
        m_previousPrompts = UIUtilities::SetPrompts(std::move(recorder));
        BLocalSettings& settings = BLocalSettings::GetInstance();
        // The stop settings and the date formats belong to a singleton that outlives the test, so
        // their values are kept for TearDown.
        m_saved = {settings.GetStopCriteria(), settings.GetStopParam(), settings.GetDateFormats()};
        // Dialogs built by a test open in this folder unless the test sets another one.
        BConsoleRegEntry_CU().SetString(regvalue::kCaptureStreamFolder, folder.path());
    }
    void TearDown() override
    {
        // The recorder handed back here is dropped at once, so messages must not be used after
        // this line.
        UIUtilities::SetPrompts(std::move(m_previousPrompts));
        BLocalSettings& settings = BLocalSettings::GetInstance();
        settings.SetStopCriteria(m_saved.criterion);
        settings.SetStopParam(m_saved.parameter);
        settings.SetDateFormats(m_saved.dates);
    }

    static void Grab(QWidget& widget, const char* name)
    {
        widget.grab().save(QDir(TEST_BINARY_DIR).filePath(QStringLiteral("shell-recording-%1.png").arg(name)));
    }
    // The object name is the one Qt gives the edit in its own widget-based file dialog. Without
    // such a child the result is null, so callers check it before typing.
    static QLineEdit* FileNameEdit(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }
    // Clears whatever the edit proposes, then sends the text as single key presses, so that the
    // dialog reacts as it would to a user's typing.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    shelltest::ShellTestEnv env;
    QTemporaryDir folder;
    MessageRecorder* messages = nullptr;

private:
    static inline std::unique_ptr<shelltest::EnglishLanguage> s_language;
    std::unique_ptr<UiPrompts> m_previousPrompts;
    struct {
        int criterion;
        int parameter;
        QString dates;
    } m_saved{};
};

TEST_F(CaptureDialogs, SaveChecksTheNameAndTheLimitAndRemembersTheFolder)
{
    BLocalSettings::GetInstance().SetStopCriteria(0);
    // 77 differs from the 500 expected below, which shows that under criterion 0 the field does
    // not display the stored parameter.
    BLocalSettings::GetInstance().SetStopParam(77);
    QTemporaryDir other;
    CCaptureSaveDlg dialog;
    ASSERT_TRUE(dialog.HasOptions());
    EXPECT_EQ(dialog.windowTitle(), StringTable::Instance().Text(528));
    // Canonical paths are compared because the temporary folder may be reached through a link,
    // which gives one folder two spellings.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    auto* combo = dialog.findChild<QComboBox*>(FormLoader::ControlName(CCaptureSaveDlg::kCriterionCombo));
    auto* parameter = dialog.findChild<QLineEdit*>(FormLoader::ControlName(CCaptureSaveDlg::kParameterEdit));
    auto* limit = dialog.findChild<QLabel*>(FormLoader::ControlName(CCaptureSaveDlg::kLimitText));
    ASSERT_TRUE(combo && parameter && limit);
    // Criterion 0: the parameter is disabled and holds 500.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_FALSE(parameter->isEnabled());
    EXPECT_EQ(parameter->text(), QStringLiteral("500"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Two steps down lead from criterion 0 to criterion 2, the one whose limit is given in MB.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(parameter->isEnabled());
    EXPECT_EQ(limit->text(), QStringLiteral("1 to 500 MB"));
    // The edit accepts 700 although the limit text says 1 to 500; the range is only questioned
    // when the dialog is confirmed.
    Type(parameter, QStringLiteral("700"));
    Grab(dialog, "save-dialog");

    // A name with a forbidden character: message 700, the dialog stays.
    QLineEdit* name = FileNameEdit(dialog);
    ASSERT_NE(name, nullptr);
    Type(name, QStringLiteral("a:b"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // The whole list is compared, so a second message or a different one would fail as well.
    EXPECT_EQ(messages->messages, QStringList{StringTable::Instance().Text(700)});

    // 700 MB: box 560; Cancel stays, OK records with 500 MB.
    dialog.setDirectory(other.path());
    Type(name, QStringLiteral("survey"));
    // The answers are used in turn: the first Return gets Cancel and leaves the dialog open, the
    // second gets Ok and closes it.
    env.prompts.answers = {ShellPrompts::Answer::Cancel, ShellPrompts::Answer::Ok};
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(env.prompts.AskedIds(), (std::vector<int>{560, 560}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStopCriterion(), 2);
    // The typed 700 is brought down to the upper limit of 500, not put back to the stored 77.
    EXPECT_EQ(dialog.GetStopParam(), 500);
    EXPECT_EQ(QFileInfo(dialog.GetPathName()).fileName(), QStringLiteral("survey.qrd"));
    // The folder chosen is remembered, and the next dialog opens there.
    EXPECT_EQ(BConsoleRegEntry_CU().GetString(regvalue::kCaptureStreamFolder).value_or(QString()),
              QFileInfo(dialog.GetPathName()).absolutePath());
    // Built only after the first dialog was accepted, since that is when the folder it opens in
    // has been stored.
    CCaptureOpenDlg next;
    EXPECT_EQ(QDir(next.directory()).canonicalPath(), QDir(other.path()).canonicalPath());
}

TEST_F(CaptureDialogs, EveryRecordingNameEndsInTheRecordingsExtension)
{
    // A name counts as complete only if it ends in .qrd, in any case: Survey.QRD stays as it is,
    // while site.a1 and site.qrdx get the extension added. Points at the end go first, so
    // "Trail.qrd." becomes Trail.qrd. A name made of nothing but points keeps them, so "..." gives
    // four points before qrd. The point in the folder r.d plays no part.
    const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("/r/Recording 2026-12-16 06.22.34"), QStringLiteral("/r/Recording 2026-12-16 06.22.34.qrd")},
        {QStringLiteral("/r/Office.2"), QStringLiteral("/r/Office.2.qrd")},
        {QStringLiteral("/r/survey"), QStringLiteral("/r/survey.qrd")},
        {QStringLiteral("/r/survey.qrd"), QStringLiteral("/r/survey.qrd")},
        {QStringLiteral("/r/Survey.QRD"), QStringLiteral("/r/Survey.QRD")},
        {QStringLiteral("/r/Survey 2.4GHz"), QStringLiteral("/r/Survey 2.4GHz.qrd")},
        {QStringLiteral("/r/survey.bak"), QStringLiteral("/r/survey.bak.qrd")},
        {QStringLiteral("/r/site.a1"), QStringLiteral("/r/site.a1.qrd")},
        {QStringLiteral("/r/site.qrd.old"), QStringLiteral("/r/site.qrd.old.qrd")},
        {QStringLiteral("/r/site.qrdx"), QStringLiteral("/r/site.qrdx.qrd")},
        {QStringLiteral("/r/qrd"), QStringLiteral("/r/qrd.qrd")},
        // Points typed at the end are the one point before the extension.
        {QStringLiteral("/r/Trail."), QStringLiteral("/r/Trail.qrd")},
        {QStringLiteral("/r/Trail..."), QStringLiteral("/r/Trail.qrd")},
        {QStringLiteral("/r/Trail.qrd."), QStringLiteral("/r/Trail.qrd")},
        {QStringLiteral("/r.d/v1.2."), QStringLiteral("/r.d/v1.2.qrd")},
        {QStringLiteral("/r/..."), QStringLiteral("/r/....qrd")},
    };
    for (const auto& [typed, written] : names)
        EXPECT_EQ(capturefolder::WithExtension(typed), written) << typed.toStdString();

    // The save dialog's proposed name, accepted as it stands, and names typed with a dot.
    BLocalSettings::GetInstance().SetStopCriteria(0);
    // The empty string stands for accepting the proposed name. The files Office.2.qrd and
    // Trail.qrd written by these passes are needed further down, where names that already exist
    // are tried.
    for (const QString& typed :
         {QString(), QStringLiteral("Office.2"), QStringLiteral("Survey 2.4GHz"), QStringLiteral("Trail.")}) {
        CCaptureSaveDlg dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* name = FileNameEdit(dialog);
        ASSERT_NE(name, nullptr);
        if (typed.isEmpty())
            EXPECT_TRUE(name->text().startsWith(QStringLiteral("Recording "))) << name->text().toStdString();
        else
            Type(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const QString path = dialog.GetPathName();
        // QFileInfo::suffix gives the text after the last point, so Office.2.qrd yields qrd and a
        // bare Office.2 would yield 2.
        EXPECT_EQ(QFileInfo(path).suffix(), QStringLiteral("qrd")) << path.toStdString();
        if (!typed.isEmpty())
            EXPECT_EQ(QFileInfo(path).fileName(), capturefolder::WithExtension(typed));
        if (typed == QStringLiteral("Trail."))
            Grab(dialog, "save-dialog-trailing-point");
        // Creates the file a recording would leave, both for the listing below and for the later
        // checks on replacing.
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.close();
        // What the open dialog lists under its filter.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.qrd")}).contains(QFileInfo(path).fileName()));
    }

    // A typed name whose file with the extension exists: the dialog asks before replacing it.
    {
        CCaptureSaveDlg dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* name = FileNameEdit(dialog);
        ASSERT_NE(name, nullptr);
        Type(name, QStringLiteral("Office.2"));
        QString asked;
        // The question is modal, so keyClick does not return until it is closed. The timer is
        // therefore set first and fires inside the box's own event loop. If no box is open by
        // then, asked stays empty and the check below fails.
        QTimer::singleShot(0, [&asked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(QMessageBox::No)->click();
            }
        });
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(asked.contains(QStringLiteral("Office.2.qrd"))) << asked.toStdString();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    }

    // Save Instant Replay: proposed with the extension; a typed name without one gets it, and
    // when that file exists the dialog is shown again with it, to ask before replacing it.
    ProgramRecordingDialogs dialogs(nullptr);
    // The first SaveReplay uses two answers: Office.2 becomes Office.2.qrd, which exists, so the
    // dialog is shown again and returns the full name. The third answer is left for the second
    // call.
    messages->saveAnswers = {folder.filePath(QStringLiteral("Office.2")), folder.filePath(QStringLiteral("Office.2.qrd")),
                             folder.filePath(QStringLiteral("replay 12.00.01"))};
    EXPECT_EQ(dialogs.SaveReplay(QStringLiteral("Recording 2026-12-16 06.22.34")),
              folder.filePath(QStringLiteral("Office.2.qrd")));
    EXPECT_EQ(messages->proposed, (QStringList{QStringLiteral("Recording 2026-12-16 06.22.34.qrd"),
                                               folder.filePath(QStringLiteral("Office.2.qrd"))}));
    // One answer is enough here because replay 12.00.01.qrd does not exist yet. The .01 at the end
    // is part of the name, not an extension.
    EXPECT_EQ(dialogs.SaveReplay(QStringLiteral("x")), folder.filePath(QStringLiteral("replay 12.00.01.qrd")));
    // A name typed with a point at its end: one point before the extension, and Trail.qrd, which
    // the loop above wrote, is offered again so that the dialog asks before replacing it.
    messages->proposed.clear();
    // Trail. turns into Trail.qrd, which is on disk, so this call needs the second answer too.
    messages->saveAnswers = {folder.filePath(QStringLiteral("Trail.")), folder.filePath(QStringLiteral("Trail.qrd"))};
    EXPECT_EQ(dialogs.SaveReplay(QStringLiteral("x")), folder.filePath(QStringLiteral("Trail.qrd")));
    // The list was cleared before the call, so it holds just the two proposals of this replay: the
    // given name with its extension, then the existing file.
    EXPECT_EQ(messages->proposed, (QStringList{QStringLiteral("x.qrd"), folder.filePath(QStringLiteral("Trail.qrd"))}));
}

TEST_F(CaptureDialogs, SaveRefusesANameWhoseFilesCannotBeCreatedWithTheReason)
{
    BLocalSettings::GetInstance().SetStopCriteria(0);
    QTemporaryDir readOnly;
    // Read and execute rights let the dialog enter and list the folder, while creating a file in
    // it is denied.
    ASSERT_TRUE(QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The superuser writes into any folder: there only the long name is refused.
    const bool privileged = ::geteuid() == 0;
    // A folder removed while the dialog shows it, as a share taken away would be.
    const QString gone = folder.filePath(QStringLiteral("gone"));
    struct Case {
        QString folder;
        QString typed;
        QString reason;  // empty: accepted
        int textId;      // the refusal, whose advice fits the reason
    };
    // With the usual limit of 255 bytes for a name, 240 letters and .qrd make 244 and would fit
    // alone. The longer names of the data files decide the outcome: 240 letters are refused and
    // 236 are still accepted.
    const std::vector<Case> cases = {
        // The recording's own name fits; the data files beside it would not.
        {folder.path(), QString(240, u'M'), QStringLiteral("File name too long"), 3071},
        {folder.path(), QString(236, u'M'), QString(), 0},
        {readOnly.path(), QStringLiteral("survey"), privileged ? QString() : QStringLiteral("Permission denied"), 3080},
        {gone, QStringLiteral("survey"), QStringLiteral("No such file or directory"), 3079},
        // A named pipe at the name (no reader): the name is the problem, not the folder.
        {folder.path(), QStringLiteral("pipe"), QString::fromLocal8Bit(std::strerror(ENXIO)), 3098},
    };
    // Opening a pipe for writing without blocking fails with ENXIO when nobody reads it; a
    // blocking open would hang the test. The pipe stays in the folder through the loop, and a
    // listing with QDir::Files does not include it.
    ASSERT_EQ(::mkfifo(folder.filePath(QStringLiteral("pipe.qrd")).toLocal8Bit().constData(), 0600), 0);
    // A link at the name is replaced by the recording, whatever it leads to (here the pipe): the
    // check does not write through it.
    ASSERT_EQ(::symlink("pipe.qrd", folder.filePath(QStringLiteral("linked.qrd")).toLocal8Bit().constData()), 0);
    // No error value means the recording could be created. A check that followed the link would
    // reach the pipe and report its error instead.
    EXPECT_EQ(recording::CreationError(folder.filePath(QStringLiteral("linked.qrd"))), std::nullopt);
    ::unlink(folder.filePath(QStringLiteral("linked.qrd")).toLocal8Bit().constData());
    for (const Case& c : cases) {
        // The folder is made again on each pass and removed once the dialog is on screen, since
        // the dialog has to open there while it still exists.
        QDir().mkpath(gone);
        CCaptureSaveDlg dialog;
        dialog.setDirectory(c.folder);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QDir(gone).removeRecursively();
        QLineEdit* name = FileNameEdit(dialog);
        ASSERT_NE(name, nullptr);
        Type(name, c.typed);
        // Assigned anew on each pass, so an answer left unused by an accepted name does not carry
        // over to the next case.
        env.prompts.answers = {ShellPrompts::Answer::Ok};
        // The recorder keeps the questions of earlier passes, so each case is judged by the growth
        // of the list.
        const std::size_t asked = env.prompts.AskedIds().size();
        QTest::keyClick(name, Qt::Key_Return);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed.size();
            EXPECT_EQ(env.prompts.AskedIds().size(), asked);
            continue;
        }
        EXPECT_TRUE(dialog.isVisible());
        // Has to be fatal: the lines below read the last question, which must be the one this case
        // caused.
        ASSERT_EQ(env.prompts.AskedIds().size(), asked + 1);
        EXPECT_EQ(env.prompts.AskedIds().back(), c.textId) << c.reason.toStdString();
        const QString text = env.prompts.asked.back().text;
        // The refusal names the file with its extension, as it would be written, not just the text
        // that was typed.
        EXPECT_TRUE(text.contains(QDir(c.folder).filePath(c.typed + QStringLiteral(".qrd")))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        // Nothing is left of the check.
        EXPECT_TRUE(QDir(c.folder).entryList(QDir::Files).isEmpty());
        dialog.reject();
    }
    // Write permission comes back before readOnly goes out of scope and QTemporaryDir removes the
    // folder.
    QFile::setPermissions(readOnly.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CaptureDialogs, TheBoxesOfALongRecordingPathFitTheScreenAndShowItWhole)
{
    // The longest name a file system takes, in a folder of its own.
    const QString path = folder.filePath(QString(251, u'M') + QStringLiteral(".qrd"));
    // Taken from the system's own error text, so the boxes are measured with a reason of realistic
    // length.
    const QString reason = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
    ShellPrompts::Request refusal;
    refusal.text = StringTable::Instance().Format(3071, path, reason);
    refusal.icon = ShellPrompts::Icon::Warning;
    QMessageBox box;
    // Prepare fills the box from the request; its text is read only afterwards, when the table
    // below is built.
    QtShellPrompts::Prepare(box, refusal);
    CSensorErrorDlg error(27, true, path);
    // The reason has to be added before the table is built, because the table copies the label's
    // text and the message at that moment.
    error.AddReason(reason);
    const struct {
        QWidget* widget;
        QString shown;
        QString text;
        const char* picture;
    } boxes[] = {
        {&box, box.text(), refusal.text, "long-name-refused"},
        {&error, error.findChild<QLabel*>(QStringLiteral("c1109"))->text(), error.Message(), "long-name-not-created"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.picture);
        b.widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(b.widget));
        // Measured once the window is exposed: frameGeometry includes the window frame, and
        // availableGeometry leaves out areas the desktop reserves.
        const QRect screen = b.widget->screen()->availableGeometry();
        EXPECT_LE(b.widget->frameGeometry().width(), screen.width());
        EXPECT_LE(b.widget->frameGeometry().height(), screen.height());
        // Shown whole: only zero-width break points were added.
        EXPECT_EQ(QString(b.shown).remove(QChar(0x200B)), b.text);
        EXPECT_TRUE(b.text.contains(path));
        test_pictures::Picture(*b.widget, QStringLiteral("shell-recording"), QLatin1String(b.picture));
        // Hidden so that the next box is shown alone; the message box is shown once more below for
        // the copy.
        b.widget->hide();
    }
    // The box's text, selected with the mouse and copied, is the path as it is.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // The label is found by the object name Qt's QMessageBox gives it, so a null result would mean
    // that this inner name no longer fits.
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The selection covers the label's text including its break points. The clipboard must equal
    // the text without them, or a pasted path would not match the file.
    label->setSelection(0, static_cast<int>(label->text().size()));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), refusal.text);
}

TEST_F(CaptureDialogs, ATypedFolderIsOpenedNotRecordedBeside)
{
    BLocalSettings::GetInstance().SetStopCriteria(0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("site")));
    const QString site = QDir(folder.path()).filePath(QStringLiteral("site"));
    // Three spellings of one folder: its full path, the same with a slash at the end, and the bare
    // name, which is resolved against the folder the dialog shows.
    for (const QString& typed : {site, site + u'/', QStringLiteral("site")}) {
        CCaptureSaveDlg dialog;
        // Set on each pass because an accepted recording changes the remembered folder. Without
        // this the second dialog would start in site, and the bare name would be looked for in
        // there.
        dialog.setDirectory(folder.path());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* name = FileNameEdit(dialog);
        ASSERT_NE(name, nullptr);
        Type(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << typed.toStdString();
        // Return has moved the dialog into the folder instead of accepting it, so the same dialog
        // can take the recording's name next.
        EXPECT_NE(dialog.result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(site).canonicalPath()) << typed.toStdString();
        // Then a name in that folder is the recording.
        Type(name, QStringLiteral("morning"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_EQ(dialog.GetPathName(), QDir(site).filePath(QStringLiteral("morning.qrd")));
    }
    // A folder name treated as a recording would have received the extension and become site.qrd
    // beside the folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("site.qrd"))));
}

TEST_F(CaptureDialogs, OpenRefusesAMissingFile)
{
    // An empty file is enough, since the dialog is asked only for a path and the file is not
    // played.
    QFile present(folder.filePath(QStringLiteral("kept.qrd")));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    CCaptureOpenDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), StringTable::Instance().Text(470));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* name = FileNameEdit(dialog);
    ASSERT_NE(name, nullptr);
    Type(name, QStringLiteral("missing.qrd"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // The refused name left the dialog open and usable, so the same edit takes the second name.
    Type(name, QStringLiteral("kept.qrd"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    // A bare name typed by the user comes back as the full path in the remembered folder.
    EXPECT_EQ(dialog.GetPathName(), present.fileName());
}

TEST_F(CaptureDialogs, AnUnusableRememberedFolderLeavesTheDialogsOwn)
{
    // A regular file stands where a folder would be needed, so no folder can be created below it,
    // whatever rights the user has.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BConsoleRegEntry_CU().SetString(regvalue::kCaptureStreamFolder, blocker.fileName() + QStringLiteral("/below"));
    EXPECT_TRUE(capturefolder::Initial().isEmpty());
    // A folder that is missing is made.
    const QString made = folder.filePath(QStringLiteral("new/recordings"));
    // Neither new nor recordings exists, so both levels have to be created.
    BConsoleRegEntry_CU().SetString(regvalue::kCaptureStreamFolder, made);
    EXPECT_EQ(capturefolder::Initial(), made);
    EXPECT_TRUE(QFileInfo(made).isDir());
}

TEST_F(CaptureDialogs, InformationShowsTheRecordingsFacts)
{
    BLocalSettings::GetInstance().SetDateFormats(QStringLiteral("%Y-%m-%d %H:%M:%S"));
    format::TimeZoneValues utc;
    utc.standardName = "UTC";
    // The zone is shared by the whole process. It is fixed to UTC so that the expected times hold
    // on any machine, and is set back to the system's right after the dialog is built, which means
    // the dialog must form its texts while it is constructed.
    format::DisplayTimeZone::GetInstance().UseRecordingZone(utc);
    CaptureInfo info;
    info.recordStartTime = 1'700'000'000;
    // Three hours and 62 seconds make 03:01:02. Added to 22:13:20 this passes midnight, so the end
    // shows 01:14:22 on the next day.
    info.stopTime = 1'700'000'000 + 3 * 3600 + 62;
    // 1025 KB is just over 1.0009 MB and is shown with one decimal as 1.0 MB.
    info.sizeKB = 1025;
    CRecordInfoDlg dialog(info, QStringLiteral("/data/rec/Harbour survey.qrd"));
    format::DisplayTimeZone::GetInstance().UseSystemZone();
    ASSERT_TRUE(dialog.HasForm());
    EXPECT_EQ(dialog.Text(CRecordInfoDlg::kFile), QStringLiteral("Harbour survey.qrd"));
    EXPECT_EQ(dialog.Text(CRecordInfoDlg::kStart), QStringLiteral("2023-11-14 22:13:20"));
    EXPECT_EQ(dialog.Text(CRecordInfoDlg::kEnd), QStringLiteral("2023-11-15 01:14:22"));
    EXPECT_EQ(dialog.Text(CRecordInfoDlg::kDuration), QStringLiteral("03:01:02"));
    EXPECT_EQ(dialog.Text(CRecordInfoDlg::kSize), QStringLiteral("1.0 MB"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Grab(dialog, "information");

    // The longest name the record dialog takes is shortened in its middle, so that the dialog
    // fits the screen; the tool tip holds the whole path.
    const QString longPath = QStringLiteral("/data/rec/") + QString(236, u'M') + QStringLiteral(".qrd");
    // 236 letters is the length the save dialog accepted in the test of refused names.
    CRecordInfoDlg longer(info, longPath);
    const QString shown = longer.Text(CRecordInfoDlg::kFile);
    // Both ends of the name survive, so the extension stays readable, and the character U+2026
    // marks the part left out.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("MMM")) && shown.endsWith(QStringLiteral("M.qrd"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(longer.findChild<QLabel*>(QStringLiteral("c1225"))->toolTip(), longPath);
    longer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&longer));
    EXPECT_LE(longer.frameGeometry().width(), longer.screen()->availableGeometry().width());
    test_pictures::Picture(longer, QStringLiteral("shell-recording"), QStringLiteral("information-long-name"));
}

}  // namespace

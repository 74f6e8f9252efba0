// The about and about-sensor dialogs from the English forms, offscreen, with a picture of each.
#include "common/FakeKestor.h"
#include "common/TestPictures.h"
#include "shell-start/ShellTestEnv.h"

#include "diagnostics/CAboutDlg.h"
#include "diagnostics/CAboutRavudoDlg.h"
#include "diagnostics/CrashMessage.h"
#include "session/CSensorSetupDlg.h"
#include "session/DialogSessionHost.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::NiceMock;
using ::testing::Return;

// The major number sits in the high 16 bits and the minor number in the low 16.
constexpr std::uint32_t kVersionMS = (3u << 16) | 1u;   // 3.1
// The low half, 5, is not part of the shown text: the two words together give "3.1.69".
constexpr std::uint32_t kVersionLS = (69u << 16) | 5u;  // 69.5

// The English strings are loaded once for the suite, because both the dialogs and the expected
// texts are read from them.
class AboutDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_language = std::make_unique<shelltest::EnglishLanguage>();
        ASSERT_TRUE(s_language->Loaded());
    }
    static void TearDownTestSuite() { s_language.reset(); }

    // Builds the expected text from the string table instead of spelling it out: strings 350 to
    // 353 with an empty line between them, and string 462 last when Shift was held.
    static QString Notices(bool shift)
    {
        QStringList notices;
        for (const int id : {350, 351, 352, 353}) {
            notices << StringText(id);
        }
        if (shift) {
            notices << StringText(462);
        }
        return notices.join(QStringLiteral("\n\n"));
    }

    static inline std::unique_ptr<shelltest::EnglishLanguage> s_language;
};

TEST_F(AboutDialogs, ShowsTheVersionTheTitleColourAndFourNotices)
{
    CAboutDlg dialog(kVersionMS, kVersionLS);
    ASSERT_TRUE(dialog.HasForm());
    const auto* version = FormLoader::Control<QLabel>(*dialog.Form(), CAboutDlg::kVersion);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Version 3.1.69"));
    const auto* title = FormLoader::Control<QLabel>(*dialog.Form(), CAboutDlg::kTitle);
    ASSERT_NE(title, nullptr);
    // The form's title must carry this red in its palette; the picture below then shows that it is
    // really painted.
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0xE1, 0x00, 0x0A));
    ASSERT_NE(dialog.Notices(), nullptr);
    EXPECT_TRUE(dialog.Notices()->isReadOnly());
    EXPECT_EQ(dialog.Notices()->toPlainText(), Notices(false));

    dialog.show();
    const QImage picture = test_pictures::Picture(dialog, QStringLiteral("shell-about"), QStringLiteral("about"));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor(0xE1, 0x00, 0x0A), picture.rect()));

    // Ctrl+A selects the whole notices text wherever the focus is.
    QTest::keyClick(&dialog, Qt::Key_A, Qt::ControlModifier);
    // Compares lengths and not texts, because a QTextCursor selection has U+2029 where toPlainText
    // has a line feed.
    EXPECT_EQ(dialog.Notices()->textCursor().selectedText().size(), dialog.Notices()->toPlainText().size());
}

TEST_F(AboutDialogs, ShiftHeldAsItOpensAddsTheFifthNotice)
{
    QWidget host;
    host.show();
    // The key events below go to the native window, so it has to exist and be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::keyPress(host.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    {
        CAboutDlg dialog(kVersionMS, kVersionLS);
        // Shift is let go as soon as the constructor returns, before the notices are read, so the
        // fifth notice can come only from a choice made during construction.
        QTest::keyRelease(host.windowHandle(), Qt::Key_Shift);
        ASSERT_NE(dialog.Notices(), nullptr);
        EXPECT_EQ(dialog.Notices()->toPlainText(), Notices(true));
        dialog.show();
        test_pictures::Picture(dialog, QStringLiteral("shell-about"), QStringLiteral("about-shift"));
    }
    // Built after the release, this dialog is back to four notices, so the earlier Shift leaves
    // nothing behind.
    CAboutDlg released(kVersionMS, kVersionLS);
    EXPECT_EQ(released.Notices()->toPlainText(), Notices(false));
}

TEST_F(AboutDialogs, APatternWithoutThreeIntegersShowsTheVersionLine)
{
    EXPECT_EQ(CAboutDlg::VersionText(QStringLiteral("Build %d.%d.%d"), kVersionMS, kVersionLS),
              QStringLiteral("Build 3.1.69"));
    // In turn: no placeholder, two, a string among the integers, four, and %n in front of two
    // integers. A pattern needs exactly three %d, or the ready-made version line takes its place.
    for (const char* pattern : {"Version", "Version %d.%d", "Version %s.%d.%d", "%d.%d.%d.%d", "%n%d%d"}) {
        EXPECT_EQ(CAboutDlg::VersionText(QString::fromLatin1(pattern), kVersionMS, kVersionLS),
                  UIUtilities::GetVersionString())
            << pattern;
    }
}

// Sensor information with a fixed text, read the way the session's is.
class CannedSensorInfo : public AboutSensorInfo {
public:
    explicit CannedSensorInfo(std::u16string text) : m_text(std::move(text)) {}
    void buildText() override { built = true; }
    unsigned getText(char16_t* buffer, unsigned units) override
    {
        // One unit is kept for the terminator: a buffer of 4 units gets "Sen" from "Sensor", and 3
        // is returned. A result of units - 1 is therefore the reader's hint that text may have
        // been cut off. units must be at least 1, since 0 - 1 would wrap round to a huge unsigned
        // value.
        const unsigned length = std::min<unsigned>(static_cast<unsigned>(m_text.size()), units - 1);
        std::copy_n(m_text.data(), length, buffer);
        buffer[length] = u'\0';
        ++reads;
        return length;
    }
    // Sets a flag and deletes nothing, because the tests keep these objects on the stack and look
    // at them after the dialog has let go.
    void release() override { released = true; }

    bool built = false;
    bool released = false;
    int reads = 0;

private:
    std::u16string m_text;
};

TEST_F(AboutDialogs, AboutSensorShowsTheSessionsTextOrString428)
{
    // Longer than the first buffer: read again into a doubled one.
    const std::u16string longLine(5000, u'x');
    // The two short lines take 30 units with their line ends, so the whole text is 5030 units
    // long.
    CannedSensorInfo info(u"Sensor\tRV-50\r\nFirmware\t2.1.7\r\n" + longLine);
    NiceMock<testcommon::FakeKestor> session;
    // WillOnce also limits the calls: a second request for the information would fail the test.
    EXPECT_CALL(session, getSensorInfo()).WillOnce(Return(&info));
    {
        CAboutRavudoDlg dialog(&session);
        ASSERT_TRUE(dialog.HasForm());
        ASSERT_NE(dialog.Information(), nullptr);
        // The CR LF pairs of the source come back as single line feeds.
        EXPECT_EQ(dialog.Information()->toPlainText(),
                  QStringLiteral("Sensor\tRV-50\nFirmware\t2.1.7\n") + QString::fromStdU16String(longLine));
        EXPECT_TRUE(info.built);
        EXPECT_TRUE(info.released);
        // One read that fills the buffer and one into the larger buffer; a third would mean the
        // dialog reads more often than it needs to.
        EXPECT_EQ(info.reads, 2);
    }

    CannedSensorInfo empty(u"");
    CannedSensorInfo shown(u"Sensor\tRV-50\r\nSerial\t00-1A-2B\r\nFirmware\t2.1.7\r\nBands\t2.4 GHz, 5 GHz\r\n");
    NiceMock<testcommon::FakeKestor> other;
    // The answers are used up in the order the dialogs are built: the empty text for emptyDialog,
    // null for noInformation, the full text for sensor. noSession has no session to ask and takes
    // none, so moving the other constructors would mix up the cases.
    EXPECT_CALL(other, getSensorInfo()).WillOnce(Return(&empty)).WillOnce(Return(nullptr)).WillOnce(Return(&shown));
    CAboutRavudoDlg emptyDialog(&other);
    EXPECT_EQ(emptyDialog.Information()->toPlainText(), StringText(428));
    EXPECT_TRUE(empty.released);
    CAboutRavudoDlg noInformation(&other);
    EXPECT_EQ(noInformation.Information()->toPlainText(), StringText(428));
    CAboutRavudoDlg noSession(nullptr);
    EXPECT_EQ(noSession.Information()->toPlainText(), StringText(428));
    test_pictures::Picture(noSession, QStringLiteral("shell-about"), QStringLiteral("about-sensor-none"));

    CAboutRavudoDlg sensor(&other);
    sensor.show();
    const QImage picture = test_pictures::Picture(sensor, QStringLiteral("shell-about"), QStringLiteral("about-sensor"));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white));
}

// The first visible top-level dialog of that type, or null.
template <typename T>
T* OpenDialog()
{
    // Visibility is checked as well as type, since a dialog can still exist as a top-level widget
    // after it has been hidden.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<T*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

TEST_F(AboutDialogs, TheSetupDialogsAboutButtonOpensTheAboutDialog)
{
    bool aboutSeen = false;
    // ShowSetup blocks until the dialog closes, so the steps are queued first and run from the
    // dialog's own event loop.
    QTimer::singleShot(0, [&aboutSeen] {
        auto* setup = OpenDialog<CSensorSetupDlg>();
        ASSERT_NE(setup, nullptr);
        auto* about = setup->findChild<QPushButton*>(FormLoader::ControlName(1107));
        ASSERT_NE(about, nullptr);
        // Queued before the click for the same reason: click() does not return while the about
        // dialog is open, and this inner step is what closes it.
        QTimer::singleShot(0, [&aboutSeen] {
            if (auto* dialog = OpenDialog<CAboutDlg>()) {
                aboutSeen = true;
                dialog->accept();
            }
        });
        about->click();
        // Reached once the about dialog has been accepted; rejecting the setup dialog lets
        // ShowSetup return without a value.
        setup->reject();
    });
    DialogSessionHost host(nullptr, [](bool) {});
    SensorSetupContext context;
    EXPECT_FALSE(host.ShowSetup(context).has_value());
    EXPECT_TRUE(aboutSeen);
}

TEST_F(AboutDialogs, TheCrashMessageBoxHasOnlyOk)
{
    char program[] = "Lumerin";
    char option[] = "--crash-message";
    char caption[] = "Lumerin";
    char text[] = "An unhandled exception occurred in the application.  A diagnostic dump file was saved to "
                  "'/home/user/.local/share/Lumerin/logs/Lumerin.dmp'.";
    // Laid out like the argv of main: four arguments and a closing null pointer.
    char* arguments[] = {program, option, caption, text, nullptr};
    EXPECT_TRUE(CrashMessageBox::IsAsked(4, arguments));
    // The count must be exactly four. The same array is refused with 3, where the text would be
    // missing, and with 5.
    EXPECT_FALSE(CrashMessageBox::IsAsked(3, arguments));
    EXPECT_FALSE(CrashMessageBox::IsAsked(5, arguments));
    const auto box = CrashMessageBox::Make(QString::fromLatin1(caption), QString::fromLatin1(text));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->text(), QString::fromLatin1(text));
    box->show();
    test_pictures::Picture(*box, QStringLiteral("shell-about"), QStringLiteral("crash-message"));
}

}  // namespace

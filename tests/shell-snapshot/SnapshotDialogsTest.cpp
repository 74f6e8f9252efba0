// The capture dialog and its status dialog from the English language library's forms,
// offscreen and driven by keys as a user would; notifications come from a thread of their own
// as the session's snapshot thread sends them. Each dialog leaves a picture for review.
#include "SnapshotPictures.h"
#include "shell-start/ShellTestEnv.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "snapshot/CSBActiveInterferesDlg.h"
#include "snapshot/CSBCaptureStatusDlg.h"
#include "snapshot/CSnapshotBufferCaptureDlg.h"
#include "snapshot/SnapshotCapture.h"
#include "support/StringTable.h"

#include <Kestor/KestorDataSets.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <thread>

namespace {

namespace control = snapshot::control;
using snapshottest::SavePicture;
using testing::_;

class SnapshotDialogs : public ::testing::Test {
protected:
    // The settings and the band manager come from folders of the suite's own and go with it,
    // so a console started later in this process makes its own.
    static void SetUpTestSuite()
    {
        s_env = std::make_unique<shelltest::ShellTestEnv>();
        s_language = std::make_unique<shelltest::EnglishLanguage>();
    }
    static void TearDownTestSuite()
    {
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
        s_language.reset();
        s_env.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_language->Loaded());
        BLocalSettings::GetInstance().SetSnapshotBufferDir(QString());
    }

    // Sends one capture record from a thread of its own, as the session does.
    static void NotifyFromThread(NotificationCallback* sink, SnapShotCaptureInfo info)
    {
        std::thread sender([sink, &info] {
            sink->word1 = reinterpret_cast<std::uintptr_t>(&info);
            sink->notify();
        });
        sender.join();
    }

    static std::unique_ptr<shelltest::ShellTestEnv> s_env;
    static std::unique_ptr<shelltest::EnglishLanguage> s_language;
};
std::unique_ptr<shelltest::ShellTestEnv> SnapshotDialogs::s_env;
std::unique_ptr<shelltest::EnglishLanguage> SnapshotDialogs::s_language;

// Types the text into the field and leaves it with the key.
void TypeInto(QLineEdit* edit, const QString& text, Qt::Key leaveWith)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, leaveWith);
}

TEST_F(SnapshotDialogs, CaptureDialogNormalisesEachFieldAsTheFocusLeavesIt)
{
    CSnapshotBufferCaptureDlg dialog("/data/console");
    ASSERT_TRUE(dialog.HasForm());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Defaults, normalised: no session, so the sweep time is bounded to 0.
    EXPECT_EQ(dialog.Text(control::kCount), "1");
    EXPECT_EQ(dialog.Text(control::kTriggerValue), FormatValueByKind(unitkind::kLevel, -40.0));
    EXPECT_EQ(dialog.Text(control::kStep), FormatValueByKind(unitkind::kFrequencyHz, 100000.0));
    EXPECT_EQ(dialog.Text(control::kFolder), "/data/console/SnapshotBuffers/");
    EXPECT_EQ(dialog.Note().TextColor(), QColor(127, 0, 0));
    SavePicture(dialog, "capture-defaults");

    struct Case {
        int id;
        const char* typed;
        Qt::Key key;
        QString shown;
        bool refused = false;  // a note under the field says the text is no number
    };
    const Case cases[] = {
        {control::kCount, "500", Qt::Key_Tab, "100"},
        {control::kCount, "abc", Qt::Key_Return, "100", true},
        {control::kTriggerValue, "-200", Qt::Key_Tab, FormatValueByKind(unitkind::kLevel, -130.0)},
        {control::kTriggerValue, "-30,5 dBm", Qt::Key_Tab, FormatValueByKind(unitkind::kLevel, -30.5)},
        {control::kTriggerDelay, "20 ms", Qt::Key_Return, FormatValueByKind(unitkind::kDurationUs, 20000.0)},
        {control::kTriggerDelay, "", Qt::Key_Return, FormatValueByKind(unitkind::kDurationUs, 20000.0), true},
        {control::kStep, "2.5 m", Qt::Key_Return, FormatValueByKind(unitkind::kFrequencyHz, 2.5e6)},
        {control::kStep, "0,5 MHz", Qt::Key_Return, FormatValueByKind(unitkind::kFrequencyHz, 0.5e6)},
        {control::kStep, "x", Qt::Key_Return, FormatValueByKind(unitkind::kFrequencyHz, 0.5e6), true},
        {control::kFolder, "/tmp/mine", Qt::Key_Tab, "/tmp/mine/"},
    };
    const QString formNote = dialog.NoteText();
    EXPECT_FALSE(formNote.isEmpty());
    QRadioButton* rssi = dialog.findChild<QRadioButton*>("c1232");
    ASSERT_NE(rssi, nullptr);
    rssi->click();  // the trigger fields take input
    for (const Case& c : cases) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(c.id));
        ASSERT_NE(edit, nullptr) << c.id;
        edit->setFocus();
        edit->clear();
        TypeInto(edit, QString::fromUtf8(c.typed), c.key);
        EXPECT_EQ(edit->text(), c.shown) << c.id << " " << c.typed;
        // The note above the fields says what was refused, until a field reads well again.
        if (c.refused)
            EXPECT_EQ(dialog.NoteText(),
                      QStringLiteral("\"%1\" is not a number. The value stays %2.").arg(c.typed, c.shown));
        else
            EXPECT_EQ(dialog.NoteText(), formNote);
        EXPECT_NE(QApplication::focusWidget(), edit) << c.id;  // the focus moved on
        EXPECT_TRUE(dialog.isVisible()) << c.id;               // Enter did not start a capture
    }
}

// The letter after "&" in a control's text, lower case; none when it has no shortcut.
std::optional<QChar> ShortcutLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&')
                return text[i + 1].toLower();
            ++i;  // "&&" is an ampersand
        }
    }
    return std::nullopt;
}

// Start is reached with Alt and its letter (Enter moves between the fields), and no two controls
// share a letter, so that the letter cannot take the focus elsewhere instead.
TEST_F(SnapshotDialogs, StartHasAShortcutLetterOfItsOwn)
{
    CSnapshotBufferCaptureDlg dialog("/data/console");
    ASSERT_TRUE(dialog.HasForm());
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        texts << box->title();
    std::map<QChar, QString> owners;
    for (const QString& text : texts) {
        if (const std::optional<QChar> letter = ShortcutLetter(text)) {
            const auto [owner, isNew] = owners.emplace(*letter, text);
            EXPECT_TRUE(isNew) << text.toStdString() << " and " << owner->second.toStdString();
        }
    }
    const auto* start = dialog.findChild<QPushButton*>(QStringLiteral("c1"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(ShortcutLetter(start->text()), QChar(u's')) << start->text().toStdString();
}

TEST_F(SnapshotDialogs, TriggerModeEnablesItsFieldsAndBrowsePicksAFolder)
{
    CSnapshotBufferCaptureDlg dialog("/data/console");
    ASSERT_TRUE(dialog.HasForm());
    auto* value = dialog.findChild<QLineEdit*>("c1234");
    auto* delay = dialog.findChild<QLineEdit*>("c1235");
    auto* reference = dialog.findChild<QLineEdit*>("c1239");
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(delay->isEnabled());
    EXPECT_TRUE(reference->isEnabled());
    dialog.findChild<QRadioButton*>("c1233")->click();
    EXPECT_EQ(dialog.Fields().triggerMode, 2);
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(delay->isEnabled());
    EXPECT_FALSE(reference->isEnabled());
    dialog.findChild<QRadioButton*>("c1232")->click();
    EXPECT_TRUE(value->isEnabled() && delay->isEnabled() && reference->isEnabled());

    const auto previous = CSnapshotBufferCaptureDlg::SetFolderPicker([](QWidget*) { return QString("/srv/picked"); });
    dialog.OnBrowseFolder();
    EXPECT_EQ(dialog.Text(control::kFolder), "/srv/picked/");
    CSnapshotBufferCaptureDlg::SetFolderPicker([](QWidget*) { return QString(); });
    dialog.OnBrowseFolder();  // nothing chosen: the folder stays
    EXPECT_EQ(dialog.Text(control::kFolder), "/srv/picked/");
    CSnapshotBufferCaptureDlg::SetFolderPicker(previous);

    CSBActiveInterferesDlg interferers;
    interferers.show();
    SavePicture(interferers, "active-interferers");
}

TEST_F(SnapshotDialogs, StatusDialogShowsProgressAndClosesWithTheOutcome)
{
    testing::NiceMock<testcommon::FakeSessionLibrary> library;
    testing::NiceMock<testcommon::FakeKestor> session;
    library.live = &session;
    ASSERT_EQ(BKestorPtr().OpenSession(), 0);

    SnapshotBufferParams params;
    params.snapshotCount = 10;
    CSBCaptureStatusDlg status(&params);
    NotificationCallback* sink = nullptr;
    EXPECT_CALL(session, startSnapshotBuffers(&params, _))
        .WillOnce([&sink](const SnapshotBufferParams*, NotificationCallback* callback) {
            sink = callback;
            NotifyFromThread(callback, {1, 3, 10, 0});
            return nullptr;
        });
    QString caption, progress;
    QTimer::singleShot(0, &status, [&] {
        QCoreApplication::processEvents();  // the queued progress record
        caption = status.windowTitle();
        progress = status.ProgressText();
        SavePicture(status, "status-progress");
        NotifyFromThread(sink, {5, 3, 10, 14});
    });
    status.exec();
    const QString expected = StringTable::Instance().Format(CSBCaptureStatusDlg::kProgressString, 3, 10);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(caption, expected);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(status.OutcomeState(), 5);
    EXPECT_EQ(status.OutcomeCode(), 14);
}

TEST_F(SnapshotDialogs, StatusDialogEndsOnIdleAndOnCancelWithoutASession)
{
    {
        CSBCaptureStatusDlg status(nullptr);
        QTimer::singleShot(0, &status, [&status] { status.OnStateChanged(1, 0); });
        status.exec();
        EXPECT_EQ(status.OutcomeState(), snapshot::outcome::kSensorIdle);
    }
    {
        testing::StrictMock<testcommon::FakeKestor> unused;  // no session open: nothing starts
        SnapshotBufferParams params;
        CSBCaptureStatusDlg status(&params);
        QTimer::singleShot(0, &status, [&status] {
            status.OnStateChanged(0, 1);  // other changes are ignored
            QTest::keyClick(&status, Qt::Key_Escape);
        });
        status.exec();
        EXPECT_EQ(status.OutcomeState(), snapshot::outcome::kCancelled);
    }
    {
        // A record still queued when the dialog goes is dropped with it.
        auto status = std::make_unique<CSBCaptureStatusDlg>(nullptr);
        NotifyFromThread(status.get(), {2, 1, 1, 0});
        status.reset();
        QCoreApplication::processEvents();
    }
}

}  // namespace

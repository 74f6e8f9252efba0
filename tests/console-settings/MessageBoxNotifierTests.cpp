// The console's notifier shows the foundation's messages as message boxes. Runs in a child
// process: the other tests of this program have no application object.

#include "SettingsTestSupport.h"

#include "common/ScriptedPrompts.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "ui/SaveFailureBox.h"
#include "ui/ports/BMessageBoxNotifier.h"

#include <QDir>
#include <QTemporaryDir>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child reports through its exit code: 0 when the box matched, 1 when a check failed or the
// timer never ran, 2 when no message box was the active modal widget.
TEST(MessageBoxNotifier, ShowsTheTextWithTheRequestedIcon)
{
    const QString picture = QStringLiteral(TEST_BINARY_DIR "/console-settings-message-box.png");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Qt reads this while the application object is built, so it has to be set first; the
        // offscreen platform needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int argc = 1;
        char name[] = "settings-tests";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        BMessageBoxNotifier notifier(QStringLiteral("Lumerin"));
        BMessageNotifier::Install(&notifier);
        int result = 1;
        const QString text = StringTable::Instance().Text(346);
        // Queued before the box opens, because Show blocks in the box's own event loop and the
        // check has to run inside that loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                result = 2;
                return;
            }
            // A picture that can't be saved also leaves the result at 1.
            if (box->text() == text && box->icon() == QMessageBox::Warning &&
                box->windowTitle() == QStringLiteral("Lumerin") && box->grab().save(picture))
                result = 0;
            // Closes the box even after a mismatch; otherwise Show would not return and the parent
            // would wait in waitpid.
            box->accept();
        });
        BMessageNotifier::Show(text, BMessageNotifier::Icon::Exclamation);
        BMessageNotifier::Install(nullptr);
        // Ends the child without running the exit handlers or flushing the stdio buffers it copied
        // from the parent.
        _exit(result);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so it fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A settings save that fails is told in the one box of failed saves: the file, the system's
// reason and that the file there was kept.
TEST(MessageBoxNotifier, AFailedSettingsSaveIsToldInTheBoxOfFailedSaves)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("LocalSettings.xml"));
    ASSERT_TRUE(QDir().mkpath(file));  // a folder in the file's place
    testcommon::ScriptedPrompts prompts;
    ShellPrompts::Install(&prompts);
    BMessageBoxNotifier notifier(QStringLiteral("Lumerin"));
    BMessageNotifier::Install(&notifier);
    BLocalSettings store(folder.path().toStdU16String());
    store.SetShowWhitePlot(1);
    // EXPECT lets a failure run on to the lines that uninstall the two local objects.
    EXPECT_FALSE(store.Save());
    BMessageNotifier::Install(nullptr);
    ShellPrompts::Install(nullptr);

    // Stops the test unless exactly one box was asked, since asked[0] is read next.
    ASSERT_EQ(prompts.AskedIds(), std::vector<int>{savefailure::kBoxId});
    const ShellPrompts::Request& box = prompts.asked[0];
    EXPECT_EQ(box.icon, ShellPrompts::Icon::Warning);
    EXPECT_TRUE(box.text.startsWith(StringTable::Instance().Text(3109))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(file)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(StringTable::Instance().Text(3182))) << box.text.toStdString();
}

}  // namespace

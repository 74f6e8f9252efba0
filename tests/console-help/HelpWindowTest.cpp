// The help window as the console's help commands open it: the topic's page, links, back,
// forward and contents, a dialog's help while it is modal, and the messages for what is missing.
#include "HelpFixture.h"

#include "common/TestPictures.h"
#include "ui/forms/ButtonsOnScreen.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace helptest;

namespace {

// Drives the real help window through UIUtilities::ShowHelpTopic, HelpWindow::Open and simulated
// clicks and keys, then reads the outcome back through HelpWindow::Current and ShownPage. The
// tests share that current window as global state, and the fixture closes it after each test.
// Messages collect in the fixture's recorder, so their count shows whether a step failed quietly
// or complained. ToolButton finds back, forward and contents by position (0, 1 and 2), so
// reordering the tool bar's actions changes which button a test presses.
QToolButton* ToolButton(HelpWindow& window, int index)
{
    // An index past the end gives a null action and a widget of another class fails the cast, so
    // both come back as null for the caller to assert on.
    auto* bar = window.findChild<QToolBar*>();
    return bar != nullptr ? qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions().value(index))) : nullptr;
}

}  // namespace

TEST_F(HelpTest, ATopicOpensItsInstalledPageInTheHelpWindow)
{
    EXPECT_EQ(UIUtilities::HelpTopicPage(16).toLocalFile(), InstalledPage(QStringLiteral("16.html")).toLocalFile());
    ASSERT_TRUE(UIUtilities::ShowHelpTopic(16));
    HelpWindow* window = HelpWindow::Current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(ShownPage(), QStringLiteral("16.html"));
    EXPECT_EQ(window->PageTitle(), QStringLiteral("Power vs Frequency"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Power vs Frequency - Console Help"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("three")));
    EXPECT_TRUE(ui->messages.isEmpty());
    test_pictures::Picture(*window, QStringLiteral("console-help"), QStringLiteral("power-vs-frequency"));

    // A second topic reuses the window.
    ASSERT_TRUE(UIUtilities::ShowHelpTopic(43));
    // The same pointer proves reuse; a matching page name alone would also pass with a second
    // window.
    EXPECT_EQ(HelpWindow::Current(), window);
    EXPECT_EQ(ShownPage(), QStringLiteral("43.html"));
}

TEST_F(HelpTest, LinksBackForwardAndContentsMoveThroughThePages)
{
    ASSERT_TRUE(HelpWindow::Open(InstalledPage(QStringLiteral("43.html")), 43));
    HelpWindow& window = *HelpWindow::Current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QToolButton* back = ToolButton(window, 0);
    QToolButton* forward = ToolButton(window, 1);
    QToolButton* contents = ToolButton(window, 2);
    // All three are checked before the first use, because ToolButton may return null.
    ASSERT_TRUE(back && forward && contents);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // The history grows from 43 to 43, 15. Contents then adds the index as a third entry instead
    // of clearing the list, which is why two steps back end at 43 with back disabled.
    window.FollowLink(QUrl(QStringLiteral("15.html")));
    EXPECT_EQ(ShownPage(), QStringLiteral("15.html"));
    EXPECT_TRUE(back->isEnabled());
    QTest::mouseClick(contents, Qt::LeftButton);
    EXPECT_EQ(ShownPage(), QStringLiteral("index.html"));
    test_pictures::Picture(window, QStringLiteral("console-help"), QStringLiteral("contents"));

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(ShownPage(), QStringLiteral("15.html"));
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(ShownPage(), QStringLiteral("43.html"));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(ShownPage(), QStringLiteral("15.html"));
    // The keys of a browser.
    QTest::keySequence(&window, QKeySequence::Back);
    // The key had to move from 15 back to 43, so it shares the history with the buttons.
    EXPECT_EQ(ShownPage(), QStringLiteral("43.html"));
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(HelpTest, AModalDialogsHelpBelongsToTheDialog)
{
    QDialog dialog;
    auto* button = new QPushButton(QStringLiteral("Help"), &dialog);
    (new QVBoxLayout(&dialog))->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &dialog, [] { UIUtilities::ShowHelpTopic(24); });
    // open() returns at once, unlike exec(), so the test can go on clicking while the dialog is
    // modal.
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    QTest::mouseClick(button, Qt::LeftButton);
    HelpWindow* window = HelpWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShownPage(), QStringLiteral("24.html"));
    // A window outside the modal dialog's family would take no clicks while it is open.
    EXPECT_EQ(window->parentWidget(), &dialog);
    // A child widget is normally embedded in its parent; this one must stay a top-level window in
    // spite of having one.
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    // Closing the help must not count as closing the last window, which would end the application.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    // The dialog lives on the stack, so a help window that is still its child is destroyed with
    // it, before TearDown calls CloseCurrent.
    dialog.reject();
}

TEST_F(HelpTest, AMissingPageOrFolderIsNamedAndNothingOpens)
{
    // A topic without a page.
    EXPECT_FALSE(UIUtilities::ShowHelpTopic(99));
    // The recorder is never emptied within a test, so the expected sizes run 1, 2, 3. The
    // assertion also guards the index that follows.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("99"))) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].contains(QDir::toNativeSeparators(InstalledFolder() + QStringLiteral("/99.html"))))
        << ui->messages[0].toStdString();
    EXPECT_EQ(HelpWindow::Current(), nullptr);

    // An installation without the folder.
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    // Only the temporary parent exists; the help folder inside it is never created, so the message
    // has to name the folder and not the page.
    const QString folder = install.filePath(QStringLiteral("help"));
    EXPECT_FALSE(HelpWindow::Open(QUrl::fromLocalFile(folder + QStringLiteral("/19.html")), 19));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[1],
              QStringLiteral("The help pages are not installed: the folder %1 is missing.").arg(folder));
    EXPECT_EQ(HelpWindow::Current(), nullptr);

    // A broken link of a shown page: the page stays.
    ASSERT_TRUE(UIUtilities::ShowHelpTopic(19));
    HelpWindow::Current()->FollowLink(QUrl(QStringLiteral("nowhere.html")));
    // FollowLink reports the failure as a third message, and the page shown before it must remain.
    ASSERT_EQ(ui->messages.size(), 3);
    EXPECT_TRUE(ui->messages[2].contains(QStringLiteral("nowhere.html")));
    EXPECT_EQ(ShownPage(), QStringLiteral("19.html"));
}

TEST_F(HelpTest, TheWindowFitsTheScreenWithItsTitleBarAndEscapeClosesIt)
{
    ASSERT_TRUE(UIUtilities::ShowHelpTopic(19));
    HelpWindow* window = HelpWindow::Current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    // The offscreen screen is 800x600, the smallest the console runs on.
    EXPECT_LE(window->width(), screen.width());
    // height() leaves out the window frame, so the title bar's allowance is added before comparing
    // with the screen. The next check keeps the window from shrinking below half the height, 300
    // of 600 pixels.
    EXPECT_LE(window->height() + FormLoader::kTitleBarAllowance, screen.height());
    EXPECT_GE(window->height(), screen.height() / 2);
    test_pictures::Picture(*window, QStringLiteral("console-help"), QStringLiteral("fitted-window"));

    window->Browser()->setFocus();
    // The key goes to the text browser, which has the focus, so Escape must work from the child
    // and not just from the window itself.
    QTest::keyClick(window->Browser(), Qt::Key_Escape);
    // The pointer is still read here, so Escape may hide the window but must not delete it at
    // once.
    EXPECT_FALSE(window->isVisible());
    // The next topic shows it again.
    ASSERT_TRUE(UIUtilities::ShowHelpTopic(37));
    EXPECT_TRUE(HelpWindow::Current()->isVisible());
    EXPECT_EQ(ShownPage(), QStringLiteral("37.html"));
}

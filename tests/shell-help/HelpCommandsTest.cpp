// What each help command of the console shows: the topics the windows open all have pages, and
// in the started console F1, the graph windows' "?" and a settings page's Help open the right
// page in the console's help window.
#include "common/LiveConsoleApp.h"
#include "common/TestPictures.h"

#include "airtraffic/ui/CAirTrafficView.h"
#include "channels/ui/CChannelsView.h"
#include "charts/ChartTexts.h"
#include "charts/PowerChartTexts.h"
#include "charts/TimeChartTexts.h"
#include "classifier/ui/CClassifierDialog.h"
#include "devices/ui/CDevicesView.h"
#include "finder/ui/CDevFinderView.h"
#include "frame/MainWindowHelp.h"
#include "map/MapStringIds.h"
#include "map/ui/CDlgScale.h"
#include "plots/ui/CPlotWndFFTDC.h"
#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/CPlotWndPvT.h"
#include "plots/ui/CPlotWndRTFFT.h"
#include "recording/CRecordInfoDlg.h"
#include "recording/CaptureFileDialogs.h"
#include "savedviews/CViewOpen.h"
#include "savedviews/CViewSave.h"
#include "session/CSensorErrorDlg.h"
#include "session/CSensorSetupDlg.h"
#include "settings/CSettings.h"
#include "settings/CSettingsAlert.h"
#include "settings/CSettingsBandsChannels_RFID.h"
#include "settings/CSettingsBandsChannels_WIFI.h"
#include "settings/CSettingsBaseDlg.h"
#include "settings/CSettingsConsole.h"
#include "settings/CSettingsSNMPTraps.h"
#include "settings/CSettingsSensor.h"
#include "snapshot/CSnapshotBufferCaptureDlg.h"
#include "spectrogram/ui/CPlotWndSpec.h"
#include "spectrum/SpectrumViewRules.h"
#include "window/TitleBarButtons.h"
#include "window/ui/CGraphWnd.h"

#include "ui/UIUtilities.h"
#include "ui/controls/CToolCtrl.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"
#include "ui/forms/FormLoader.h"
#include "ui/UiPrompts.h"
#include "ui/help/HelpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <Kestor/KestorDataSets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The UI helpers' messages (a missing help page among them), kept for the test's life.
class ScopedMessages : public UiPrompts {
public:
    ScopedMessages() = default;
    // No file name is given, as when the user cancels, so code that asks for one here gets no path
    // to write to.
    std::optional<QString> AskSaveFileName(const SaveFileRequest&) override { return std::nullopt; }
    // The text is stored rather than put in a message box, so nothing waits for a click and the
    // test can check the list at its end.
    void ShowMessage(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// Puts a ScopedMessages in place of the current prompts and puts the old ones back when it goes.
// The tests declare it before the console: locals are destroyed in reverse order, so messages sent
// while the console shuts down are still collected.
class MessageScope {
public:
    MessageScope()
    {
        auto messages = std::make_unique<ScopedMessages>();
        // The plain pointer has to be taken before the move, which leaves messages empty.
        shown = messages.get();
        // SetPrompts hands back the prompts it replaces; they are kept here for the destructor.
        m_previous = UIUtilities::SetPrompts(std::move(messages));
    }
    // The result of this call, the ScopedMessages, is dropped and destroyed, so shown must not be
    // used after the scope ends.
    ~MessageScope() { UIUtilities::SetPrompts(std::move(m_previous)); }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

    // Not owned: the object belongs to the installed prompts.
    ScopedMessages* shown = nullptr;

private:
    std::unique_ptr<UiPrompts> m_previous;
};

// Topic 43 gives "43.html", the bare file name that TakeShownPage returns for comparison.
QString PageOf(int topic)
{
    return QStringLiteral("%1.html").arg(topic);
}

// The page the help window shows; the window goes, so that the console is the active window
// again for the next key.
QString TakeShownPage(QWidget& console)
{
    // Pending events are handled first, so that a help window opened by a queued event is there to
    // be found.
    QApplication::processEvents();
    HelpWindow* window = HelpWindow::Current();
    // Just the file name is kept, so the folder the pages are installed in does not matter.
    // Without a help window the result is an empty string, which equals no PageOf value, so the
    // caller's comparison fails.
    const QString page = window != nullptr ? QFileInfo(window->Page().toLocalFile()).fileName() : QString();
    // Closing the window keeps the steps apart: if the next key or click opens nothing, the next
    // call returns an empty string instead of this page again.
    HelpWindow::CloseCurrent();
    console.activateWindow();
    // An EXPECT, since the ASSERT macros return without a value and do not compile in a function
    // that returns a QString.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&console));
    return page;
}

// Gives target the focus, presses F1 and returns the page shown. The focus decides what is tested:
// a widget inside a view tries the view's own handling, the device tree tries what happens while
// the focus is outside the view.
QString PressF1(QWidget& console, QWidget& target)
{
    target.setFocus();
    QApplication::processEvents();
    // The key goes to the widget that really holds the focus, which may be a focus proxy of
    // target. From there an unhandled F1 travels up through the parents, as a real key press does.
    // Target is the fallback, because keyClick needs a widget.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, nullptr);
    QTest::keyClick(focus != nullptr ? focus : &target, Qt::Key_F1);
    return TakeShownPage(console);
}

// The "?" is reached as an area of the title bar: the click goes to the bar itself, at the centre
// of the rectangle it reports for that button.
void ClickHelpButton(CGraphWnd& window)
{
    CToolCtrl* bar = window.TitleBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->HighlightRect(titlebar::kHelpButton).center());
}

QWidget& DeviceTree(CMainFrame& frame)
{
    // The action is a toggle, so it is triggered just when it is unchecked; a second trigger would
    // hide the pane again.
    if (!frame.Action(32774)->isChecked())
        frame.Action(32774)->trigger();
    for (QDockWidget* pane : frame.findChildren<QDockWidget*>()) {
        if (auto* tree = pane->findChild<QTreeView*>(); tree != nullptr && pane->isVisible())
            return *tree;
    }
    // A reference must be returned even on failure. The frame stands in for the tree and the test
    // is already marked as failed.
    ADD_FAILURE() << "no device tree";
    return frame;
}

}  // namespace

TEST(HelpTopics, EveryTopicTheWindowsOpenHasAnInstalledPage)
{
    // The numbers come from the windows' own constants, so a changed topic is checked without
    // touching this table. A new window with a help page has to be added by hand. The names serve
    // to label failures.
    const std::vector<std::pair<const char*, int>> topics = {
        {"power vs frequency", CPlotWndPvF::kHelpTopic},
        {"power vs time", CPlotWndPvT::kHelpTopic},
        {"real-time FFT", CPlotWndRTFFT::kHelpTopic},
        {"FFT duty cycle", CPlotWndFFTDC::kHelpTopic},
        {"swept spectrogram", CPlotWndSpec::kHelpTopic},
        {"duty cycle vs channel", charttext::kDutyCycleHelp},
        {"active devices", charttext::kActiveDevicesHelp},
        {"devices vs channel", charttext::kDevicesVsChannelHelp},
        {"interference power", charttext::kInterferencePowerHelp},
        {"SNR", charttext::kSnrHelp},
        {"time charts", timetext::kHelpTopic},
        {"spectrum view", spectrumview::kViewHelpTopic},
        {"devices view", CDevicesView::kHelpTopic},
        {"air-traffic view", CAirTrafficView::kHelpTopic},
        {"channels view", CChannelsView::kHelpTopic},
        {"device finder view", CDevFinderView::kHelpTopic},
        {"views without a topic", CBaseView::kHelpTopic},
        {"main window", MainWindowHelp::kMainWindowTopic},
        {"menus", MainWindowHelp::kMenuTopic},
        {"open view", CViewOpen::kHelpTopic},
        {"save view", CViewSave::kHelpTopic},
        {"sensor set-up", CSensorSetupDlg::kHelpTopic},
        {"sensor error", CSensorErrorDlg::kHelpTopic},
        {"recording error", CSensorErrorDlg::kRecordingHelpTopic},
        {"recording finished", CRecordInfoDlg::kHelpTopic},
        {"sensor page", CSettingsSensor::kHelpTopic},
        {"console page", CSettingsConsole::kHelpTopic},
        {"RFID bands page", CSettingsBandsChannels_RFID::kHelpTopic},
        {"Wi-Fi bands page", CSettingsBandsChannels_WIFI::kHelpTopic},
        {"alerts page", CSettingsAlert::kHelpTopic},
        {"SNMP traps page", CSettingsSNMPTraps::kHelpTopic},
        {"map view and scale dialog", maptext::kHelpTopic},
        {"device summary and details", CClassifierDialog::kHelpTopic},
        {"record dialog", CCaptureSaveDlg::kHelpTopic},
        {"snapshot capture dialog", CSnapshotBufferCaptureDlg::kHelpTopic},
    };
    for (const auto& [name, topic] : topics) {
        const QUrl page = UIUtilities::HelpTopicPage(topic);
        // Both checks are EXPECTs, so one missing page does not hide the next. The first looks for
        // the file on disk, the second asks the console's own check, which returns an empty text
        // when it has nothing to report.
        EXPECT_TRUE(QFileInfo(page.toLocalFile()).isFile()) << name << ": " << page.toLocalFile().toStdString();
        EXPECT_TRUE(HelpWindow::MissingPageMessage(page, topic).isEmpty()) << name;
    }
}

TEST(HelpCommands, F1TheGraphWindowsButtonsAndASettingsPageShowTheRightPage)
{
    MessageScope messages;
    testcommon::LiveConsoleApp console;
    ASSERT_TRUE(console.GoLive());
    CMainFrame& frame = *console.frame;
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The tree lies in a dock pane outside the views, so F1 pressed there shows which page the
    // active view contributes while it does not have the focus.
    QWidget& tree = DeviceTree(frame);

    // The spectrum view: the view's page, or the one selected window's.
    CSpectrumView& spectrum = *console.view;
    CBaseFrame& spectrumFrame = *frame.GetView(32807);
    frame.ActivateView(32807);
    // The selection decides the page: with nothing selected the view's page 43 is expected, with
    // window 0 alone selected page 16, both from inside the view and from the tree.
    spectrum.ClearSelection();
    EXPECT_EQ(PressF1(frame, spectrumFrame), PageOf(43));
    EXPECT_EQ(PressF1(frame, tree), PageOf(43));
    // Page 16 is expected below because window 0 is a power-vs-frequency plot, so its type is
    // settled first.
    ASSERT_NE(dynamic_cast<CPlotWndPvF*>(spectrum.Window(0)), nullptr);
    spectrum.SelectExclusively(0);
    EXPECT_EQ(PressF1(frame, spectrumFrame), PageOf(16));
    EXPECT_EQ(PressF1(frame, tree), PageOf(16));

    // The devices view decides outside it too; the channels view only inside.
    frame.ActivateView(32809);
    EXPECT_EQ(PressF1(frame, *frame.GetView(32809)), PageOf(37));
    EXPECT_EQ(PressF1(frame, tree), PageOf(37));
    frame.ActivateView(32810);
    EXPECT_EQ(PressF1(frame, *frame.GetView(32810)), PageOf(26));
    // From the tree the channels view's page 26 gives way to page 19, the one that Help Topics
    // opens further down.
    EXPECT_EQ(PressF1(frame, tree), PageOf(19));
    // The device finder cannot run with every kind of sensor, so this step is left out when the
    // frame says the view is not available.
    if (frame.IsViewAvailable(32811)) {
        frame.ActivateView(32811);
        EXPECT_EQ(PressF1(frame, *frame.GetView(32811)), PageOf(17));
    }

    // F1 on an open menu closes it and shows the menus' page.
    QMenu* fileMenu = frame.menuBar()->actions().value(0)->menu();
    ASSERT_NE(fileMenu, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on and send the key to the open
    // menu.
    fileMenu->popup(frame.mapToGlobal(QPoint(20, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    QTest::keyClick(fileMenu, Qt::Key_F1);
    EXPECT_FALSE(fileMenu->isVisible());
    // The page is taken directly here, because PressF1 would first move the focus to another
    // widget.
    EXPECT_EQ(TakeShownPage(frame), PageOf(30));
    // Help > Help Topics.
    frame.Action(57667)->trigger();
    EXPECT_EQ(TakeShownPage(frame), PageOf(19));
    // The map view has a page of its own.
    frame.ActivateView(32812);
    EXPECT_EQ(PressF1(frame, *frame.GetView(32812)), PageOf(maptext::kHelpTopic));
    // A menu opened over a view that has the focus is still a menu: the view's F1 keeps out.
    fileMenu->popup(frame.mapToGlobal(QPoint(20, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
    QTest::keyClick(fileMenu, Qt::Key_F1);
    EXPECT_FALSE(fileMenu->isVisible());
    EXPECT_EQ(TakeShownPage(frame), PageOf(30));

    // The "?" of every graph window kind: the first view's power-vs-frequency plot, then the
    // other kinds added to the two spectrum views (nine windows a view).
    frame.ActivateView(32807);
    ClickHelpButton(*spectrum.Window(0));
    EXPECT_EQ(TakeShownPage(frame), PageOf(CPlotWndPvF::kHelpTopic));
    // Each entry pairs the command that adds a window with the topic its "?" must open. Two
    // commands, 32797 and 32799, share the time charts' page.
    const std::vector<std::pair<std::uint32_t, int>> kinds = {
        {32783, CPlotWndRTFFT::kHelpTopic},  {32784, CPlotWndFFTDC::kHelpTopic},
        {32785, CPlotWndSpec::kHelpTopic},   {32788, CPlotWndPvT::kHelpTopic},
        {32795, charttext::kActiveDevicesHelp},
        {32796, charttext::kDevicesVsChannelHelp}, {32797, timetext::kHelpTopic},
        {32798, charttext::kDutyCycleHelp},  {32799, timetext::kHelpTopic},
        {32800, charttext::kInterferencePowerHelp}, {32801, charttext::kSnrHelp},
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The first five entries go to the first view and the remaining six to the second, which
        // keeps both within nine windows. Check this split when adding an entry.
        const std::uint32_t viewCommand = i < 5 ? 32807 : 32808;
        frame.ActivateView(viewCommand);
        CSpectrumView* view = console.View(viewCommand);
        ASSERT_NE(view, nullptr);
        // The new window is found by comparing pointers from before and after the add, so the test
        // does not depend on the position where the view inserts it.
        std::vector<CGraphWnd*> before;
        for (int index = 0; index < view->GetWindowCount(); ++index)
            before.push_back(view->Window(index));
        ASSERT_TRUE(view->AddGraphWindow(kinds[i].first)) << kinds[i].first;
        CGraphWnd* window = nullptr;
        for (int index = 0; index < view->GetWindowCount(); ++index) {
            if (std::find(before.begin(), before.end(), view->Window(index)) == before.end())
                window = view->Window(index);
        }
        ASSERT_NE(window, nullptr) << "no new window of kind " << kinds[i].first;
        ClickHelpButton(*window);
        EXPECT_EQ(TakeShownPage(frame), PageOf(kinds[i].second)) << "window kind " << kinds[i].first;
    }

    // A settings page's Help, while the dialog is modal: the help window is the dialog's.
    QString settingsPage;
    // A modal dialog blocks input to windows that are not its descendants, so the help window has
    // to be a child of the dialog to be usable.
    bool helpBelongsToDialog = false;
    // Set up before the action is triggered, because the settings dialog runs its own event loop
    // and trigger() does not return until it closes. The timer fires inside that loop. The results
    // leave through the captured locals, which stay alive while trigger() is waiting.
    QTimer::singleShot(0, &frame, [&] {
        auto* dialog = qobject_cast<CSettings*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->CurrentPage() == nullptr)
            return;
        auto* help = dialog->CurrentPage()->findChild<QPushButton*>(FormLoader::ControlName(CSettingsBaseDlg::kHelp));
        if (help != nullptr)
            QTest::mouseClick(help, Qt::LeftButton);
        // The window is read here, while the dialog is still open, so that its parent can be
        // compared and its picture taken.
        if (HelpWindow* window = HelpWindow::Current()) {
            settingsPage = QFileInfo(window->Page().toLocalFile()).fileName();
            helpBelongsToDialog = window->parentWidget() == dialog;
            test_pictures::Picture(*window, QStringLiteral("shell-help"), QStringLiteral("settings-sensor-help"));
        }
        // Ends the dialog's event loop, also when no Help button was found, so that trigger()
        // returns.
        dialog->reject();
    });
    frame.Action(32779)->trigger();
    // If the timer found no dialog, page or help window, settingsPage is still empty and this
    // fails.
    EXPECT_EQ(settingsPage, PageOf(CSettingsSensor::kHelpTopic));
    EXPECT_TRUE(helpBelongsToDialog);
    // The sensor error message's Help.
    CSensorErrorDlg error(7, true, QString(), &frame);
    ASSERT_TRUE(error.HasForm());
    // show() does not block, so the Help button can be clicked from the test itself.
    error.show();
    auto* errorHelp = error.findChild<QPushButton*>(FormLoader::ControlName(1062));
    ASSERT_NE(errorHelp, nullptr);
    QTest::mouseClick(errorHelp, Qt::LeftButton);
    EXPECT_EQ(TakeShownPage(frame), PageOf(CSensorErrorDlg::kHelpTopic));
    error.hide();

    // A missing help page is reported through the prompts, so an empty list means that no step ran
    // into one. The collected texts are printed on failure.
    EXPECT_TRUE(messages.shown->texts.isEmpty()) << messages.shown->texts.join(u'\n').toStdString();
}

// A save dialog as the console's prompts show it, for a request with a help page.
std::unique_ptr<QFileDialog> SaveDialog(int topic, QWidget* parent)
{
    SaveFileRequest request;
    request.title = QStringLiteral("Save");
    request.filter = QStringLiteral("Pictures (*.png)");
    request.initialFolder = QString::fromUtf8(TEST_BINARY_DIR);
    // The topic in the request is what gives the file dialog its Help button, which the test below
    // looks for in the button box.
    request.helpTopic = topic;
    // The dialog is built straight from QtUiPrompts, because the prompts installed during the test
    // are a ScopedMessages, whose AskSaveFileName shows nothing.
    return QtUiPrompts::MakeSaveFileDialog(request, parent);
}

// Every dialog with a help page answers F1 as its Help button does (a dialog without a Help
// button answers F1 alone).
TEST(HelpCommands, TheDialogsHelpAndF1OpenTheirPages)
{
    MessageScope messages;
    testcommon::LiveConsoleApp console;
    ASSERT_TRUE(console.GoLive());
    CMainFrame& frame = *console.frame;

    // These dialogs live on the stack with the frame as their parent. They must be declared after
    // the console, so that they are destroyed first and leave the parent's child list; a parent
    // destroyed earlier would delete them itself.
    CDlgScale scale(false, &frame);
    CCaptureSaveDlg record(&frame);
    CSnapshotBufferCaptureDlg snapshot(QString::fromUtf8(TEST_BINARY_DIR), &frame);
    SensorSetupContext setupContext;
    setupContext.remoteAllowed = true;
    CSensorSetupDlg setup(setupContext, &frame);
    // One class serves two pages: this error, 7 with an empty path, expects kHelpTopic, while 26
    // with a recording's path expects kRecordingHelpTopic.
    CSensorErrorDlg sensorError(7, true, QString(), &frame);
    CSensorErrorDlg recordingError(26, true, QStringLiteral("/data/Site.qrd"), &frame);
    CaptureInfo finished;
    CRecordInfoDlg recordingFinished(finished, QStringLiteral("/data/Site.qrd"), &frame);
    // The save dialogs of Display Capture, Save Map and an export from the devices view.
    const std::unique_ptr<QFileDialog> displayCapture = SaveDialog(MainWindowHelp::kMenuTopic, &frame);
    const std::unique_ptr<QFileDialog> saveMap = SaveDialog(maptext::kHelpTopic, &frame);
    const std::unique_ptr<QFileDialog> exportData = SaveDialog(CDevicesView::kHelpTopic, &frame);
    // Each entry holds the dialog, the topic expected from both Help and F1, and a name used for
    // the picture and the failure messages. The pointers do not own the dialogs.
    const std::vector<std::tuple<QDialog*, int, const char*>> dialogs = {
        {&scale, maptext::kHelpTopic, "scale-dialog"},
        {&record, CCaptureSaveDlg::kHelpTopic, "record-dialog"},
        {&snapshot, CSnapshotBufferCaptureDlg::kHelpTopic, "snapshot-dialog"},
        {&setup, CSensorSetupDlg::kHelpTopic, "sensor-setup"},
        {&sensorError, CSensorErrorDlg::kHelpTopic, "sensor-error"},
        {&recordingError, CSensorErrorDlg::kRecordingHelpTopic, "recording-error"},
        {&recordingFinished, CRecordInfoDlg::kHelpTopic, "recording-finished"},
        {displayCapture.get(), MainWindowHelp::kMenuTopic, "save-display-capture"},
        {saveMap.get(), maptext::kHelpTopic, "save-map"},
        {exportData.get(), CDevicesView::kHelpTopic, "export-data"},
    };
    for (const auto& [dialog, topic, picture] : dialogs) {
        // open() shows the dialog as modal but returns at once, so the loop can work on it.
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog)) << picture;
        // The form's Help, or the one added to the file dialog's buttons.
        QPushButton* help = dialog->findChild<QPushButton*>(FormLoader::ControlName(1062));
        // The file dialogs have no control named after 1062, so their Help is looked up as a
        // standard button of the button box.
        if (help == nullptr) {
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                help = box->button(QDialogButtonBox::Help);
        }
        test_pictures::Picture(*dialog, QStringLiteral("shell-help"), QString::fromLatin1(picture));
        // The one dialog in the list without a Help button: finding one would be a failure, and F1
        // alone is tried below.
        if (dialog == &recordingFinished) {
            EXPECT_EQ(help, nullptr) << picture;
        } else {
            ASSERT_NE(help, nullptr) << picture;
            QTest::mouseClick(help, Qt::LeftButton);
            // The dialog is passed instead of the frame, so that it is the active window again for
            // F1. The page from the click has been closed by then, so F1 has to open it anew.
            EXPECT_EQ(TakeShownPage(*dialog), PageOf(topic)) << picture;
        }
        // Asking for help must leave the dialog open.
        EXPECT_TRUE(dialog->isVisible()) << picture;
        // The dialog's own focus widget is used, with the dialog itself as the fallback when no
        // child has had the focus.
        QWidget* focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_EQ(TakeShownPage(*dialog), PageOf(topic)) << picture;
        // Closed before the next one opens, so that two modal dialogs do not stand over the frame
        // together.
        dialog->reject();
    }
    EXPECT_TRUE(messages.shown->texts.isEmpty()) << messages.shown->texts.join(u'\n').toStdString();
}

// The spectrum view with real widgets: a view of the frame tests' recording main window holding
// windows of the graph window tests' kind (as the power-vs-frequency row), the program's sensor
// state machine on the fake session, scripted save questions and saved-view dialogs. Captions,
// the view file that travels with a recording, the sensor-type change with and without a
// play-back view, and the view's commands.
#include "graphs-view/ViewFixture.h"

#include "common/RecordingNotifier.h"
#include "common/ScriptedSavedViewDialogs.h"
#include "common/TestPictures.h"
#include "spectrum/SpectrumViewRules.h"
#include "spectrum/ui/CSpectrumView.h"

#include "ports/BSpectrumViewFiles.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"
#include "ui/ShellPrompts.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using ViewResult = SavedViewDialogs::Result;

class SpectrumViewTest : public viewtest::ViewTest {
protected:
    SpectrumViewTest()
    {
        dialogs.viewsFolder = dataFolder / "views";
        dialogs.modeFolders = true;
        fs::create_directories(dialogs.viewsFolder / "WIFI");
        fs::create_directories(dialogs.viewsFolder / "RFID");
        factories.Register(32808, [this] { return new CSpectrumView(dataFolder); });
        spectrumFrame = host->ActivateView(32808);
        spectrum = static_cast<CSpectrumView*>(spectrumFrame->GetMainView());
    }

    // Saves the view under the name through the save dialog.
    void SaveAs(const QString& name)
    {
        dialogs.answers = {ViewResult{true, name, QString()}};
        spectrum->SaveView();
    }
    void AddSpectrumWindows(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(spectrum->AddGraphWindow(kKind));
    }
    bool Enabled(std::uint32_t command) const
    {
        for (QAction* action : spectrum->actions()) {
            if (action->data().toUInt() == command)
                return action->isEnabled();
        }
        ADD_FAILURE() << "no action " << command;
        return false;
    }

    testcommon::ScriptedSavedViewDialogs dialogs;
    CBaseFrame* spectrumFrame = nullptr;
    CSpectrumView* spectrum = nullptr;
};

TEST_F(SpectrumViewTest, CaptionsNumberTheSecondViewAndNameTheView)
{
    // The only spectrum view alive is the first.
    ASSERT_EQ(spectrum->ViewIndex(), 0u);
    EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("Spectrum"));
    EXPECT_EQ(CSpectrumView::GetInstance(), spectrum);
    {
        CSpectrumView second(dataFolder);
        EXPECT_EQ(second.ViewIndex(), 1u);
        EXPECT_EQ(second.windowTitle(), QStringLiteral("Spectrum (2)"));
        EXPECT_EQ(CSpectrumView::GetInstance(), &second);
    }
    EXPECT_EQ(CSpectrumView::GetInstance(), nullptr);

    GoLive();
    AddSpectrumWindows(1);
    SaveAs(QStringLiteral("Lab"));
    EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("Spectrum 'Lab'"));
    EXPECT_TRUE(fs::exists(dialogs.viewsFolder / "WIFI" / "Lab.xml"));
    EXPECT_FALSE(spectrum->IsModified());
    {
        // The second view closed and opened again is the second view once more: its number
        // and its default view come back.
        BLocalSettings::GetInstance().SetDefaultSpectrumView(QStringLiteral("Lab"), 1, "WIFI");
        CSpectrumView reopened(dataFolder);
        EXPECT_EQ(reopened.ViewIndex(), 1u);
        reopened.LoadDefaultView();
        EXPECT_EQ(reopened.GetWindowCount(), 1);
        EXPECT_EQ(reopened.windowTitle(), QStringLiteral("Spectrum (2) 'Lab'"));
    }

    // A new view is empty and unnamed again.
    spectrum->OnNewView();
    EXPECT_EQ(spectrum->GetWindowCount(), 0);
    EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("Spectrum"));
    // Opening the saved view brings its window and name back, and keeps a changed default.
    dialogs.answers = {ViewResult{true, QStringLiteral("Lab"), QStringLiteral("Lab")}};
    spectrum->OnViewOpen();
    EXPECT_EQ(spectrum->GetWindowCount(), 1);
    EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("Spectrum 'Lab'"));
    EXPECT_EQ(BLocalSettings::GetInstance().GetDefaultSpectrumView(0, "WIFI"), QStringLiteral("Lab"));

    AddSpectrumWindows(2);
    spectrumFrame->showMaximized();
    QTRY_VERIFY(spectrum->Window(2)->isVisible() && spectrum->Window(2)->x() >= 0);
    const QImage picture = test_pictures::Picture(*host, QStringLiteral("graphs-spectrum"), QStringLiteral("spectrum-view"));
    EXPECT_FALSE(picture.isNull());
}

TEST_F(SpectrumViewTest, ADamagedViewLeavesTheViewAsItWasAndBadValuesAndAFullViewSaySo)
{
    GoLive();
    AddSpectrumWindows(5);
    SaveAs(QStringLiteral("Five"));
    const fs::path five = dialogs.viewsFolder / "WIFI" / "Five.xml";
    QFile file(QString::fromStdString(five.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    // The same five windows twice: ten sections for a view of nine.
    const qsizetype open = saved.indexOf("<OpenPlots>") + qsizetype(sizeof "<OpenPlots>") - 1;
    const qsizetype close = saved.indexOf("</OpenPlots>");
    ASSERT_GT(close, open);
    const QByteArray sections = saved.mid(open, close - open);
    QFile ten(QString::fromStdString((dialogs.viewsFolder / "WIFI" / "Ten.xml").string()));
    ASSERT_TRUE(ten.open(QIODevice::WriteOnly));
    ten.write(saved.left(close) + sections + saved.mid(close));
    ten.close();
    QFile broken(QString::fromStdString((dialogs.viewsFolder / "WIFI" / "Broken.xml").string()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<SpectrumViewSettings><OpenPlots>");
    broken.close();
    // Five windows, the first with a scale no panel takes and a reference level that is no number.
    QByteArray badValues = saved;
    ASSERT_TRUE(badValues.contains("<VScale>10</VScale>") && badValues.contains("<RefLevel>-20</RefLevel>"));
    badValues.replace(badValues.indexOf("<VScale>10</VScale>"), qsizetype(sizeof "<VScale>10</VScale>") - 1,
                      "<VScale>-5</VScale>");
    badValues.replace(badValues.indexOf("<RefLevel>-20</RefLevel>"), qsizetype(sizeof "<RefLevel>-20</RefLevel>") - 1,
                      "<RefLevel>abc</RefLevel>");
    QFile bad(QString::fromStdString((dialogs.viewsFolder / "WIFI" / "Bad values.xml").string()));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(badValues);
    bad.close();

    struct Case {
        const char* name;
        int windows;
        const char* caption;
        std::vector<int> asked;
    };
    // A damaged view leaves the view on screen as it was, name and windows, and says so first
    // in a sentence, the parser's detail (without the machine's path) last.
    const Case cases[] = {
        {"Ten", 9, "Spectrum 'Ten'", {461}},
        {"Broken", 9, "Spectrum 'Ten'", {495}},
        {"Five", 5, "Spectrum 'Five'", {}},
        {"Bad values", 5, "Spectrum 'Bad values'", {494}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.asked.clear();
        dialogs.answers = {ViewResult{true, QString::fromUtf8(c.name), QString()}};
        spectrum->OnViewOpen();
        EXPECT_EQ(spectrum->GetWindowCount(), c.windows);
        EXPECT_EQ(spectrum->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(prompts.AskedIds(), c.asked);
    }
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("The saved view Bad values.xml held values the control panel does not "
                                                    "accept; the defaults are used instead of: RefLevel abc, VScale -5."));
    // The defaults, not a blank plot.
    EXPECT_EQ(spectrum->Window(0)->Settings()->GetVScale(), CGraphSettings::GetDefaultVScale());
    EXPECT_EQ(spectrum->Window(0)->Settings()->GetRefLevel(), CGraphSettings::GetDefaultRefLevel());

    prompts.asked.clear();
    dialogs.answers = {ViewResult{true, QStringLiteral("Broken"), QString()}};
    spectrum->OnViewOpen();
    ASSERT_EQ(prompts.asked.size(), 1u);
    const QString damaged = prompts.asked[0].text;
    EXPECT_TRUE(damaged.startsWith(QStringLiteral("The saved view \"Broken\" could not be read because it is damaged. "
                                                  "The view on screen is left as it was.\n\nDetails: Broken.xml")))
        << damaged.toStdString();
    EXPECT_FALSE(damaged.contains(QString::fromStdString(dialogs.viewsFolder.string()))) << damaged.toStdString();
    EXPECT_EQ(spectrum->GetWindowCount(), 5);
}

TEST_F(SpectrumViewTest, ADamagedDefaultViewSaysSoInOneBoxAndThePredefinedViewTakesItsPlace)
{
    GoLive();
    // The installation's predefined view of the first view: two windows.
    AddSpectrumWindows(2);
    SaveAs(QStringLiteral("Shipped"));
    const fs::path predefined = dataFolder / "Predefined" / "Overview.1.dsv.wifi";
    fs::create_directories(predefined.parent_path());
    fs::rename(dialogs.viewsFolder / "WIFI" / "Shipped.xml", predefined);
    const fs::path damagedPredefined = dataFolder / "Predefined" / "Cut.1.dsv.wifi";
    std::ofstream(damagedPredefined) << "<SpectrumViewSettings><OpenPlots>";
    // The default view holds bytes that are no text: the parser stops at the first one.
    const fs::path damaged = dialogs.viewsFolder / "WIFI" / "Office.xml";
    const std::string damagedBytes = "\x80\x81\x82<SpectrumViewSettings>";
    std::ofstream(damaged, std::ios::binary) << damagedBytes;
    BLocalSettings::GetInstance().SetDefaultSpectrumView(QStringLiteral("Office"), 0, "WIFI");

    struct Case {
        const char* name;
        std::optional<fs::path> predefined;
        int windows;
        int message;
        const char* instead;
    };
    const Case cases[] = {
        {"predefined view", predefined, 2, 3082, "The predefined view is shown instead."},
        {"no predefined view", std::nullopt, 0, 3083, "An empty view is shown instead."},
        {"damaged predefined view", damagedPredefined, 0, 3083, "An empty view is shown instead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.predefinedViews.clear();
        if (c.predefined)
            dialogs.predefinedViews[0] = *c.predefined;
        AddSpectrumWindows(1);
        prompts.asked.clear();
        const RecordingNotifier notifier;
        spectrum->LoadDefaultView();
        EXPECT_EQ(spectrum->GetWindowCount(), c.windows);
        // Unnamed: saving asks for a name instead of replacing the damaged file.
        EXPECT_EQ(spectrum->windowTitle(), QStringLiteral("Spectrum"));
        EXPECT_FALSE(spectrum->IsModified());
        // One box, a sentence that names the view and what is shown, then the parser's detail;
        // no second box with the parser's line alone.
        ASSERT_EQ(prompts.AskedIds(), std::vector<int>{c.message});
        const QString text = prompts.asked[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The default view \"Office\" could not be read because it is damaged. ") +
                                    QLatin1String(c.instead) + QStringLiteral("\n\nDetails: Office.xml")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromStdString(dialogs.viewsFolder.string()))) << text.toStdString();
        for (const auto& [message, icon] : notifier.messages)
            ADD_FAILURE() << "a second box: " << message.toStdString();
    }
    // The damaged file is left as it was, for the user to replace.
    std::ifstream kept(damaged, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damagedBytes);

    // A default view whose file is gone (deleted, or never written) says so in one box too.
    fs::remove(damaged);
    dialogs.predefinedViews = {{0u, predefined}};
    for (const int windows : {0, 2}) {
        SCOPED_TRACE(windows);
        if (windows == 0)
            dialogs.predefinedViews.clear();
        prompts.asked.clear();
        const RecordingNotifier notifier;
        spectrum->LoadDefaultView();
        EXPECT_EQ(spectrum->GetWindowCount(), windows);
        ASSERT_EQ(prompts.AskedIds(), std::vector<int>{windows == 0 ? 3112 : 3111});
        EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("The default view \"Office\" was not found in the folder ") +
                                                     QString::fromStdString((dialogs.viewsFolder / "WIFI").string())))
            << prompts.asked[0].text.toStdString();
        for (const auto& [message, icon] : notifier.messages)
            ADD_FAILURE() << "a second box: " << message.toStdString();
        dialogs.predefinedViews = {{0u, predefined}};
    }
    std::ofstream(damaged, std::ios::binary) << damagedBytes;

    // The same on the sensor-type change that fills the view with the new type's default view.
    dialogs.predefinedViews = {{0u, predefined}};
    prompts.asked.clear();
    spectrum->OnSensorTypeChanged(BSensorStateMachine::kSensorTypeWifi);
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{3082});
    EXPECT_EQ(spectrum->GetWindowCount(), 2);

    QMessageBox box;
    QtShellPrompts::Prepare(box, prompts.asked.at(0));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    test_pictures::Picture(box, QStringLiteral("graphs-spectrum"), QStringLiteral("damaged-default-view"));
}

TEST_F(SpectrumViewTest, TheRecordingsViewFileKeepsAnUnnamedViewUnnamed)
{
    GoLive();
    CSpectrumView second(dataFolder);
    const unsigned index = second.ViewIndex();
    ASSERT_GT(index, 0u);
    ASSERT_TRUE(second.AddGraphWindow(kKind));
    ASSERT_TRUE(second.AddGraphWindow(kKind));
    const QString path = second.SaveToTempFile();
    const fs::path expected = AppPaths::ForFolders({}, {}).TempFolder() / QStringLiteral("__unnamed%1__.xml").arg(index + 1).toStdString();
    EXPECT_EQ(path.toStdString(), expected.string());
    ASSERT_TRUE(fs::exists(expected));
    // Saving it changes neither the name nor the modified flag.
    EXPECT_TRUE(second.IsModified());

    spectrum->OpenViewFile(path, false);
    EXPECT_EQ(spectrum->GetWindowCount(), 2);
    EXPECT_FALSE(spectrum->IsModified());
    // Another view's unnamed file names this view after it; its own stays unnamed.
    EXPECT_EQ(spectrum->ViewName(), QStringLiteral("__unnamed%1__").arg(index + 1));
    second.OpenViewFile(path, false);
    EXPECT_TRUE(second.ViewName().isEmpty());
    EXPECT_EQ(second.windowTitle(), spectrumview::Caption(index, QString()));
    fs::remove(expected);
}

TEST_F(SpectrumViewTest, APlaybackChangingTheSensorTypeSkipsExactlyOneTypeChange)
{
    GoLive();  // Wi-Fi
    AddSpectrumWindows(2);
    SaveAs(QStringLiteral("Office"));
    spectrum->SetAsDefaultView(QStringLiteral("Office"));
    // The recording's view: one window.
    spectrum->OnNewView();
    AddSpectrumWindows(1);
    const QString recorded = spectrum->SaveToTempFile();
    ASSERT_FALSE(recorded.isEmpty());

    ::testing::NiceMock<testcommon::FakeKestor> playback;
    playback.canned.wifiSupported = false;
    bbc.library.playback = &playback;
    ASSERT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), BSensorStateMachine::kDone);
    spectrum->OpenViewFile(recorded, true);
    ASSERT_EQ(BSensorStateMachine::GetInstance().BeginPlayback(QStringLiteral("recording.qrd")), BSensorStateMachine::kDone);
    EXPECT_EQ(BSensorStateMachine::GetInstance().GetSensorType(), BSensorStateMachine::kSensorTypeRfid);
    EXPECT_EQ(spectrum->GetWindowCount(), 1);  // the change to RFID kept the recording's view

    ASSERT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), BSensorStateMachine::kDone);
    BKestorPtr().CloseSession();
    GoLive();  // back to Wi-Fi: the default view
    EXPECT_EQ(spectrum->GetWindowCount(), 2);
    EXPECT_EQ(spectrum->ViewName(), QStringLiteral("Office"));
    bbc.library.playback = nullptr;
}

TEST_F(SpectrumViewTest, AModifiedViewSavedOnATypeChangeLandsInThePreviousModesFolder)
{
    GoLive();  // Wi-Fi
    AddSpectrumWindows(1);
    ASSERT_TRUE(spectrum->IsModified());
    ASSERT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), BSensorStateMachine::kDone);
    BKestorPtr().CloseSession();
    bbc.session.canned.wifiSupported = false;
    prompts.answers = {ShellPrompts::Answer::Yes};
    dialogs.answers = {ViewResult{true, QStringLiteral("Bench"), QStringLiteral("Bench")}};
    GoLive();  // RFID
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{CGraphView::kSaveQuestion});
    EXPECT_TRUE(fs::exists(dialogs.viewsFolder / "WIFI" / "Bench.xml"));
    EXPECT_FALSE(fs::exists(dialogs.viewsFolder / "RFID" / "Bench.xml"));
    // The default chosen in that dialog belongs to the previous mode too.
    EXPECT_EQ(BLocalSettings::GetInstance().GetDefaultSpectrumView(static_cast<int>(spectrum->ViewIndex()), "WIFI"),
              QStringLiteral("Bench"));
    // The new mode's default (none): an empty, unnamed, unmodified view.
    EXPECT_EQ(spectrum->GetWindowCount(), 0);
    EXPECT_FALSE(spectrum->IsModified());
    EXPECT_TRUE(spectrum->ViewName().isEmpty());
}

TEST_F(SpectrumViewTest, TheViewsCommandsFollowTheSessionSoloModeAndSensorType)
{
    for (const std::uint32_t command : {32780u, 32781u, 32782u, 32787u, 32788u, 32801u})
        EXPECT_FALSE(Enabled(command)) << "idle " << command;
    GoLive();  // Wi-Fi
    for (const std::uint32_t command : {32780u, 32781u, 32782u, 32787u, 32788u, 32801u})
        EXPECT_TRUE(Enabled(command)) << "live " << command;
    AddSpectrumWindows(2);
    spectrum->ToggleZoom();  // the selected window alone
    EXPECT_FALSE(Enabled(32781));
    EXPECT_FALSE(Enabled(32787));
    EXPECT_TRUE(Enabled(32780));
    spectrum->ToggleZoom();

    ASSERT_EQ(BSensorStateMachine::GetInstance().Disconnect(false), BSensorStateMachine::kDone);
    BKestorPtr().CloseSession();
    bbc.session.canned.wifiSupported = false;
    GoLive();  // RFID
    EXPECT_FALSE(Enabled(32801));
    EXPECT_TRUE(Enabled(32787));

    // F1: the view's help topic.
    EXPECT_TRUE(spectrum->ShowHelp());
    EXPECT_EQ(helpTopics, std::vector<int>{spectrumview::kViewHelpTopic});
}

}  // namespace

namespace {

// The view kept for a recording or a replay is a working file of the console's own: one that
// cannot be written is left out with a trace line, never a bare "path: reason" box.
TEST_F(SpectrumViewTest, AViewThatCannotBeKeptForARecordingIsLeftOutWithoutABox)
{
    AddSpectrumWindows(1);
    const fs::path blocked =
        BSpectrumViewFiles::TempViewFile(AppPaths::ForFolders({}, {}).TempFolder(), spectrum->ViewName(), spectrum->ViewIndex());
    ASSERT_FALSE(blocked.empty());
    fs::remove(blocked);
    fs::create_directories(blocked);  // a folder in the file's place
    const RecordingNotifier notifier;
    EXPECT_EQ(spectrum->SaveToTempFile(), QString());
    for (const auto& [message, icon] : notifier.messages)
        ADD_FAILURE() << "a box: " << message.toStdString();
    fs::remove_all(blocked);
    EXPECT_FALSE(spectrum->SaveToTempFile().isEmpty());
}

}  // namespace

// The survey as a surveyor works it, through the map view live on the sensor stand-in: a blank
// plan with a 30 m scale, a reading refused before a device is chosen (the panel and the box say
// how to choose one), readings of a scene interferer while the device finder follows the scene's
// access point on its Wi-Fi counter and after it stops, an access point handed to the map (refused
// with the text the user sees), and closing and loading another plan asking before the readings
// go (pictures/views-survey/live-map-view).
#include "views-map/MapViewFixture.h"

#include "ModalDialogs.h"

#include "bbc/BBCManager.h"
#include "map/MapStringIds.h"
#include "map/ui/CDlgProgress.h"
#include "map/ui/CDlgScale.h"
#include "map/ui/CMapViewSurvey.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"

#include "common/ConsoleStandInSession.h"
#include "common/SceneInterferer.h"
#include "common/TestPictures.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorCallbacks.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using surveytest::InNextModal;

constexpr int kMapLiveDataTimeoutMs = 60000;

class FinderSink final : public DeviceFinderCallback {
public:
    void notify() override {}
    void streamClosed() override {}
};

class MapSurveyLive : public ::testing::Test {
protected:
    MapSurveyLive()
    {
        const AppPaths paths = AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin",
                                                    data.filePath(QStringLiteral("data")).toStdString());
        // A store or machine an earlier case of this program left behind would keep its own folder.
        BSensorStateMachine::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
        BLocalSettings::UsePaths(paths);
        BBCManager::UsePaths(paths);
        ShellPrompts::Install(&prompts);
        auto answers = std::make_unique<maptest::FileAnswers>();
        files = answers.get();
        previousUi = UIUtilities::SetPrompts(std::move(answers));
    }
    ~MapSurveyLive() override
    {
        BSensorStateMachine::ReleaseInstance();
        BBCManager::ReleaseInstance();
        BLocalSettings::ReleaseInstance();
        UIUtilities::SetPrompts(std::move(previousUi));
        ShellPrompts::Install(nullptr);
    }

    QString DeviceReadout() const
    {
        return FormLoader::Control<QLabel>(*view->Panel(), CMapViewControl::kDeviceName)->text();
    }

    // A click of the reading tool; a reading runs to its end under the progress dialog, one the
    // scene never ends is cancelled long after.
    void ReadAt(QPoint client)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<CDlgProgress*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        guard.start(kMapLiveDataTimeoutMs);
        QTest::mouseClick(view, Qt::LeftButton, {}, client);
    }

    std::vector<QString> AskedTexts() const
    {
        std::vector<QString> texts;
        for (const ShellPrompts::Request& request : prompts.asked)
            texts.push_back(request.text);
        return texts;
    }

    QTemporaryDir data;
    testcommon::ScopedVariable config{"XDG_CONFIG_HOME", data.filePath(QStringLiteral("config"))};
    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    maptest::FileAnswers* files = nullptr;
    std::unique_ptr<UiPrompts> previousUi;
    CMapView* view = nullptr;
};

TEST_F(MapSurveyLive, ReadingsBesideTheFinderAnAccessPointRefusedAndClosingAsks)
{
    ASSERT_TRUE(language.IsLoaded());
    const StringTable& strings = StringTable::Instance();
    testcommon::ConsoleStandInSession live;
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone);
    const std::optional<Interferer> oven = testcommon::SceneInterferer(kMapLiveDataTimeoutMs);
    ASSERT_TRUE(oven);
    const std::optional<Bss> office = testcommon::SceneAccessPoint(kMapLiveDataTimeoutMs);
    ASSERT_TRUE(office);
    const QString officeName =
        QString::fromLatin1(reinterpret_cast<const char*>(office->ssid), static_cast<int>(office->ssidLength)) +
        QStringLiteral(" [6]");

    {
        QWidget top;
        auto* layout = new QVBoxLayout(&top);
        layout->setContentsMargins(0, 0, 0, 0);
        view = CMapViewSurvey::CreateView();
        layout->addWidget(view);
        top.resize(800, 600);
        top.show();
        // The panel in a host of its own, as the control bar shows it; the view owns it, so it
        // leaves the host before the view goes.
        struct PanelHost {
            explicit PanelHost(CMapView* shown) : view(shown) {}
            ~PanelHost() { view->Panel()->setParent(nullptr); }
            QWidget widget;
            CMapView* view;
        } panelHost(view);
        auto* panelLayout = new QVBoxLayout(&panelHost.widget);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->addWidget(view->Panel());
        panelHost.widget.resize(260, 480);
        panelHost.widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panelHost.widget));
        test_pictures::Picture(panelHost.widget, QStringLiteral("views-survey"), QStringLiteral("live-map-panel-no-device"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !view->ImageSize().isEmpty(); }));
        EXPECT_EQ(DeviceReadout(), strings.Text(maptext::kChooseDevice)) << "how a device is chosen";

        // 30 m along 300 pixels of the blank plan.
        view->Command(CMapView::kScaleTool)->trigger();
        InNextModal<CDlgScale>([](CDlgScale& dialog) {
            FormLoader::Control<QRadioButton>(dialog, CDlgScale::kMetresRadio)->click();
            QTest::keyClicks(dialog.DistanceEdit(), QStringLiteral("30"));
            QTest::keyClick(dialog.DistanceEdit(), Qt::Key_Return);
        });
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 500));
        QTest::mouseMove(view, QPoint(400, 500));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(400, 500));
        ASSERT_TRUE(view->ScaleSet());
        ASSERT_TRUE(view->Command(CMapView::kReadingTool)->isEnabled()) << "a map manager covers the plan";
        view->Command(CMapView::kReadingTool)->trigger();

        // No device yet: the reading is refused with the way to choose one.
        ReadAt(QPoint(100, 100));
        EXPECT_EQ(AskedTexts(), std::vector<QString>{strings.Text(maptext::kChooseDevice)});
        EXPECT_FALSE(view->Survey().HasSpots());

        // The device finder follows the access point on the sensor's Wi-Fi counter...
        FinderSink finderSink;
        DeviceFinderBuffer* finder =
            BKestorPtr()->openDeviceFinderBuffer(&finderSink, kestor::WIFI_STATION, office->geigerId());
        ASSERT_NE(finder, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([finder] { return finder->getTxCount() > 0; }, kMapLiveDataTimeoutMs))
            << "the finder hears the access point";

        // ... while the map reads the interferer on a sensor counter of its own.
        view->AddDevice(QStringLiteral("Microwave oven"), oven->uniqueId(), 0, DeviceKind::Interferer);
        EXPECT_EQ(DeviceReadout(), QStringLiteral("Microwave oven"));
        prompts.asked.clear();
        ReadAt(QPoint(100, 100));
        EXPECT_TRUE(prompts.asked.empty()) << AskedTexts().front().toStdString();
        EXPECT_EQ(view->Survey().HasSpots(), true) << "the reading beside the finder's counter";
        finder->close();
        ReadAt(QPoint(700, 300));
        EXPECT_TRUE(prompts.asked.empty()) << AskedTexts().front().toStdString();

        // The access point handed to the map: refused, saying why and what follows it.
        view->AddDevice(officeName, office->uniqueId(), 0, DeviceKind::Bss);
        EXPECT_EQ(AskedTexts(), std::vector<QString>{strings.Format(maptext::kOnlyInterferers, officeName)});
        EXPECT_EQ(DeviceReadout(), QStringLiteral("Microwave oven")) << "the map still locates the oven";
        test_pictures::Picture(top, QStringLiteral("views-survey"), QStringLiteral("live-map-view"));
        test_pictures::Picture(panelHost.widget, QStringLiteral("views-survey"), QStringLiteral("live-map-panel"));

        // Closing the map with readings on the plan asks; Cancel keeps them, and so does a save
        // the user cancels; Yes saves the map first; No drops the survey.
        prompts.asked.clear();
        prompts.answers = {ShellPrompts::Answer::Cancel};
        EXPECT_EQ(view->QueryClose(), CBaseView::kCloseCancelled);
        ASSERT_EQ(prompts.AskedIds(), std::vector<int>{maptext::kSurveyWouldBeLost});
        EXPECT_EQ(prompts.asked.front().buttons, ShellPrompts::Buttons::YesNoCancel);
        prompts.answers = {ShellPrompts::Answer::Yes};
        files->answers = {std::nullopt};
        EXPECT_EQ(view->QueryClose(), CBaseView::kCloseCancelled) << "the save was cancelled";
        const QString saved = data.filePath(QStringLiteral("survey.png"));
        prompts.answers = {ShellPrompts::Answer::Yes};
        files->answers = {saved};
        EXPECT_EQ(view->QueryClose(), CBaseView::kCloseAgreed);
        EXPECT_TRUE(QImage(saved).size() == view->size()) << "the map saved before it closes";
        prompts.answers = {ShellPrompts::Answer::No};
        EXPECT_EQ(view->QueryClose(), CBaseView::kCloseAgreed);

        // Loading another plan asks the same before it opens the file dialog.
        prompts.asked.clear();
        prompts.answers = {ShellPrompts::Answer::Cancel};
        view->Command(CMapView::kLoadPlan)->trigger();
        EXPECT_EQ(prompts.AskedIds(), std::vector<int>{maptext::kSurveyWouldBeLost});
        EXPECT_TRUE(files->openRequests.empty());
        EXPECT_TRUE(view->Survey().HasSpots());
        prompts.answers = {ShellPrompts::Answer::No};
        view->Command(CMapView::kBlankPlan)->trigger();
        EXPECT_FALSE(view->Survey().HasSpots()) << "the blank plan replaced the survey";
        EXPECT_EQ(view->QueryClose(), CBaseView::kCloseAgreed) << "nothing left to ask about";
        EXPECT_EQ(prompts.asked.size(), 2u);
    }

    EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
}

}  // namespace

// A survey live against the sensor stand-in through the real session library and state machine:
// a scene interferer followed, five readings on a 30 m x 20 m blank plan run to their end under
// the progress dialog, and the manager's position and probability map drawn
// (pictures/views-survey/live-survey); a plan of 1 x 1 unit gets no manager.
#include "SurveyCanvas.h"

#include "bbc/BBCManager.h"
#include "map/ui/CDlgProgress.h"
#include "map/ui/MapSurveyController.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/AppPaths.h"

#include "common/ConsoleStandInSession.h"
#include "common/EnglishLanguageTree.h"
#include "common/SceneInterferer.h"
#include "common/ScriptedPrompts.h"
#include "common/TestPictures.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kLiveDataTimeoutMs = 60000;

TEST(SurveyLive, FiveReadingsLocateASceneInterfererOnABlankPlan)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    testcommon::ScriptedPrompts prompts;
    ShellPrompts::Install(&prompts);
    testcommon::ConsoleStandInSession live;
    QTemporaryDir data;
    const AppPaths paths =
        AppPaths::ForFolders(std::filesystem::path(PROJECT_SOURCE_DIR) / "Lumerin", data.path().toStdString());
    // A store or machine an earlier case of this program left behind would keep its own folder.
    BSensorStateMachine::ReleaseInstance();
    BLocalSettings::ReleaseInstance();
    BLocalSettings::UsePaths(paths);
    BBCManager::UsePaths(paths);
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    ASSERT_EQ(machine.GoLive(QStringLiteral("127.0.0.2"), false), BSensorStateMachine::kDone);
    const std::optional<Interferer> target = testcommon::SceneInterferer(kLiveDataTimeoutMs);
    ASSERT_TRUE(target);

    {
        QWidget view;
        view.resize(320, 220);
        view.show();
        MapSurveyController controller(view, [] {});
        controller.AddDevice(target->uniqueId());
        LocationSurvey& survey = controller.Survey();

        // 300 x 200 pixels, 10 m along 100 of them: a 30 m x 20 m plan.
        ASSERT_TRUE(survey.SetScale(10.0f, false, QPointF(20, 190), QPointF(120, 190), QSize(300, 200)));
        ASSERT_TRUE(survey.OpenMapManager(0));
        ASSERT_TRUE(survey.ReadingEnabled());
        // A reading the scene never ends would hold the modal loop: it is cancelled long after.
        QTimer guard;
        guard.setInterval(kLiveDataTimeoutMs);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<CDlgProgress*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        const QPointF spots[] = {{30, 30}, {270, 40}, {150, 100}, {40, 170}, {260, 160}};
        for (const QPointF& spot : spots) {
            guard.start();
            controller.TakeReading(spot);
            ASSERT_EQ(survey.Spots().back().image, spot) << "the reading at " << spot.x() << "," << spot.y();
        }
        guard.stop();
        EXPECT_EQ(survey.Spots().size(), 5u);
        EXPECT_EQ(survey.NextNumber(), 6);
        EXPECT_EQ(survey.Positions().size() + prompts.asked.size(), 1u) << "a position, or 857 when off the plan";
        ASSERT_TRUE(survey.Map()) << "the probability map";
        EXPECT_GT(survey.Map()->columns, 1);
        EXPECT_GT(survey.Map()->rows, 1);

        surveytest::SurveyCanvas canvas(survey, {{0, 0, 300, 200}, 1.0f, QSize(320, 220)});
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        const QImage picture =
            test_pictures::Picture(canvas, QStringLiteral("views-survey"), QStringLiteral("live-survey"));
        EXPECT_TRUE(test_pictures::InkBox(picture, Qt::white, QRect(0, 0, 300, 200)).isValid());

        // A plan of 1 x 1 unit: the session gives no manager and the reading tool stays off.
        ASSERT_TRUE(survey.SetScale(1.0f, false, QPointF(0, 0), QPointF(8, 0), QSize(8, 8)));
        EXPECT_FALSE(survey.OpenMapManager(0));
        EXPECT_FALSE(survey.ReadingEnabled());
    }

    EXPECT_EQ(machine.Disconnect(false), BSensorStateMachine::kDone);
    BSensorStateMachine::ReleaseInstance();
    BBCManager::ReleaseInstance();
    BLocalSettings::ReleaseInstance();
    ShellPrompts::Install(nullptr);
}

}  // namespace

// The survey's dialog steps offscreen with real key and mouse events: the scale dialog accepted
// and cancelled, and readings whose progress and end come from another thread through the map
// view's real callback while the progress dialog runs modally, also after it closed.
#include "ModalDialogs.h"

#include "map/MapStringIds.h"
#include "map/ui/CDlgProgress.h"
#include "map/ui/CDlgScale.h"
#include "map/ui/MapSurveyController.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"

#include "common/EnglishLanguageTree.h"
#include "common/FakeMapManager.h"
#include "common/ScriptedPrompts.h"
#include "common/TestPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using surveytest::InNextModal;
using FlowCalls = std::vector<std::string>;

// Calls the callback on a thread of its own, as the session library does, and waits for it.
void FromLibraryThread(const std::function<void()>& call)
{
    // The join blocks the calling thread, here the one that runs the dialogs. The callback
    // therefore has to post its news and return; one that waited for the dialog's thread would
    // deadlock. On return the posts are queued but not yet delivered.
    std::thread library(call);
    library.join();
}

constexpr std::uint64_t kFlowDevice = 0x4200;

// Fixture that joins the real controller to a fake map manager and scripted prompts, so that the
// dialogs are the real ones while the engine's answers and the message boxes are under the test's
// control.
class SurveyFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.IsLoaded());
        // Installs a pointer to a member of this fixture, which is why TearDown takes it out again
        // before the member is destroyed.
        ShellPrompts::Install(&prompts);
        opener.manager = &manager;
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { ShellPrompts::Install(nullptr); }

    // The 200 x 100 pixel plan scaled in metres by the dialog, model 0, the manager open, a
    // device to read.
    void Scaled()
    {
        controller.AddDevice(kFlowDevice);
        // The handler has to be set before AskScale, which runs the dialog modally and returns
        // only once the handler has closed it.
        InNextModal<CDlgScale>([](CDlgScale& dialog) {
            // Feet is the dialog's default, so metres must be picked.
            FormLoader::Control<QRadioButton>(dialog, CDlgScale::kMetresRadio)->click();
            QTest::keyClicks(dialog.DistanceEdit(), QStringLiteral("10"));
            QTest::keyClick(dialog.DistanceEdit(), Qt::Key_Return);
        });
        // The points are 2 pixels apart and stand for 10 m, so a pixel is 5 m and the plan 1000 m
        // x 500 m.
        ASSERT_TRUE(controller.AskScale(QPointF(10, 10), QPointF(12, 10), QSize(200, 100)));
        // Drops the calls made while opening, so that a test sees only those of its readings.
        manager.calls.clear();
    }

    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    testcommon::FakeMapManager manager;
    testcommon::FakeMapManagerOpener opener;
    QWidget view;
    int redraws = 0;
    // Declared last, and so destroyed first, because it holds the view and its lambdas use redraws
    // and opener. The opener ignores the callback it is given; tests get it from
    // controller.Callback().
    MapSurveyController controller{
        view, [this] { ++redraws; },
        [this](const MapManagerParams& params, MapManagerCallback&) { return opener(params); }};
};

TEST_F(SurveyFlow, TheScaleDialogAcceptedSetsTheScaleAndOpensTheManager)
{
    InNextModal<CDlgScale>([](CDlgScale& dialog) {
        EXPECT_TRUE(FormLoader::Control<QRadioButton>(dialog, CDlgScale::kFeetRadio)->isChecked());
        QTest::keyClicks(dialog.DistanceEdit(), QStringLiteral("10"));
        dialog.ModelList()->setCurrentIndex(1);
        QTest::mouseClick(FormLoader::Control<QPushButton>(dialog, CDlgScale::kOkButton), Qt::LeftButton);
    });
    const std::optional<MapSurveyController::ScaleChoice> choice =
        controller.AskScale(QPointF(10, 10), QPointF(12, 10), QSize(200, 100));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->modelName, StringTable::Instance().Text(maptext::kFirstModel + 1));
    EXPECT_TRUE(choice->located);
    EXPECT_TRUE(controller.Survey().ReadingEnabled());
    // 10 feet over 2 pixels.
    EXPECT_FLOAT_EQ(controller.Survey().Scale().unitsPerPixel, 5.0f);
    EXPECT_TRUE(controller.Survey().Scale().feet);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].units, 0);
    // The index chosen in the model list goes through unchanged as the model type, and the same
    // index picked the name checked above.
    EXPECT_EQ(opener.opened[0].modelType, 1);
    EXPECT_GT(redraws, 0);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(SurveyFlow, TheScaleDialogCancelledChangesNothing)
{
    InNextModal<CDlgScale>([](CDlgScale& dialog) {
        QTest::keyClicks(dialog.DistanceEdit(), QStringLiteral("10"));
        // A valid distance has already been typed, so this shows that Escape discards it.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(controller.AskScale(QPointF(10, 10), QPointF(12, 10), QSize(200, 100)));
    EXPECT_FALSE(controller.Survey().Scale().set);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(SurveyFlow, APlanNoManagerCoversKeepsTheReadingToolOffAndSaysWhy)
{
    // With no manager to hand out, the opener stands for a plan the session library turns down.
    opener.manager = nullptr;
    InNextModal<CDlgScale>([](CDlgScale& dialog) {
        QTest::keyClicks(dialog.DistanceEdit(), QStringLiteral("0.5"));
        QTest::keyClick(dialog.DistanceEdit(), Qt::Key_Return);
    });
    const std::optional<MapSurveyController::ScaleChoice> choice =
        controller.AskScale(QPointF(0, 0), QPointF(10, 0), QSize(10, 10));
    // The scale itself was accepted, so a choice comes back; only its located flag tells that
    // there is no manager.
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->located);
    EXPECT_FALSE(controller.Survey().ReadingEnabled());
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{maptext::kNotLocatable});
}

TEST_F(SurveyFlow, TheBarFollowsProgressFromTheLibraryThreadUntilTheReadingIsDone)
{
    Scaled();
    // At 5 m a pixel this is image point (100, 50). 250 m is half the plan's height, so measuring
    // from the top or the bottom gives the same row.
    manager.location = MapLocation{500.0, 250.0};
    manager.grid = testcommon::FakeMapManager::Grid{2, 2, 10.0f};
    // One value for each point of the 2 x 2 grid.
    manager.heatMap = {10, 50, 90, 30};
    MapViewCallback& callback = controller.Callback();
    std::vector<int> positions;
    QStringList texts;
    InNextModal<CDlgProgress>([&](CDlgProgress& dialog) {
        EXPECT_EQ(controller.Survey().Spots().size(), 1u) << "the spot shows under the dialog";
        for (int percent = 10; percent <= 90; percent += 10) {
            FromLibraryThread([&callback, percent] { callback.readingProgress(percent); });
            // The post is delivered only when this thread runs its event loop, so the test waits
            // for each value before it sends the next; otherwise steps could be skipped.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Position() == percent; }));
            positions.push_back(dialog.Position());
            texts << dialog.PercentText();
            if (percent == 50)
                test_pictures::Picture(dialog, QStringLiteral("views-survey"), QStringLiteral("progress"));
        }
        // Ends the reading with code 0, not cancelled. Without it the modal loop would go on and
        // TakeReading would never return.
        FromLibraryThread([&callback] { callback.readingDone(0, false); });
    });
    controller.TakeReading(QPointF(40, 60));
    EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(texts.front(), QStringLiteral("10%"));
    EXPECT_EQ(texts.back(), QStringLiteral("90%"));
    ASSERT_EQ(controller.Survey().Spots().size(), 1u);
    ASSERT_EQ(controller.Survey().Positions().size(), 1u);
    EXPECT_EQ(controller.Survey().Positions()[0], QPointF(100, 50));
    EXPECT_TRUE(controller.Survey().Map());
    EXPECT_TRUE(manager.CallsOf("stop").empty()) << "the engine ended the reading itself";
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(SurveyFlow, ADialogClosedWhileCallbacksStillArriveTakesNoneOfThem)
{
    Scaled();
    MapViewCallback& callback = controller.Callback();
    InNextModal<CDlgProgress>([&](CDlgProgress& dialog) {
        FromLibraryThread([&callback] { callback.readingProgress(50); });
        // Waiting here makes sure the dialog is really taking progress before the later posts are
        // left undelivered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Position() == 50; }));
        // Posted but not yet delivered when the user cancels: they arrive after the dialog went.
        FromLibraryThread([&callback] {
            // No event loop runs between these posts and the Escape key, so all five are still
            // queued when the dialog is told to close.
            for (int percent = 60; percent <= 90; percent += 10)
                callback.readingProgress(percent);
            callback.readingDone(0, true);
        });
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    controller.TakeReading(QPointF(40, 60));
    FromLibraryThread([&callback] {
        for (int i = 0; i < 100; ++i)
            callback.readingProgress(i % 100);
        callback.readingDone(0, true);
    });
    QApplication::processEvents();  // the late posts find no dialog (the sanitizers would tell)
    EXPECT_TRUE(controller.Survey().Spots().empty());
    // Image point (40, 60) at 5 m a pixel, with y measured up from the bottom: 40 * 5 = 200 and
    // (100 - 60) * 5 = 200. The reading is stopped before its point is removed.
    EXPECT_EQ(manager.calls, (FlowCalls{"start 200,200", "stop", "remove 200,200"}));
    EXPECT_TRUE(prompts.asked.empty()) << "a cancelled reading goes silently";

    // A reading the library ends as failed: removed too, and told.
    InNextModal<CDlgProgress>([&](CDlgProgress&) {
        // A nonzero code with the cancelled flag off is a failure, which unlike a cancel brings a
        // prompt.
        FromLibraryThread([&callback] { callback.readingDone(0x203, false); });
    });
    controller.TakeReading(QPointF(40, 60));
    EXPECT_TRUE(controller.Survey().Spots().empty());
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{maptext::kReadingFailed});
    // Neither the cancelled nor the failed reading used up a number, so the next spot is still 1.
    EXPECT_EQ(controller.Survey().NextNumber(), 1);
}

TEST_F(SurveyFlow, ARefusedStartShowsNoDialog)
{
    Scaled();
    manager.startResult = false;
    // No handler is set for a modal dialog, so the call must come back by itself after the refused
    // start.
    controller.TakeReading(QPointF(40, 60));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{maptext::kReadingFailed});
    EXPECT_TRUE(controller.Survey().Spots().empty());
}

}  // namespace

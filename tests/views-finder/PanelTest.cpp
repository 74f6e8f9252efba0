// The finder's panel (form 183 of the English language tree): what its buttons ask of the view,
// which of them are enabled when, and its picture beside nothing else.
#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"
#include "finder/ui/CDevFinderViewControl.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct RecordedActions : FinderPanelActions {
    QStringList calls;
    void StopFinding(bool keepControls) override { calls << QStringLiteral("stop %1").arg(keepControls); }
    void RestartReadings() override { calls << QStringLiteral("restart"); }
    void ResetAll() override { calls << QStringLiteral("reset"); }
};

TEST(FinderPanel, ButtonsAndTheirStates)
{
    EnglishLanguageTree language;
    RecordedActions view;
    CDevFinderViewControl panel(view);
    QPushButton* stop = panel.Button(CDevFinderViewControl::kStopButton);
    QPushButton* restart = panel.Button(CDevFinderViewControl::kRestartButton);
    QPushButton* reset = panel.Button(CDevFinderViewControl::kResetAllButton);
    ASSERT_TRUE(stop && restart && reset);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(restart->isEnabled());
    EXPECT_FALSE(reset->isEnabled());

    panel.EnableStreamControls(true);
    panel.EnableResetAll();
    panel.resize(220, 150);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    test_pictures::Picture(panel, QStringLiteral("views-finder"), QStringLiteral("panel"));
    QTest::mouseClick(restart, Qt::LeftButton);
    QTest::mouseClick(reset, Qt::LeftButton);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(view.calls, (QStringList{"restart", "reset", "stop 0"}));
    EXPECT_FALSE(reset->isEnabled());
}

}  // namespace

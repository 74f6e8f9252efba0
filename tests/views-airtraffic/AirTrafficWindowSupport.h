#pragma once
// The air-traffic view in a frame of an MDI area beside the control-panel host, on the fake
// session of the program's band/channel manager with fake device lists; prompts are scripted.

#include "AirTrafficTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/ScriptedPrompts.h"
#include "common/ViewWindowRig.h"

#include "airtraffic/ui/CAirTrafficControlPanel.h"
#include "airtraffic/ui/CAirTrafficDisplayWnd.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "session/BSensorStateMachine.h"
#include "ui/ShellPrompts.h"
#include "ui/frames/CBaseFrame.h"

#include <QTest>

#include <gmock/gmock.h>

namespace airtraffictest {

class AirTrafficWindows : public AirTrafficFixture,
                          protected testcommon::FakeDeviceLists,
                          protected testcommon::ViewHostWindow {
protected:
    AirTrafficWindows() : FakeDeviceLists(wifi.program.session) { ShellPrompts::Install(&prompts); }

    ~AirTrafficWindows() override
    {
        CloseView();
        BSensorStateMachine::ReleaseInstance();
        ShellPrompts::Install(nullptr);
    }

    void SetUp() override { ASSERT_TRUE(language.IsLoaded()); }

    // The next start monitors the 2.4 GHz band with all its channels, or the 5 GHz bands, or
    // both (the Wi-Fi plans with every channel).
    void MonitorPlans(bool wifi24, bool wifi5)
    {
        const QString plan = QStringLiteral("12345678-1234-5678-9011-1234567890%1");
        BBCManager& manager = wifi.program.Manager();
        manager.SetBandsFollowChannelPlan(true);
        BBCChannelIDList& plans = manager.GetSelectedChannelPlanIds();
        plans.clear();
        if (wifi24)
            plans.AddUnique(BBCChannelizationID(QStringView(plan.arg(17))));
        if (wifi5)
            plans.AddUnique(BBCChannelizationID(QStringView(plan.arg(23))));
    }

    void GoLive()
    {
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    }

    // A new view in its frame, shown and painted once.
    CAirTrafficView& OpenView()
    {
        view = new CAirTrafficView;
        frame = Show(view);
        frame->StartView();
        view->OnViewActivated();
        WaitForRender();
        return *view;
    }

    void CloseView()
    {
        delete frame;
        frame = nullptr;
        view = nullptr;
    }

    CAirTrafficDisplayWnd& Display() const { return *view->Display(); }

    // Lets the notices and paints run until the display shows its current content.
    bool WaitForRender()
    {
        QCoreApplication::processEvents();
        Display().update();
        return QTest::qWaitFor([this] { return Display().IsRendered(); });
    }

    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    CBaseFrame* frame = nullptr;
    CAirTrafficView* view = nullptr;
};

}  // namespace airtraffictest

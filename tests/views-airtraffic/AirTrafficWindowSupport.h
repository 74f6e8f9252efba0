#pragma once
// The air-traffic view in a frame of an MDI area beside the control-panel host, on the fake
// session of the program's band/channel manager: the session hands out fake buffers over the
// test's records and keeps the sinks it was given; prompts are scripted.

#include "AirTrafficTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/FakeDeviceFeed.h"
#include "common/ScriptedPrompts.h"

#include "airtraffic/ui/CAirTrafficControlPanel.h"
#include "airtraffic/ui/CAirTrafficDisplayWnd.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "session/BSensorStateMachine.h"
#include "ui/ShellPrompts.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <gmock/gmock.h>

namespace airtraffictest {

class AirTrafficWindows : public AirTrafficFixture {
protected:
    AirTrafficWindows()
    {
        feed.InstallOn(wifi.program.session);
        ShellPrompts::Install(&prompts);
        area = new QMdiArea(&host);
        host.setCentralWidget(area);
        controlBar = new CSpectrumControlBar(&host);
        host.addDockWidget(Qt::RightDockWidgetArea, controlBar);
        host.resize(1200, 620);
    }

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
        frame = new CBaseFrame;
        view = new CAirTrafficView;
        frame->SetView(view);
        area->addSubWindow(frame);
        frame->showMaximized();
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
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

    // A record notice through a sink, as the session's delivery thread gives it.
    static void Notify(NotificationCallback* sink, const void* record) { testcommon::FakeDeviceFeed::Notify(sink, record); }

    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    testcommon::FakeDeviceFeed feed;
    std::vector<Interferer>& interferers = feed.interferers;
    std::vector<Bss>& networks = feed.networks;
    NotificationCallback*& interfererSink = feed.interfererSink;
    NotificationCallback*& bssSink = feed.bssSink;
    int& opens = feed.opens;
    bool& refuseNetworks = feed.refuseNetworks;
    QMainWindow host;
    QMdiArea* area = nullptr;
    CSpectrumControlBar* controlBar = nullptr;
    CBaseFrame* frame = nullptr;
    CAirTrafficView* view = nullptr;
};

}  // namespace airtraffictest

#pragma once
// The console live on a sensor stand-in run in-process, with its spectrum views at hand.
#include "LiveConsole.h"

#include "common/StandInRunner.h"

namespace livetest {

class LiveOnStandIn : public LiveConsole {
protected:
    // Starts a stand-in and the console connected to it, and waits until the session is live.
    void StartOnStandIn()
    {
        standIn = &standIns.start();
        install.writeSettings(testcommon::settingsFor(*standIn));
        Start({"-d", "127.0.0.2"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsLive(); }, 60000)) << env.Trace();
    }

    CSpectrumView& View(std::uint32_t command) const
    {
        CBaseFrame* viewFrame = frame->GetView(command);
        auto* view = viewFrame != nullptr ? dynamic_cast<CSpectrumView*>(viewFrame->GetMainView()) : nullptr;
        EXPECT_NE(view, nullptr) << command;
        return *view;
    }

    testcommon::StandInRunner standIns;
    brevind::StandIn* standIn = nullptr;
};

}  // namespace livetest

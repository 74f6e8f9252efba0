#pragma once
// What the view tests set up around a view: the session's two device lists over the test's
// records (each open hands out a fresh fake buffer and keeps the sink it was given), and the
// main window's part the views need, an MDI area beside the control-panel host. Header only;
// the area links the console fakes and the views.

#include "common/FakeDeviceBuffers.h"
#include "common/FakeKestor.h"

#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testcommon {

class FakeDeviceLists {
public:
    explicit FakeDeviceLists(FakeKestor& session)
    {
        using ::testing::_;
        ON_CALL(session, openInterfererBuffer(_)).WillByDefault([this](NotificationCallback* sink) {
            interfererSink = sink;
            auto* buffer = new FakeInterfererBuffer;
            buffer->records = &interferers;
            ++opens;
            return buffer;
        });
        ON_CALL(session, openBssBuffer(_)).WillByDefault([this](NotificationCallback* sink) {
            bssSink = sink;
            if (refuseNetworks)
                return static_cast<FakeBssBuffer*>(nullptr);
            auto* buffer = new FakeBssBuffer;
            buffer->records = &networks;
            return buffer;
        });
    }

    // A record notice through a sink, as the session's delivery thread gives it.
    static void Notify(NotificationCallback* sink, const void* record)
    {
        sink->word1 = reinterpret_cast<std::uintptr_t>(record);
        sink->notify();
    }

    std::vector<Interferer> interferers;
    std::vector<Bss> networks;
    NotificationCallback* interfererSink = nullptr;
    NotificationCallback* bssSink = nullptr;
    int opens = 0;  // of the interferer list
    bool refuseNetworks = false;
};

class ViewHostWindow {
public:
    ViewHostWindow()
    {
        area = new QMdiArea(&host);
        host.setCentralWidget(area);
        controlBar = new CSpectrumControlBar(&host);
        host.addDockWidget(Qt::RightDockWidgetArea, controlBar);
        host.resize(1200, 620);
    }

    // The view in a new frame of the area, maximised and shown; the frame owns the view.
    CBaseFrame* Show(CBaseView* view)
    {
        auto* frame = new CBaseFrame;
        frame->SetView(view);
        area->addSubWindow(frame);
        frame->showMaximized();
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        return frame;
    }

    QMainWindow host;
    QMdiArea* area = nullptr;
    CSpectrumControlBar* controlBar = nullptr;
};

}  // namespace testcommon

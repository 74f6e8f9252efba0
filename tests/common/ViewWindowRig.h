#pragma once
// What the view tests set up around a view: the session's two device lists over the test's
// records (FakeDeviceLists.h), and the main window's part the views need, an MDI area beside
// the control-panel host. Header only; the area links the console fakes and the views.

#include "common/FakeDeviceLists.h"

#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

namespace testcommon {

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

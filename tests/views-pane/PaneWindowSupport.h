#pragma once
// The device pane offscreen in a dock of a main window that plays the console's frame (it
// activates views and records which), on the program's band/channel manager over the fake
// session: the session hands out fake device buffers over the test's records and keeps the
// sinks it was given; prompts are scripted.

#include "PaneTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/FakeDeviceLists.h"
#include "common/ProgramBbcManager.h"
#include "common/ScriptedPrompts.h"
#include "common/XercesTestEnvironment.h"

#include "pane/DevicePaneLinks.h"
#include "pane/ui/CDevicePane.h"
#include "pane/ui/CDeviceTreeCtrl.h"
#include "ports/FrameHost.h"
#include "session/BSensorStateMachine.h"
#include "ui/ShellPrompts.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <gmock/gmock.h>

#include <vector>

namespace panetest {

class PaneHost : public QMainWindow, public FrameHost {
public:
    void SaveControlPanelState(std::uint32_t) override {}
    void RestoreControlPanelState(std::uint32_t) override {}
    void ClearView(std::uint32_t) override {}
    void ShowMessage(int) override {}
    void ShowControlPanel(bool) override {}
    CBaseFrame* ActivateView(std::uint32_t viewCommand) override
    {
        activated.push_back(viewCommand);
        return nullptr;
    }
    void UpdatePlaybackControls() override {}

    std::vector<std::uint32_t> activated;
};

class PaneWindow : public ::testing::Test {
protected:
    PaneWindow()
    {
        StockSession(program.session);
        feed.InstallOn(program.session);
        ShellPrompts::Install(&prompts);
        area = new QMdiArea(&host);
        host.setCentralWidget(area);
        dock = new QDockWidget(&host);
        host.addDockWidget(Qt::LeftDockWidgetArea, dock);
        host.resize(700, 420);
    }

    ~PaneWindow() override
    {
        delete pane;
        DevicePaneLinks::Installed() = DevicePaneLinks();
        BSensorStateMachine::ReleaseInstance();
        ShellPrompts::Install(nullptr);
    }

    void SetUp() override { ASSERT_TRUE(language.IsLoaded()); }

    void GoLive()
    {
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    }

    CDevicePane& MakePane(bool show = true)
    {
        pane = new CDevicePane;
        dock->setWidget(pane);
        if (show) {
            host.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        }
        return *pane;
    }

    CDeviceTreeCtrl& Tree() const { return *pane->Tree(); }

    // The tree as text lines, two spaces of indent per depth.
    QStringList Lines() const
    {
        QStringList lines;
        Draw(Tree().invisibleRootItem(), 0, lines);
        return lines;
    }

    // A record notice through a sink, as the session's delivery thread gives it, and the
    // pane's handling of it.
    void Deliver(NotificationCallback* sink, const void* record, bool handle = true)
    {
        testcommon::FakeDeviceLists::Notify(sink, record);
        if (handle)
            HandleRecords();
    }

    // The pane's handling of everything posted, in as many steps as a slow machine needs.
    void HandleRecords()
    {
        QCoreApplication::processEvents();
        while (pane != nullptr && pane->HasWaitingRecords())
            QCoreApplication::processEvents();
    }

    TreeItemId ItemNamed(const QString& text) const
    {
        const QList<QTreeWidgetItem*> found = Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? 0 : Tree().IdOf(found.front());
    }
    QPoint CentreOf(TreeItemId item) const { return Tree().TextRect(item).center(); }

    testcommon::ProgramBbcManager program;
    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    testcommon::FakeDeviceLists feed;
    std::vector<Interferer>& interferers = feed.interferers;
    std::vector<Bss>& networks = feed.networks;
    NotificationCallback*& interfererSink = feed.interfererSink;
    NotificationCallback*& bssSink = feed.bssSink;
    bool& refuseNetworks = feed.refuseNetworks;
    bool& refuseInterferers = feed.refuseInterferers;
    PaneHost host;
    QMdiArea* area = nullptr;
    QDockWidget* dock = nullptr;
    CDevicePane* pane = nullptr;

private:
    static void Draw(QTreeWidgetItem* parent, int depth, QStringList& lines)
    {
        for (int i = 0; i < parent->childCount(); ++i) {
            lines << QString(depth * 2, u' ') + parent->child(i)->text(0);
            Draw(parent->child(i), depth + 1, lines);
        }
    }
};

}  // namespace panetest

#pragma once
// The devices view in a frame of an MDI area beside the control-panel host, on the fake session
// of the program's band/channel manager with the Wi-Fi plans monitored and fake device lists;
// the trap port is a recorder; prompts are scripted.

#include "views-texts/TextsTestSupport.h"

#include "common/EnglishLanguageTree.h"
#include "common/ScriptedPrompts.h"
#include "common/ViewWindowRig.h"

#include "devices/ui/CDevicesView.h"
#include "ports/DeviceTrapPort.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "ui/ShellPrompts.h"
#include "ui/frames/CBaseFrame.h"

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devicestest {

// What the trap manager would hear.
class TrapRecorder : public DeviceTrapPort {
public:
    TrapRecorder() { DeviceTrapPort::Install(this); }
    ~TrapRecorder() override { DeviceTrapPort::Install(nullptr); }
    void OnSessionRunning(bool running) override { runs.push_back(running); }
    void OnInterfererUpdate(const Interferer& record) override { interferers.push_back(record.instanceId); }
    std::vector<bool> runs;
    std::vector<std::uint64_t> interferers;
};

// The session comes before the lists that serve from it.
struct MonitoredSession {
    textstest::MonitoredWifi wifi;
};

class DevicesWindows : public ::testing::Test,
                       protected MonitoredSession,
                       protected testcommon::FakeDeviceLists,
                       protected testcommon::ViewHostWindow {
protected:
    DevicesWindows() : FakeDeviceLists(wifi.program.session)
    {
        wifi.program.session.canned.categoryNames[-3] = u"Unknown Networks";
        wifi.program.session.canned.categoryNames[-6] = u"In-Network";
        wifi.program.session.canned.categoryNames[-7] = u"Known Networks";
        ShellPrompts::Install(&prompts);
    }

    ~DevicesWindows() override
    {
        CloseView();
        BSensorStateMachine::ReleaseInstance();
        ShellPrompts::Install(nullptr);
    }

    void SetUp() override { ASSERT_TRUE(language.IsLoaded()); }

    CDevicesViewSettings& Settings() { return CDevicesViewSettings::GetInstance(BLocalSettings::GetInstance()); }

    void GoLive()
    {
        ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone);
    }

    // A new view in its frame, shown.
    CDevicesView& OpenView()
    {
        view = new CDevicesView;
        frame = Show(view);
        view->OnViewActivated();
        return *view;
    }

    void CloseView()
    {
        delete frame;
        frame = nullptr;
        view = nullptr;
    }

    // Until a merge shows that many rows.
    bool WaitForRows(int count)
    {
        return QTest::qWaitFor([&] { return view->List().Count() == count && !view->List().IsPlaceholderShown(); });
    }

    // The texts of column 0 of every shown row, as the model gives them.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const QAbstractItemModel* model = view->Table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(model->index(row, 0).data().toString().toStdString());
        return names;
    }

    // Answers the next popup menu with a command of its top level (0: closes it); menuItems
    // gets its entries as "command" with " (off)" for greyed ones, a submenu's indented.
    void AnswerMenu(int command)
    {
        QTimer::singleShot(0, [this, command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menuItems.clear();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                menuItems.push_back(std::to_string(action->data().toInt()) + (action->isEnabled() ? "" : " (off)"));
                if (QMenu* sub = action->menu()) {
                    for (const QAction* inner : sub->actions())
                        menuItems.push_back("  " + std::to_string(inner->data().toInt())
                                            + (inner->isEnabled() ? "" : " (off)") + (inner->isChecked() ? " (checked)" : ""));
                }
                if (command != 0 && action->data().toInt() == command)
                    chosen = action;
            }
            if (chosen == nullptr) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    }

    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    TrapRecorder traps;
    std::vector<std::string> menuItems;
    CBaseFrame* frame = nullptr;
    CDevicesView* view = nullptr;
};

}  // namespace devicestest

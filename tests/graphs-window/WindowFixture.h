#pragma once
// What the window tests share: the program's band/channel manager over the shipped definitions
// on the fake session, the program's sensor state machine on it, the English language tree
// (bitmap 745), scripted message boxes, and test windows on a canvas inside a view of the
// recording main window of the frame tests, with a recording graph view.

#include "WindowTestKind.h"

#include "common/EnglishLanguageTree.h"
#include "common/ProgramBbcManager.h"
#include "common/ScriptedPrompts.h"
#include "common/XercesTestEnvironment.h"
#include "console-frames/FrameTestSupport.h"

#include "session/BSensorStateMachine.h"
#include "ui/frames/CBaseFrame.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

// Readable texts in failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace wintest {

inline Log LinesOf(const Log& log, const std::string& prefix)
{
    return frames_test::Lines(log, prefix);
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
        : factories(frames_test::TestFactories(log)),
          host(std::make_unique<frames_test::RecordingHost>(factories, log))
    {
        ShellPrompts::Install(&prompts);
        m_menuTimer.setInterval(5);
        QObject::connect(&m_menuTimer, &QTimer::timeout, [this] { AnswerMenu(); });
        host->resize(1200, 900);
        CBaseFrame* frame = host->ActivateView(32807);
        frame->showMaximized();
        canvas = new QWidget;
        canvas->setObjectName("canvas");
        static_cast<QBoxLayout*>(frame->GetMainView()->layout())->insertWidget(1, canvas, 1);
        view = std::make_unique<RecordingView>(log, *canvas);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        log.clear();
    }

    ~WindowTest() override
    {
        windows.clear();
        host.reset();
        BSensorStateMachine::ReleaseInstance();
        ShellPrompts::Install(nullptr);
    }

    // A window of the test kind on the canvas, made and shown; its traces 0 and 1 are on.
    TestKind& AddWindow(const std::string& name, const QRect& geometry = QRect(10, 10, 420, 300))
    {
        auto window = std::make_unique<TestKind>(log, name);
        EXPECT_TRUE(CreateShown(*window, *view, *canvas, geometry));
        windows.push_back(std::move(window));
        QApplication::processEvents();
        return *windows.back();
    }

    BSensorStateMachine& Machine() { return BSensorStateMachine::GetInstance(); }
    void GoLive() { ASSERT_EQ(Machine().GoLive(QString(), false), BSensorStateMachine::kDone); }

    // A point of the window's title row (outside the drawing area), and of its drawing area.
    static QPoint FramePoint(const CGraphWnd& window) { return QPoint(window.width() / 3, 6); }
    static QPoint DrawingPoint(const CGraphWnd& window)
    {
        const QWidget* area = window.DrawingArea();
        return area->mapTo(&window, area->rect().center());
    }

    // Answers the next popup menu: its items go to `menus` as "command text" lines (" (off)"
    // when disabled) and the command given is chosen (0 closes the menu without a choice).
    void AnswerNextMenu(int command)
    {
        m_menuCommand = command;
        m_menuTimer.start();
    }
    // For a gesture that may open no menu.
    void StopAnsweringMenus() { m_menuTimer.stop(); }

    Log log;
    testcommon::ProgramBbcManager bbc;
    EnglishLanguageTree language;
    testcommon::ScriptedPrompts prompts;
    ViewFactoryTable factories;
    std::unique_ptr<frames_test::RecordingHost> host;
    QWidget* canvas = nullptr;
    std::unique_ptr<RecordingView> view;
    std::vector<std::unique_ptr<TestKind>> windows;
    // The items of every menu answered, in order.
    std::vector<std::vector<std::string>> menus;

private:
    void AnswerMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        m_menuTimer.stop();
        const int command = m_menuCommand;
        std::vector<std::string> items;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            items.push_back(std::to_string(action->data().toInt()) + " " + action->text().toStdString()
                            + (action->isEnabled() ? "" : " (off)"));
            if (action->data().toInt() == command)
                chosen = action;
        }
        menus.push_back(items);
        if (chosen == nullptr) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    QTimer m_menuTimer;
    int m_menuCommand = 0;
};

}  // namespace wintest

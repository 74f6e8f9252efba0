#pragma once
// The graph view with real widgets and real events: a view of the test kind of windows (the
// graph window tests' kind, registered as the power-vs-frequency row of the graph-type table)
// in a frame of the frame tests' recording main window, the program's sensor state machine on
// the fake session, scripted message boxes and save dialogs, help topics recorded, and the data
// folder a temporary one in the build folder.

#include "graphs-settings/GraphSettingsTestSupport.h"
#include "graphs-window/WindowTestKind.h"

#include "common/EnglishLanguageTree.h"
#include "common/ScriptedPrompts.h"
#include "console-frames/FrameTestSupport.h"

#include "view/ui/CDragOverlay.h"
#include "view/ui/CGraphView.h"
#include "window/ui/CGraphWnd.h"

#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "settings/PlotSettingsKinds.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"
#include "ui/frames/CBaseFrame.h"

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

using Log = wintest::Log;

// The test kind with the settings the view hands it (a paste, a copy), else its own.
class ViewKind : public wintest::TestKind {
public:
    ViewKind(Log& log, std::string name, std::unique_ptr<CGraphSettings> settings) : TestKind(log, std::move(name))
    {
        if (settings)
            SetSettings(std::move(settings));
    }
};

// The spectrum view's parts that the tests see.
class TestGraphView : public CGraphView {
public:
    TestGraphView(Log& log, std::filesystem::path dataFolder) : CGraphView(std::move(dataFolder)), m_log(log) {}

    void SaveView() override
    {
        m_log.push_back("save view");
        SetModified(false);
    }
    void ShowViewHelp() override { m_log.push_back("view help"); }

private:
    Log& m_log;
};

class SaveAnswers : public UiPrompts {
public:
    std::optional<QString> AskSaveFileName(const SaveFileRequest&) override { return answer; }
    void ShowMessage(const QString& text) override { messages.append(text); }

    std::optional<QString> answer;
    QStringList messages;
};

class ViewTest : public graphtest::GraphSettingsTest {
protected:
    static constexpr std::uint32_t kKind = graphcommand::kPowerVsFrequency;

    ViewTest() : factories(frames_test::TestFactories(log))
    {
        s_log = &log;
        s_made = 0;
        RegisterPlotSettingsKinds();
        FindGraphType(kKind)->create = &MakeWindow;
        ShellPrompts::Install(&prompts);
        auto answers = std::make_unique<SaveAnswers>();
        saveAnswers = answers.get();
        m_previousUiPrompts = UIUtilities::SetPrompts(std::move(answers));
        m_previousHelp = UIUtilities::SetHelpOpener([this](int topic, const QUrl&) {
            helpTopics.push_back(topic);
            return true;
        });
        dataFolder = data.path().toStdString();
        factories.Register(32807, [this] { return new TestGraphView(log, dataFolder); });
        host = std::make_unique<frames_test::RecordingHost>(factories, log);
        host->resize(1200, 900);
        frame = host->ActivateView(32807);
        frame->showMaximized();
        view = static_cast<TestGraphView*>(frame->GetMainView());
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    ~ViewTest() override
    {
        host.reset();
        BSensorStateMachine::ReleaseInstance();
        UIUtilities::SetHelpOpener(std::move(m_previousHelp));
        UIUtilities::SetPrompts(std::move(m_previousUiPrompts));
        ShellPrompts::Install(nullptr);
        FindGraphType(kKind)->create = nullptr;
        s_log = nullptr;
    }

    void GoLive() { ASSERT_EQ(BSensorStateMachine::GetInstance().GoLive(QString(), false), BSensorStateMachine::kDone); }

    // Adds n windows (each selected alone as it comes) and waits until the view placed them.
    void AddWindows(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(view->AddGraphWindow(kKind));
        WaitPlaced();
    }

    void WaitPlaced()
    {
        QTRY_VERIFY(Placed());
    }

    // Every shown window visible inside the content.
    bool Placed() const
    {
        for (const int index : view->SelectionModel().Shown()) {
            const CGraphWnd* window = view->Window(index);
            if (!window->isVisible() || window->x() < 0)
                return false;
        }
        return true;
    }

    // The windows' names in display order, joined by spaces.
    std::string Order() const
    {
        std::string names;
        for (int i = 0; i < view->GetWindowCount(); ++i)
            names += (i == 0 ? "" : " ") + view->Window(i)->objectName().toStdString();
        return names;
    }
    // The selected windows' names in display order; every window's own flag must agree with the
    // view's selection, since markers, keys and dragging go by the flag.
    std::string Selected() const
    {
        std::string names;
        for (const int index : view->SelectionModel().SelectedInDisplayOrder())
            names += (names.empty() ? "" : " ") + view->Window(index)->objectName().toStdString();
        std::string flagged;
        for (int i = 0; i < view->GetWindowCount(); ++i) {
            if (view->Window(i)->IsSelected())
                flagged += (flagged.empty() ? "" : " ") + view->Window(i)->objectName().toStdString();
        }
        EXPECT_EQ(flagged, names) << "windows flagged selected";
        return names;
    }
    void Select(std::initializer_list<int> indices)
    {
        view->ClearSelection();
        for (const int index : indices)
            view->Select(view->Window(index), false);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(view, static_cast<Qt::Key>(key), modifiers);
    }

    Log log;
    testcommon::ScriptedPrompts prompts;
    SaveAnswers* saveAnswers = nullptr;
    std::vector<int> helpTopics;
    QTemporaryDir data{QStringLiteral(TEST_BINARY_DIR "/graphs-view-XXXXXX")};
    std::filesystem::path dataFolder;
    EnglishLanguageTree language;
    ViewFactoryTable factories;
    std::unique_ptr<frames_test::RecordingHost> host;
    CBaseFrame* frame = nullptr;
    TestGraphView* view = nullptr;

private:
    static QWidget* MakeWindow(QWidget* parent, std::unique_ptr<CGraphSettings> settings)
    {
        auto* window = new ViewKind(*s_log, "w" + std::to_string(++s_made), std::move(settings));
        if (!window->Create(parent)) {
            delete window;
            return nullptr;
        }
        return window;
    }

    static inline Log* s_log = nullptr;
    static inline int s_made = 0;
    std::unique_ptr<UiPrompts> m_previousUiPrompts;
    UIUtilities::HelpOpener m_previousHelp;
};

}  // namespace viewtest

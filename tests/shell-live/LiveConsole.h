#pragma once
// The console as a user starts it, in-process and offscreen, on the real session library: a
// fixture that starts and closes it, answers its dialogs, and reads its status bar, control
// panel, running threads and child processes.
#include "shell-start/ShellTestEnv.h"

#include "common/FirstSpectrumView.h"
#include "common/ProcessThreads.h"
#include "common/SceneLevels.h"
#include "common/TempInstall.h"

#include "app/CLumerinApp.h"
#include "frame/CMainFrame.h"
#include "plots/ui/CPlotWndPvF.h"
#include "plots/ui/CPlotWndRTFFT.h"
#include "session/BSensorStateMachine.h"
#include "session/ModulePaths.h"
#include "settings/CPlotSettingsPvF.h"
#include "spectrum/ui/CSpectrumView.h"
#include "support/StringTable.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CSpectrumControlBar.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include "platform/net/Socket.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <Kestor/KestorSweeps.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace livetest {

namespace fs = std::filesystem;

inline std::uint16_t FreePort()
{
    int error = 0;
    platform::net::Socket probe = platform::net::tcpListen({0x7F000001, 0}, &error);
    return platform::net::localEndpoint(probe).port;
}

// Threads of this process; Qt's pool first lets its idle workers go (they would expire anyway).
inline std::size_t ThreadCount()
{
    QThreadPool::globalInstance()->waitForDone();
    return testcommon::processThreadCount();
}

// Names of this process's children that are still running (the local stand-in among them).
inline std::vector<std::string> RunningChildren()
{
    std::vector<std::string> names;
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, ppid;
        if (stat >> pid >> name >> state >> ppid && ppid == parent && state != "Z") {
            names.push_back(name);
        }
    }
    return names;
}

inline QStringList PaneTexts(CMainFrame& frame)
{
    QStringList texts;
    if (auto* bar = qobject_cast<CXTPColoredStatusBar*>(frame.statusBar())) {
        for (int i = 0; i < bar->PaneCount(); ++i) {
            if (!bar->Pane(i)->isHidden()) {
                texts << bar->PaneText(i);
            }
        }
    }
    return texts;
}

inline QString Text(int id)
{
    return StringTable::Instance().Text(id);
}

// Whether the control-panel host shows a text (the "not connected" message bar).
inline bool ControlPanelSays(CMainFrame& frame, const QString& text)
{
    const QWidget* shown = frame.ControlBar()->CurrentControl();
    if (shown == nullptr || !shown->isVisibleTo(&frame)) {
        return false;
    }
    for (const QLabel* label : shown->findChildren<QLabel*>()) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

// Answers each modal dialog as it opens with the key a user would press, and notes its class
// and what the status bar said meanwhile.
class DialogAnswers : public QObject {
public:
    explicit DialogAnswers(CMainFrame& frame) : m_frame(frame)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }
    // The key for the next dialog of that class.
    void Answer(const char* className, Qt::Key key) { m_keys.emplace_back(className, key); }

    QStringList seen;
    QStringList statusDuringError;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == m_answered || !dialog->isVisible()) {
            return;
        }
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        if (m_keys.empty() || name != QLatin1String(m_keys.front().first)) {
            return;
        }
        if (name == QLatin1String("CSensorErrorDlg")) {
            statusDuringError = PaneTexts(m_frame);
        }
        seen << name;
        m_answered = dialog;
        const Qt::Key key = m_keys.front().second;
        m_keys.erase(m_keys.begin());
        QTest::keyClick(dialog, key);
    }

    CMainFrame& m_frame;
    QTimer m_timer;
    QPointer<QDialog> m_answered;
    std::vector<std::pair<const char*, Qt::Key>> m_keys;
};

class LiveConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        testcommon::installClassifierSet(install);
        kestor::setProgramFolder(install.path().string());
        kestor::setLibraryModulePath(std::string(TEST_BINARY_DIR) + "/bin/libKestor.so");
        // A thread started and joined first: a sanitizer's own helper thread comes with the first.
        std::thread([] {}).join();
        threadsBefore = ThreadCount();
    }
    void TearDown() override
    {
        kestor::setProgramFolder({});
        kestor::setLibraryModulePath({});
    }

    void Start(const QStringList& arguments)
    {
        CLumerinApp::Options options;
        options.paths = env.Paths();
        options.screenSize = QSize(1280, 800);
        app = std::make_unique<CLumerinApp>(options);
        ASSERT_TRUE(app->InitInstance(arguments));
        frame = app->GetMainWindow();
        ASSERT_NE(frame, nullptr);
        answers = std::make_unique<DialogAnswers>(*frame);
    }
    void Close()
    {
        answers.reset();
        frame->close();
        app->DeleteMainWindow();
        EXPECT_EQ(app->ExitInstance(), 0);
        app.reset();
    }
    bool IsLive() const { return BSensorStateMachine::GetInstance().GetState() == BSensorStateMachine::kLive; }

    // Going live loads the predefined view into the first spectrum view: a power-vs-frequency
    // plot whose traces that are on (live and maximum hold) fill, the maximum hold reading the
    // scene's strongest access point at the centre of Wi-Fi channel 6 (2437 MHz) as its power
    // spread over its 20 MHz shows it in a point, and a real-time FFT of the band that fills too.
    // (Where the maximum hold peaks is no check: the oven and the hopping phone put as much power
    // in a point as the access point does.)
    void ExpectLivePlotInTheFirstView()
    {
        CBaseFrame* first = frame->GetView(BSensorStateMachine::kFirstSpectrumView);
        ASSERT_NE(first, nullptr);
        auto* view = dynamic_cast<CSpectrumView*>(first->GetMainView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetWindowCount() == testcommon::kFirstViewWindows; }, 10000))
            << env.Trace();
        EXPECT_FALSE(view->ViewName().isEmpty());
        auto* plot = qobject_cast<CPlotWndPvF*>(view->Window(testcommon::kFirstViewPvfWindow));
        ASSERT_NE(plot, nullptr);
        std::vector<int> on;
        for (int t = 0; t < plot->PvfSettings().GetTraceCapacity(); ++t) {
            if (plot->PvfSettings().GetTrace(t)->IsOn())
                on.push_back(t);
        }
        EXPECT_EQ(static_cast<int>(on.size()), testcommon::kFirstViewPvfTracesOn);
        const auto filled = [plot, &on] {
            for (const int t : on) {
                if (plot->LastSweep(t) == nullptr || plot->LastSweep(t)->getCount() == 0)
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(filled, 30000)) << env.Trace();

        const CPlotSettingsPvF& settings = plot->PvfSettings();
        const double startHz = static_cast<double>(settings.GetCenterFreq() - settings.GetFreqSpan() / 2);
        const double spanHz = static_cast<double>(settings.GetFreqSpan());
        constexpr double kAccessPointHz = 2437e6;
        constexpr double kAccessPointDbm = -45;
        ASSERT_GT(kAccessPointHz, startHz);
        ASSERT_LT(kAccessPointHz, startHz + spanHz);
        // The highest reading at the access point's centre among the traces that are on.
        double pointKHz = 0;
        const auto levelAtAccessPoint = [&] {
            float level = -1000;
            for (const int t : on) {
                const SoftSweep& sweep = *plot->LastSweep(t);
                const unsigned count = sweep.getCount();
                pointKHz = spanHz / count / 1e3;
                const auto index = static_cast<unsigned>((kAccessPointHz - startHz) / spanHz * count);
                if (index < count && sweep.getPoint(index) < 255)
                    level = std::max(level, sweep.getPoint(index));
            }
            return level;
        };
        const auto readsTheAccessPoint = [&] {
            const float level = levelAtAccessPoint();
            return level >= testcommon::plateauDbm(kAccessPointDbm, pointKHz) - 3;
        };
        EXPECT_TRUE(QTest::qWaitFor(readsTheAccessPoint, 30000))
            << levelAtAccessPoint() << " dBm in a point of " << pointKHz << " kHz, the access point spread over it: "
            << testcommon::plateauDbm(kAccessPointDbm, pointKHz) << " dBm";

        auto* fft = qobject_cast<CPlotWndRTFFT*>(view->Window(testcommon::kFirstViewFftWindow));
        ASSERT_NE(fft, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([fft] { return fft->LastTrace(0) != nullptr && fft->LastTrace(0)->pointCount() > 0; },
                                    30000))
            << env.Trace();
    }

    shelltest::ShellTestEnv env;
    testcommon::TempInstall install;
    std::size_t threadsBefore = 0;
    std::unique_ptr<CLumerinApp> app;
    QPointer<CMainFrame> frame;
    std::unique_ptr<DialogAnswers> answers;
};

}  // namespace livetest

#pragma once
// The console as a user starts it, in-process and offscreen, on the real session library: a
// fixture that starts and closes it, answers its dialogs, and reads its status bar, control
// panel, running threads and child processes.
#include "shell-start/ShellTestEnv.h"

#include "common/FirstSpectrumView.h"
#include "common/ProcessThreads.h"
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
    // plot whose traces that are on (live and maximum hold) fill, the maximum hold peaking in
    // Wi-Fi channel 6 (2426-2448 MHz), where the scene's strongest access point sends, and a
    // real-time FFT of the band that fills too.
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
        float peak = -1000;
        unsigned peakIndex = 0;
        unsigned count = 0;
        for (const int t : on) {
            const SoftSweep& sweep = *plot->LastSweep(t);
            count = sweep.getCount();
            for (unsigned i = 0; i < count; ++i) {
                if (sweep.getPoint(i) > peak && sweep.getPoint(i) < 255) {
                    peak = sweep.getPoint(i);
                    peakIndex = i;
                }
            }
        }
        const CPlotSettingsPvF& settings = plot->PvfSettings();
        const double start = static_cast<double>(settings.GetCenterFreq() - settings.GetFreqSpan() / 2);
        const double peakHz = start + static_cast<double>(settings.GetFreqSpan()) * (peakIndex + 0.5) / count;
        EXPECT_GE(peakHz, 2426e6) << peak << " dBm";
        EXPECT_LE(peakHz, 2448e6) << peak << " dBm";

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

#include "app/CLumerinApp.h"
#include "app/TerminationSignals.h"

#include "app/InstallationPrep.h"
#include "app/ProgramStrings.h"
#include "app/SnmpTrapFeed.h"
#include "capture/CDisplayCapture.h"
#include "diagnostics/BCrashDumper.h"
#include "diagnostics/CAboutDlg.h"
#include "diagnostics/CAboutRavudoDlg.h"
#include "diagnostics/CSplashScreen.h"
#include "frame/CMainFrame.h"
#include "frame/CMsgControl.h"
#include "frame/MainWindowPorts.h"
#include "language/LanguageLibrary.h"
#include "session/MainFrameSessionStart.h"
#include "snapshot/CSnapshotBufferCaptureDlg.h"
#include "savedviews/SpectrumSavedViewDialogs.h"
#include "charts/ChartSettingsKinds.h"
#include "charts/ui/ChartWindowKinds.h"
#include "charts/TimeChartSettingsKinds.h"
#include "charts/ui/TimeChartWindowKinds.h"
#include "airtraffic/ui/CAirTrafficView.h"
#include "channels/ui/CChannelsView.h"
#include "devices/ui/CDevicesView.h"
#include "finder/ui/CDevFinderView.h"
#include "map/ui/CMapView.h"
#include "map/ui/CMapViewSurvey.h"
#include "map/ui/PlanImage.h"
#include "plots/ui/PlotWindowKinds.h"
#include "settings/PlotSettingsKinds.h"
#include "spectrum/ui/CSpectrumView.h"
#include "views/ChannelViewsLink.h"

#include "alerts/CAlertSettings.h"
#include "ports/CNetworkFilterSettings.h"
#include "ports/ConsoleLifecycle.h"
#include "ui/ports/QtSensorStateUi.h"
#include "bbc/BBCManager.h"
#include "bbc/BBCSettings.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/KestorEntryPoints.h"
#include "settings/BLocalSettings.h"
#include "settings/CChannelsViewSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "support/ConsoleRegEntry.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"
#include "ui/ports/BMessageBoxNotifier.h"
#include "ui/UIUtilities.h"
#include "ui/frames/ViewFactoryTable.h"

#include "settings/BSettingsContainerSNMP.h"
#include "traps/BSnmpManager.h"
#include "traps/ConsoleTrapContext.h"
#include "agent/BSnmpAgent.h"
#include "agent/SnmpConsoleAgentHost.h"
#include "agent/SnmpSessionDataSource.h"

#include "platform/memory/FreeMemory.h"

#include <Sarn/LocaleFileSelector.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kApplicationTitle = 57344;
constexpr int kCrashCaption = 128;
constexpr int kUsage = 559;
constexpr int kDebugUsage = 782;
constexpr int kCaptureFolderName = 531;
constexpr int kRemoteSensorMode = 2;
// Often enough that the process's size follows what it holds; the walk of the free lists took
// 0.1 to 3 ms in a live session with every view open.
constexpr int kReturnFreeMemoryMs = 60000;
constexpr std::uint32_t kAboutCommand = 57664;
constexpr std::uint32_t kAboutSensorCommand = 32804;

CLumerinApp* g_app = nullptr;

std::uint32_t ConsoleDWord(const char* name)
{
    std::uint32_t value = 0;
    return BConsoleRegEntry_CU().GetDWord(name, value) ? value : 0;
}

}  // namespace

CLumerinApp::CLumerinApp() : CLumerinApp(Options{})
{
}

CLumerinApp::CLumerinApp(Options options) : m_options(std::move(options))
{
    g_app = this;
}

CLumerinApp::~CLumerinApp()
{
    if (m_unattended && &ShellPrompts::Installed() == m_unattended.get())
        ShellPrompts::Install(m_promptsBefore);
    ReleaseNotifier();
    if (g_app == this) {
        g_app = nullptr;
    }
}

CLumerinApp* CLumerinApp::Instance()
{
    return g_app;
}

bool CLumerinApp::InitInstance(const QStringList& arguments)
{
    const bool started = Start(arguments);
    if (!started) {
        BTraceLog(true, kTraceApplication).Trace("Start-up ended, exit code %d.\n", m_exitCode);
    }
    return started;
}

bool CLumerinApp::Start(const QStringList& arguments)
{
    // 1. The installation's id; a new one clears the user's logs and settings.
    m_paths = m_options.paths ? m_options.paths : AppPaths::ForRunningProgram();
    if (!m_paths) {
        std::fprintf(stderr, "Lumerin: neither the program folder nor a data folder can be used.\n");
        m_exitCode = 1;
        return false;
    }
    BCrashDumper::SetReportPath(m_paths->LogsFolder() / "Lumerin.dmp");
    RegistryInstallationIdStore ids;
    InstallationPrep::Run(ids, m_paths->DataFolder());
    BCrashDumper::SetDumpFlags(BCrashDumper::ReadDumpFlags());
    // No picture the program opens (a floor plan) may take more memory than this to decode.
    QImageReader::setAllocationLimit(ReaderPlanImage::kAllocationLimitMiB);

    // 2. The trace log.
    BTraceLogSingleton::GetInstance(m_paths->LogsFolder());
    // Nothing else ever removes the temporary folder of a console that was killed.
    for (const std::filesystem::path& left : AppPaths::RemoveAbandonedTempFolders()) {
        BTraceLog(true, kTraceApplication).Trace("Removed the temporary folder %s of a console that ended.\n", left.c_str());
    }

    // 3. The command line; a recording is taken relative to the working directory now, which
    // never changes afterwards.
    m_commandLine.ParseArguments(arguments);

    // 4, 5. The program's version lines.
    BTraceLog(true, kTraceApplication).Trace("%s\n", ProgramStrings::Text(ProgramStrings::kVersionLine).toUtf8().constData());
    BTraceLog(true, kTraceApplication).Trace("%s\n", ProgramStrings::Text(ProgramStrings::kFileVersionLine).toUtf8().constData());

    // 6. The language library.
    if (!LoadLanguage()) {
        FailWithProgramMessage();
        return false;
    }

    // 7. The crash report's caption.
    const QString crash = StringTable::Instance().Text(kCrashCaption);
    m_crashCaption = crash.left(crash.indexOf(u'\n'));
    BCrashDumper::SetCaption(m_crashCaption);

    // 8. The application's title.
    const QString title = StringTable::Instance().Text(kApplicationTitle);
    if (title.isEmpty()) {
        BTraceLog(true, kTraceApplication).Trace("Loading application title failed for main application.\n");
        FailWithProgramMessage();
        return false;
    }
    QApplication::setApplicationDisplayName(title);
    // The foundation's messages (the settings folder, the settings file's writes) are shown.
    m_notifier = std::make_unique<BMessageBoxNotifier>(title);
    BMessageNotifier::Install(m_notifier.get());

    // 9.
    BTraceLog(true, kTraceApplication).Trace("%s\n", UIUtilities::GetVersionString().toUtf8().constData());

    // 10. The command line's verdict.
    if (m_commandLine.IsAddressExpected() && !m_commandLine.IsAddressValid()) {
        m_exitCode = 1;
        ShowUsage();
        return false;
    }
    if (m_commandLine.IsHelp()) {
        ShowUsage();
        return false;
    }

    // 12, 13. Settings, then what the command line asks of them.
    if (!ConsoleLifecycle::StartUp(*m_paths, &CLumerinApp::RegisterSettingsGroups)) {
        BTraceLog(true, kTraceApplication).Trace("The band and channel definitions could not be loaded.\n");
    }
    m_settingsCreated = true;
    UIUtilities::CreateInstance();
    ApplyCommandLine();

    // 14. The splash, unless the user turned it off.
    if (ConsoleDWord(regvalue::kSkipSplash) == 0) {
        CSplashScreen::ShowDuringStartUp();
    }

    // 15, 16. Theme and views.
    UIUtilities::DetectTheme();
    RegisterViewFactories(*m_paths);

    if (m_options.installSessionLibrary) {
        m_sessionLibrary = std::make_unique<KestorEntryPoints>();
        m_previousSessionLibrary = BKestorPtr::InstallLibrary(m_sessionLibrary.get());
        // The SNMP agent and the trap manager read the session through the program's data
        // source; both only exist where a session can.
        BSnmpAgent::SetHost(std::make_shared<SnmpConsoleAgentHost>());
        BSnmpManager::GetInstance(ConsoleTrapContext::Program(), SnmpSessionDataSource::Program().get());
        m_trapFeed = std::make_unique<SnmpTrapFeed>();
        DeviceTrapPort::Install(m_trapFeed.get());
    }

    // 17, 18. The main window, where it was left or maximised. The state machine finds the
    // spectrum views through it.
    m_ports = std::make_unique<MainWindowPorts>();
    m_stateUi = std::make_unique<QtSensorStateUi>();
    SensorStatePorts ports = SensorStatePorts::Program();
    ports.ui = m_stateUi.get();
    ports.views = m_ports.get();
    // Every session going live gets the user's network marks.
    ports.networkCategories = &CNetworkFilterSettings::GetInstance(BLocalSettings::GetInstance());
    BSensorStateMachine::UsePorts(ports);
    auto* window = new CMainFrame(CMainFrame::Options{GetViewCount(), IsVspDebug(), m_options.screenSize},
                                  BSensorStateMachine::GetInstance(), m_snmp);
    m_mainWindow = window;
    m_ports->SetWindow(window);
    if (!window->Create()) {
        BTraceLog(true, kTraceApplication).Trace("The main window could not be created.\n");
        delete window;
        return false;
    }
    window->RegisterCommand(kAboutCommand, [window] { CAboutDlg::ShowProgramAbout(window); });
    window->RegisterCommand(kAboutSensorCommand, [window] { CAboutRavudoDlg::ShowForCurrentSession(window); });
    window->ShowAsLeft();
    CDisplayCapture::Attach(*window);
    CSnapshotBufferCaptureDlg::Attach(*window, m_paths ? QString::fromStdString(m_paths->DataFolder().string()) : QString());
    // Connecting at start-up needs the session library; in-process tests without it see no
    // set-up dialog.
    if (m_sessionLibrary) {
        SessionStartController::Hooks hooks;
        hooks.programFolder = m_paths->ProgramFolder();
        hooks.dataFolder = m_paths->DataFolder();
        const bool skipDialog = SessionStarter::SkipDialogAtStartup(BLocalSettings::GetInstance().GetPromptAtStartup(),
                                                                    IsVspDebug(), IsCommandLineAddress(),
                                                                    IsCommandLineFile());
        MainFrameSessionStart::Attach(*window, BSensorStateMachine::GetInstance(), IsVspDebug(), skipDialog,
                                      std::move(hooks));
    }

    // 19.
    StoreDefaultCaptureFolders();

    // What a long session frees goes back to the system, not only to the allocator's arenas.
    m_freeMemoryTimer.setInterval(kReturnFreeMemoryMs);
    QObject::connect(&m_freeMemoryTimer, &QTimer::timeout, [] { platform::ReturnFreeMemory(); });
    m_freeMemoryTimer.start();
    return true;
}

bool CLumerinApp::LoadLanguage()
{
    const std::filesystem::path folder =
        m_options.languageFolder.empty() ? m_paths->ProgramFolder() : m_options.languageFolder;
    const LocaleFileSelector selector;
    m_language = LanguageLibrary::Load(folder, selector, m_options.maxLanguageFileName);
    if (!m_language) {
        return false;
    }
    m_language->LoadStrings(StringTable::Instance());
    LanguageLibrary::SetCurrent(m_language.get());
    return true;
}

void CLumerinApp::FailWithProgramMessage()
{
    if (m_options.usageOnTerminal) {
        std::fprintf(stderr, "Lumerin: %s\n", ProgramStrings::Text(ProgramStrings::kNoLanguage).toLocal8Bit().constData());
        return;
    }
    ShellPrompts::Request request;
    request.stringId = ProgramStrings::kNoLanguage;
    request.text = ProgramStrings::Text(ProgramStrings::kNoLanguage);
    request.caption = ProgramStrings::Text(ProgramStrings::kNoLanguageCaption);
    request.icon = ShellPrompts::Icon::Error;
    ShellPrompts::Installed().Ask(request);
}

void CLumerinApp::RegisterSettingsGroups(BLocalSettings& store)
{
    CAlertSettings::CreateInstance(store);
    CDevicesViewSettings::GetInstance(store);
    CChannelsViewSettings::GetInstance(store);
    BBCSettings::CreateInstance(store);
    BSettingsContainerSNMP::CreateInstance(store);
}

void CLumerinApp::ApplyCommandLine()
{
    BLocalSettings& store = BLocalSettings::GetInstance();
    if (m_commandLine.IsAddressValid()) {
        store.SetSensorMode(kRemoteSensorMode);
        store.SetRemoteIP(m_commandLine.GetAddress());
    } else if (m_commandLine.IsFile() && QFileInfo::exists(GetCommandLineFile())) {
        // A recording that does not exist is named by the play-back's error and never stored.
        store.SetCaptureFile(GetCommandLineFile());
    }
}

void CLumerinApp::RegisterViewFactories(const AppPaths& paths)
{
    ViewFactoryTable& table = ViewFactoryTable::Instance();
    // The graph kinds the spectrum views make windows of, from a command or a view file.
    RegisterPlotSettingsKinds();
    RegisterPlotWindowKinds();
    RegisterChartSettingsKinds();
    RegisterChartWindowKinds();
    RegisterTimeChartSettingsKinds();
    RegisterTimeChartWindowKinds();
    const std::filesystem::path dataFolder = paths.DataFolder();
    table.Register(32807, [dataFolder] { return new CSpectrumView(dataFolder); });
    table.Register(32808, [dataFolder] { return new CSpectrumView(dataFolder); });
    table.Register(32809, [] { return new CDevicesView; });
    table.Register(32810, [] { return new CChannelsView; });
    table.Register(32811, [] { return new CDevFinderView; });
    table.Register(32812, [] { return CMapViewSurvey::CreateView(); });
    table.Register(32813, [] { return new CAirTrafficView; });
    InstallChannelViewsLink();
    InstallSpectrumSavedViewDialogs(paths.ProgramFolder());
}

void CLumerinApp::StoreDefaultCaptureFolders() const
{
    const BConsoleRegEntry_CU console;
    if (console.GetString(regvalue::kCaptureDisplayFolder)) {
        return;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).filePath(StringTable::Instance().Text(kCaptureFolderName));
    console.SetString(regvalue::kCaptureDisplayFolder, folder);
    console.SetString(regvalue::kCaptureStreamFolder, folder);
}

void CLumerinApp::ShutDownWithoutDisplay()
{
    BTraceLog(true, kTraceApplication).Trace("The display connection broke: shutting down.\n");
    StopAsking();
    if (CMainFrame* window = GetMainWindow()) {
        window->close();
    }
    // The widgets stay: a modal dialog below on this stack (the set-up dialog, say) belongs to
    // the window, and the process ends right after.
    ExitInstance();
}

void CLumerinApp::ListenForTermination(TerminationSignals& termination)
{
    // Connected directly: the window is told before the signal's close reaches it.
    QObject::connect(&termination, &TerminationSignals::received, &termination, [this](int signalNumber) {
        BTraceLog(true, kTraceApplication).Trace("Signal %d: the console ends without questions.\n", signalNumber);
        StopAsking();
    });
}

void CLumerinApp::StopAsking()
{
    if (!m_unattended) {
        m_unattended = std::make_unique<UnattendedPrompts>();
        m_promptsBefore = &ShellPrompts::Installed();
        ShellPrompts::Install(m_unattended.get());
    }
    if (CMainFrame* window = GetMainWindow())
        window->SetUnattendedClose();
}

CMainFrame* CLumerinApp::GetMainWindow() const
{
    return static_cast<CMainFrame*>(m_mainWindow.data());
}

void CLumerinApp::DeleteMainWindow()
{
    delete m_mainWindow;
}

int CLumerinApp::ExitInstance()
{
    if (m_settingsCreated) {
        // The agent stops for good, the settings are saved, then the state machine, SNMP traps,
        // band manager, UI helpers, store and trace log go, in that order.
        ConsoleLifecycle::Exit(
            &m_snmp,
            [this] {
                DeviceTrapPort::Install(nullptr);
                m_trapFeed.reset();
                BSnmpManager::ReleaseInstance();
            },
            [] { UIUtilities::ReleaseInstance(); });
        m_settingsCreated = false;
    } else {
        BSensorStateMachine::ReleaseInstance();
        BTraceLogSingleton::ReleaseInstance();
    }
    if (m_sessionLibrary) {
        BKestorPtr::InstallLibrary(m_previousSessionLibrary);
        m_sessionLibrary.reset();
    }
    // A machine made after this one (another application object, a test) must not reach the
    // window ports that go now.
    BSensorStateMachine::ForgetPorts();
    m_ports.reset();
    m_stateUi.reset();
    ReleaseNotifier();
    // Last: texts and forms of the language stay valid until everything above is gone.
    StringTable::Instance().Reset();
    m_language.reset();
    return m_exitCode;
}

void CLumerinApp::ReleaseNotifier()
{
    if (m_notifier && BMessageNotifier::Installed() == m_notifier.get()) {
        BMessageNotifier::Install(nullptr);
    }
    m_notifier.reset();
}

bool CLumerinApp::HasTemporaryView()
{
    return ConsoleDWord(regvalue::kTemporaryView) > 0;
}

bool CLumerinApp::IsVspDebug()
{
    return ConsoleDWord(regvalue::kVspDebugFlags) > 0;
}

int CLumerinApp::GetViewCount()
{
    return HasTemporaryView() ? 6 : 5;
}

std::uint32_t CLumerinApp::GetLastViewCommand()
{
    return HasTemporaryView() ? 32812 : 32811;
}

int CLumerinApp::GetDocTemplate(std::uint32_t viewIndexOrCommand)
{
    const int index = static_cast<int>(viewIndexOrCommand % kFirstViewCommand);
    return index <= 1 ? 0 : index - 1;
}

bool CLumerinApp::IsCommandLineAddress() const
{
    return m_commandLine.IsAddressValid();
}

bool CLumerinApp::IsCommandLineFile() const
{
    return m_commandLine.IsFile();
}

QString CLumerinApp::GetCommandLineFile() const
{
    return m_commandLine.IsFile() ? QFileInfo(m_commandLine.GetFileName()).absoluteFilePath() : QString();
}

void CLumerinApp::ClearCommandLineFile()
{
    m_commandLine.ClearFile();
}

bool CLumerinApp::PrintsUsage(const QStringList& arguments)
{
    CLumerCommandLineInfo line;
    line.ParseArguments(arguments);
    const bool usageOnly = line.IsHelp() || (line.IsAddressExpected() && !line.IsAddressValid());
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return usageOnly && (::isatty(STDOUT_FILENO) != 0 || !display);
}

void CLumerinApp::ShowUsage() const
{
    if (m_options.usageOnTerminal) {
        const QString usage = StringTable::Instance().Text(IsVspDebug() ? kDebugUsage : kUsage);
        std::fprintf(m_exitCode == 0 ? stdout : stderr, "%s\n", usage.toLocal8Bit().constData());
        return;
    }
    ShellPrompts::AskString(IsVspDebug() ? kDebugUsage : kUsage, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Information);
}

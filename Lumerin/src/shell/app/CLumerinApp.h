#pragma once
// The console's application object: start-up (InitInstance), shut-down (ExitInstance) and the
// questions many windows ask (view count, debug mode, device finder).
//
//     QApplication qt(argc, argv);
//     CLumerinApp app;
//     if (app.InitInstance(arguments)) { qt.exec(); app.DeleteMainWindow(); }
//     return app.ExitInstance();
#include "app/CLumerCommandLineInfo.h"
#include "app/XercesProcess.h"
#include "frame/ConsoleSnmpAgent.h"

#include "support/AppPaths.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class BLocalSettings;
class BMessageBoxNotifier;
class DeviceTrapPort;
class CMainFrame;
class QtSensorStateUi;
class LanguageLibrary;
class MainWindowPorts;
class SessionLibrary;
class TerminationSignals;
class ShellPrompts;
class UnattendedPrompts;

class CLumerinApp {
public:
    // Group of the command bars' and docking layout's values: English string 691, fixed so that
    // a language never moves them.
    static constexpr char kProfileKey[] = "Lumerin Workbench";
    static constexpr std::uint32_t kFirstViewCommand = 32807;

    struct Options {
        // Empty: the running program's folders.
        std::optional<AppPaths> paths;
        // Where the language library is looked for; empty: the program folder.
        std::filesystem::path languageFolder;
        // Longest language file name (tests cut names with a small value).
        std::size_t maxLanguageFileName = 4096;
        // Install the session library's entry points (the program does; tests keep theirs).
        bool installSessionLibrary = true;
        // The screen the main window lays out for; empty: the primary screen.
        std::optional<QSize> screenSize;
        // The usage and start-up failures are printed, not boxed (see PrintsUsage); the
        // program then runs without a display.
        bool usageOnTerminal = false;
    };

    CLumerinApp();
    explicit CLumerinApp(Options options);
    ~CLumerinApp();
    CLumerinApp(const CLumerinApp&) = delete;
    CLumerinApp& operator=(const CLumerinApp&) = delete;

    // The program's object; null outside InitInstance .. ExitInstance.
    static CLumerinApp* Instance();

    // The start-up; false ends the program with GetExitCode().
    bool InitInstance(const QStringList& arguments);
    // The main window goes (its close already stored its layout).
    void DeleteMainWindow();
    // The shut-down; returns the exit code.
    int ExitInstance();
    // The display is gone: the main window closes as its own close does (questions answered
    // unseen), then the shut-down runs; the widgets are left to the process's end.
    void ShutDownWithoutDisplay();
    // A termination signal closes the main window with no one to answer: from the signal on,
    // the close and the shut-down ask nothing (see CMainFrame::SetUnattendedClose).
    void ListenForTermination(TerminationSignals& termination);

    int GetExitCode() const { return m_exitCode; }
    CMainFrame* GetMainWindow() const;
    const CLumerCommandLineInfo& CommandLine() const { return m_commandLine; }
    // The crash report's caption: language string 128 up to its first line break.
    const QString& CrashCaption() const { return m_crashCaption; }

    // Whether a command line asks only for the usage (help, or an address that is not one) and
    // it is to be printed before any window or display is needed: standard output is a
    // terminal, or there is no display. A start from a desktop launcher keeps the box.
    static bool PrintsUsage(const QStringList& arguments);

    static bool HasTemporaryView();
    static bool IsVspDebug();
    static int GetViewCount();
    static std::uint32_t GetLastViewCommand();
    // Template index of a view command or index (command modulo 32807): 0 for 0 and 1, else
    // index - 1.
    static int GetDocTemplate(std::uint32_t viewIndexOrCommand);

    bool IsCommandLineAddress() const;
    bool IsCommandLineFile() const;
    // The command line's recording, made absolute against the start-up folder; empty without.
    QString GetCommandLineFile() const;
    void ClearCommandLineFile();
    void ShowUsage() const;

private:
    bool Start(const QStringList& arguments);
    bool LoadLanguage();
    void FailWithProgramMessage();
    // Uninstalls the message notifier when it is still the installed one.
    void ReleaseNotifier();
    // From here to the program's end no question is shown: they are answered unseen.
    void StopAsking();
    static void RegisterSettingsGroups(BLocalSettings& store);
    void ApplyCommandLine();
    static void RegisterViewFactories(const AppPaths& paths);
    void StoreDefaultCaptureFolders() const;

    XercesProcess m_xerces;
    Options m_options;
    std::optional<AppPaths> m_paths;
    CLumerCommandLineInfo m_commandLine;
    int m_exitCode = 0;
    QString m_crashCaption;
    std::unique_ptr<LanguageLibrary> m_language;
    std::unique_ptr<SessionLibrary> m_sessionLibrary;
    // The devices view's records and running changes to the trap manager.
    std::unique_ptr<DeviceTrapPort> m_trapFeed;
    SessionLibrary* m_previousSessionLibrary = nullptr;
    std::unique_ptr<MainWindowPorts> m_ports;
    std::unique_ptr<QtSensorStateUi> m_stateUi;
    std::unique_ptr<BMessageBoxNotifier> m_notifier;
    ConsoleSnmpAgent m_snmp;
    // Held as its Qt base, so that this header needs no window headers.
    QPointer<QMainWindow> m_mainWindow;
    bool m_settingsCreated = false;
    std::unique_ptr<UnattendedPrompts> m_unattended;
    ShellPrompts* m_promptsBefore = nullptr;
    // Gives the allocator's free pages back now and then: a console watches a site for days.
    QTimer m_freeMemoryTimer;
};

// The console program: Qt takes its own arguments, the application object the rest.
#include "app/CLumerinApp.h"
#include "app/DisplayLoss.h"
#include "app/TerminationSignals.h"
#include "diagnostics/BCrashDumper.h"
#include "diagnostics/CrashMessage.h"
#include "frame/CMainFrame.h"
#include "frame/CMsgControl.h"
#include "ui/frames/CBaseFrame.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>

namespace {

// The program's arguments after its name, as Qt left them.
QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// The usage, printed: nothing needs a display.
int PrintUsage(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CLumerinApp::Options options;
    options.usageOnTerminal = true;
    options.installSessionLibrary = false;
    CLumerinApp app(options);
    app.InitInstance(Arguments(argc, argv));
    return app.ExitInstance();
}

}  // namespace

int main(int argc, char** argv)
{
    // Before anything else, so a crash anywhere in start-up leaves a report.
    BCrashDumper crashDumper("Lumerin");
    // The crash handler runs the program again only to show its message.
    if (CrashMessageBox::IsAsked(argc, argv)) {
        return CrashMessageBox::Show(argc, argv);
    }
    if (CLumerinApp::PrintsUsage(Arguments(argc, argv))) {
        return PrintUsage(argc, argv);
    }
    QApplication qt(argc, argv);
    // Numbers in files are written in the C locale whatever the user's.
    std::setlocale(LC_NUMERIC, "C");
    // QApplication took "-platform" and its other options out of argv.
    CLumerinApp app;
    TerminationSignals termination;
    app.ListenForTermination(termination);
    // The platform ends the process right after reporting a lost display: shut down first.
    DisplayLoss::Watch([&app] {
        app.ShutDownWithoutDisplay();
        std::exit(1);
    });
    if (app.InitInstance(Arguments(argc, argv))) {
        termination.SetWindow(app.GetMainWindow());
        QApplication::exec();
        app.DeleteMainWindow();
    }
    return app.ExitInstance();
}

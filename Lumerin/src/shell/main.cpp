// The console program: Qt takes its own arguments, the application object the rest.
#include "app/CLumerinApp.h"
#include "app/TerminationSignals.h"
#include "frame/CMainFrame.h"
#include "frame/CMsgControl.h"
#include "ui/frames/CBaseFrame.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    // Numbers in files are written in the C locale whatever the user's.
    std::setlocale(LC_NUMERIC, "C");
    // QApplication took "-platform" and its other options out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    CLumerinApp app;
    TerminationSignals termination;
    if (app.InitInstance(arguments)) {
        termination.SetWindow(app.GetMainWindow());
        QApplication::exec();
        app.DeleteMainWindow();
    }
    return app.ExitInstance();
}

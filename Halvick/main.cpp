// The cable calculator: one window over the product catalogue.
#include "core/Startup.h"
#include "ui/MainWindow.h"
#include "ui/WindowHooks.h"
#include <QApplication>
#include <cstdio>

namespace {

// Without a screen (offscreen, minimal) nobody could answer a message box: it goes to stderr.
bool hasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvick"));

    halvick::WindowHooks hooks = halvick::desktopHooks();
    if (!hasScreen()) {
        hooks.message = [](QWidget*, const QString& text) {
            std::fprintf(stderr, "Halvick: %s\n", text.toLocal8Bit().constData());
        };
    }
    halvick::MainWindow window(halvick::defaultDataLocations(), hooks);
    if (!window.startUp())
        return 1;
    window.show();
    return QApplication::exec();
}

/*
 * Puts a handler in front of Qt's message output that passes each message on, then runs the stored
 * callback if the text starts with a broken X11 or Wayland connection report.
 */
#include "app/DisplayLoss.h"

#include <QtGlobal>

#include <cstdio>

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::function<void()> g_onLoss;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    }
    if (g_onLoss && DisplayLoss::IsLossReport(message)) {
        // The callback is taken out before it runs, so a message logged during the shut-down comes
        // back through this handler without starting it again.
        const std::function<void()> onLoss = std::move(g_onLoss);
        g_onLoss = nullptr;
        onLoss();
    }
}

}  // namespace

void DisplayLoss::Watch(std::function<void()> onLoss)
{
    g_onLoss = std::move(onLoss);
    g_previousHandler = qInstallMessageHandler(OnMessage);
}

bool DisplayLoss::IsLossReport(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke"));
}

#pragma once
// The display going away (its X server or compositor ended): the platform plugin reports it
// with a warning and then ends the process on its own. That warning is the console's last
// chance to shut down as it ordinarily does, so the watch hooks Qt's messages for it.
#include <QString>

#include <functional>

class DisplayLoss {
public:
    // Calls onLoss once, from inside the report; every message still reaches the handler that
    // was installed before. onLoss may end the process.
    static void Watch(std::function<void()> onLoss);
    // Whether a message is the platform's report of a lost display connection.
    static bool IsLossReport(const QString& message);
};

#pragma once
// Runs an action on the settings dialog each time it is the modal window, as a user working in
// it would: for tests that open it through a command whose exec does not return until it closes.
#include "settings/CSettings.h"

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace settingstest {

class ModalSettings {
public:
    explicit ModalSettings(std::function<void(CSettings&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<CSettings*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible()) {
                ++opened;
                m_act(*dialog);
            }
        });
        m_timer.start();
    }
    int opened = 0;

private:
    std::function<void(CSettings&)> m_act;
    QTimer m_timer;
};

}  // namespace settingstest

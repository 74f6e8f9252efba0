#pragma once
// Answers the next modal dialog of a type from inside its own loop, as a user would: it is looked
// for until it is up (events a test sends before it opens may run the look first), and a dialog
// left open is rejected after a while, so a failing case ends instead of hanging.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace surveytest {

inline constexpr int kModalGuardMs = 20000;
inline constexpr int kModalLookMs = 5;

template <typename T>
void InNextModal(std::function<void(T&)> step)
{
    auto* look = new QTimer;
    look->setInterval(kModalLookMs);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(look, &QTimer::timeout, [look, since, step = std::move(step)] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            if (since->elapsed() > kModalGuardMs) {
                ADD_FAILURE() << "no modal dialog of the type opened";
                look->stop();
                look->deleteLater();
            }
            return;
        }
        look->stop();
        look->deleteLater();
        const QPointer<T> open(dialog);
        QTimer::singleShot(kModalGuardMs, [open] {
            if (open && open->isVisible())
                open->reject();
        });
        step(*dialog);
    });
    look->start();
}

}  // namespace surveytest

#pragma once
// The application of a benchmark that times every event the GUI thread handles, from its
// delivery to its return: paints (a window's update request paints every widget due within
// it), timers, posted notices and input alike, whoever receives them. An event delivered while
// another is handled counts within that one, as the thread is not free in between. Kept: the
// longest since the last reset, in the thread's processor time (on a shared machine the wall
// time of an event also holds whatever ran in its place) and in wall time, with what it was.
// Header only.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QThread>

#include <ctime>
#include <string>

class GuiEventClock : public QApplication {
public:
    GuiEventClock(int& argc, char** argv) : QApplication(argc, argv) {}

    // The clock of the running application; null when the application is another.
    static GuiEventClock* Running() { return dynamic_cast<GuiEventClock*>(QCoreApplication::instance()); }

    struct Longest {
        qint64 cpuNs = 0;
        qint64 wallNs = 0;
        // The longest in processor time: its event type and receiver's class, e.g. "UpdateRequest to QWidgetWindow".
        std::string what;
        long long events = 0;
    };

    void Reset() { m_longest = {}; }
    const Longest& Since() const { return m_longest; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // Read before the handler runs: it may delete the receiver, and the event goes with it.
        const QEvent::Type type = event->type();
        const char* receiverClass = receiver != nullptr ? receiver->metaObject()->className() : "nothing";
        QElapsedTimer wall;
        wall.start();
        const qint64 cpuStart = ThreadCpuNs();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const qint64 cpuNs = ThreadCpuNs() - cpuStart;
        m_longest.wallNs = std::max(m_longest.wallNs, wall.nsecsElapsed());
        ++m_longest.events;
        if (cpuNs > m_longest.cpuNs) {
            m_longest.cpuNs = cpuNs;
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            m_longest.what = (typeName != nullptr ? std::string(typeName) : "user event " + std::to_string(type)) +
                             " to " + receiverClass;
        }
        return handled;
    }

    static qint64 ThreadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

private:
    int m_depth = 0;
    Longest m_longest;
};

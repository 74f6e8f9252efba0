#pragma once
// Counts the events of each type that reach an object, for the GUI areas' checks of how often
// a widget paints or lays out. Header only.

#include <QEvent>
#include <QObject>

#include <map>

namespace test_events {

class EventCounter : public QObject
{
public:
    explicit EventCounter(QObject* watched) { watched->installEventFilter(this); }
    int Count(QEvent::Type type) const
    {
        const auto found = m_counts.find(type);
        return found == m_counts.end() ? 0 : found->second;
    }
    void Reset() { m_counts.clear(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++m_counts[event->type()];
        return false;
    }

private:
    std::map<QEvent::Type, int> m_counts;
};

}  // namespace test_events

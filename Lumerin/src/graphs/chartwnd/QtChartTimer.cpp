/*
 * Runs a stored action at each expiry of a QTimer, connected once on construction, so restarting
 * never connects it twice.
 */
#include "chartwnd/QtChartTimer.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace chartwnd {

QtChartTimer::QtChartTimer(std::function<void()> onExpiry) : m_onExpiry(std::move(onExpiry))
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_onExpiry)
            m_onExpiry();
    });
}

void QtChartTimer::Start(unsigned milliseconds, bool singleShot)
{
    m_timer.setSingleShot(singleShot);
    // QTimer takes an int, so longer intervals are capped at INT_MAX instead of turning negative.
    m_timer.start(static_cast<int>(std::min<unsigned>(milliseconds, INT_MAX)));
}

void QtChartTimer::Stop()
{
    m_timer.stop();
}

bool QtChartTimer::IsActive() const
{
    return m_timer.isActive();
}

}  // namespace chartwnd

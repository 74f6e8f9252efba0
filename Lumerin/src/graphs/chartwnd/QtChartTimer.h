#pragma once
// A window timer on a QTimer of the GUI thread: runs its action at each expiry.

#include "chartwnd/ChartWindowPort.h"

#include <QTimer>

#include <functional>

namespace chartwnd {

class QtChartTimer : public ChartTimer {
public:
    explicit QtChartTimer(std::function<void()> onExpiry);
    QtChartTimer(const QtChartTimer&) = delete;
    QtChartTimer& operator=(const QtChartTimer&) = delete;

    void Start(unsigned milliseconds, bool singleShot) override;
    void Stop() override;
    bool IsActive() const override;

private:
    QTimer m_timer;
    std::function<void()> m_onExpiry;
};

}  // namespace chartwnd

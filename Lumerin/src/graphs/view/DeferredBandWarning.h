#pragma once
// The graph view's band warning: settings loading asks for it once per window that was set for
// a band not monitored now, and the user sees one message box however many ask within half a
// second. The view owns one and installs it as the settings' band-warning sink.

#include "settings/BandWarningSink.h"

#include <QTimer>

#include <functional>

class DeferredBandWarning : public BandWarningSink {
public:
    // The view's timer 101.
    static constexpr int kTimerId = 101;
    static constexpr int kDelayMs = 500;
    static constexpr int kMessageId = 460;

    // showMessage gets kMessageId when the delay is over (a message box with the exclamation
    // icon in the view).
    explicit DeferredBandWarning(std::function<void(int messageId)> showMessage);
    // Uninstalls itself when it is the installed sink.
    ~DeferredBandWarning() override;
    DeferredBandWarning(const DeferredBandWarning&) = delete;
    DeferredBandWarning& operator=(const DeferredBandWarning&) = delete;

    // Becomes the sink the settings report to.
    void Install();
    // Starts the delay unless it runs already.
    void ShowBandWarning() override;
    bool IsPending() const { return m_timer.isActive(); }

private:
    std::function<void(int)> m_showMessage;
    QTimer m_timer;
};

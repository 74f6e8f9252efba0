/*
 * Puts the session's status texts into panes of the status bar. All panes are created once and
 * afterwards only shown or hidden, so their indexes in m_panes stay valid. The current indicator
 * list decides which are visible, and PaneOf combines the two, so that texts for hidden panes are
 * dropped.
 */
#include "session/SessionStatusPanes.h"

#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {
// The panes are added in this order, which has to match the order StatusIndicators lists them in.
constexpr int kPanes[] = {kIndicatorBands, kIndicatorWifi, kIndicatorState, kIndicatorSlave,
                          kIndicatorSensor, kIndicatorElapsed, kIndicatorSensorType};
const QColor kWarningRed(0xFF, 0x00, 0x00);
constexpr int kExtraWidth = 2;
}  // namespace

SessionStatusPanes::SessionStatusPanes(CXTPColoredStatusBar& bar) : m_bar(bar)
{
    for (const int indicator : kPanes) {
        m_panes[indicator] = m_bar.AddPane(QStringLiteral("indicator%1").arg(indicator));
    }
    m_bar.SetPaneTextColor(m_panes[kIndicatorWifi], kWarningRed);
    m_bar.SetPaneText(m_panes[kIndicatorSlave], StringTable::Instance().Text(kIndicatorSlave));
}

int SessionStatusPanes::PaneOf(int indicator) const
{
    const auto it = m_panes.find(indicator);
    // An indicator that has a pane but is not in the current list also gives -1, which keeps fill
    // away from hidden panes.
    if (it == m_panes.end() || std::find(m_indicators.begin(), m_indicators.end(), indicator) == m_indicators.end()) {
        return -1;
    }
    return it->second;
}

void SessionStatusPanes::Update(const StatusTexts& texts, bool slave, bool keep)
{
    BTraceLog trace(true, kTraceApplication);
    // The first update builds the list even with keep set, as there is nothing to keep yet.
    if (!keep || m_indicators.empty()) {
        m_indicators = StatusIndicators(texts, slave);
        trace.Trace("Slave mode operation: %d\n", int(slave));
        trace.Trace("Indicator count: %d\n", int(m_indicators.size()));
        for (const auto& [indicator, pane] : m_panes) {
            const bool shown = std::find(m_indicators.begin(), m_indicators.end(), indicator) != m_indicators.end();
            m_bar.Pane(pane)->setVisible(shown);
        }
    }
    trace.Trace("%s", texts.trace.toUtf8().constData());
    const QFontMetrics metrics(m_bar.font());
    const auto fill = [&](int indicator, const QString& text) {
        const int pane = PaneOf(indicator);
        if (pane < 0) {
            return;
        }
        m_bar.SetPaneText(pane, text);
        m_bar.Pane(pane)->setFixedWidth(metrics.horizontalAdvance(text) + kExtraWidth);
    };
    fill(kIndicatorBands, texts.bands);
    fill(kIndicatorState, texts.state);
    // The slave text was set at construction; writing it back makes fill compute the pane's width.
    fill(kIndicatorSlave, m_bar.PaneText(m_panes[kIndicatorSlave]));
    fill(kIndicatorSensor, texts.sensor);
    fill(kIndicatorElapsed, texts.elapsed);
    fill(kIndicatorSensorType, texts.sensorType);
    const int wifiPane = PaneOf(kIndicatorWifi);
    // With keep set, a warning that appears after the list was built has no pane yet and waits for
    // the next rebuild.
    if (!texts.wifiWarning.isEmpty() && wifiPane >= 0) {
        fill(kIndicatorWifi, texts.wifiWarning);
        trace.Trace("Wireless NIC paneIndex + cx: %d %d \n", wifiPane, m_bar.Pane(wifiPane)->width());
    }
}

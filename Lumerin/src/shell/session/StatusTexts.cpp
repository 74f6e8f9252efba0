/*
 * Turns a snapshot of session facts into the status bar's texts and picks the indicators to show.
 * It reads nothing but its arguments and the string table, so the same facts give the same texts
 * for a given table. The Wi-Fi warning links the two functions: BuildStatusTexts fills it when it
 * applies, and StatusIndicators adds the Wi-Fi pane just when it is not empty.
 */
#include "session/StatusTexts.h"

#include "support/StringTable.h"
#include "ui/ports/CMainFrameBase.h"

namespace {
constexpr std::uint64_t kGigahertz = 1000000000ULL;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;

QString ElapsedText(std::int64_t seconds)
{
    const StringTable& strings = StringTable::Instance();
    if (seconds < 0) {
        seconds = 0;  // a data time before the start (a clock step) shows as nothing elapsed
    }
    // For 93784 seconds this gives 1 day, then 7384 seconds left over for 2 hours, then 184 for 3
    // minutes. Remaining seconds are cut off, so 59 seconds show as 0 minutes.
    const long long days = seconds / kSecondsPerDay;
    const int hours = static_cast<int>(seconds % kSecondsPerDay / kSecondsPerHour);
    const int minutes = static_cast<int>(seconds % kSecondsPerHour / 60);
    if (days > 0) {
        return strings.Format(673, days, hours, minutes);
    }
    if (hours > 0) {
        return strings.Format(674, hours, minutes);
    }
    return strings.Format(675, minutes);
}

QString BandsText(const std::vector<StatusBand>& bands)
{
    const StringTable& strings = StringTable::Instance();
    if (bands.empty()) {
        return strings.Text(761);
    }
    QString text = strings.Text(762);
    bool first = true;
    for (const StatusBand& band : bands) {
        // The start frequency alone picks the unit for both ends. A band from 902.75 to 928 MHz is
        // cut to whole numbers, 902 and 928, while one starting at 2400000000 Hz is passed on as
        // 2.4.
        if (band.startHz < kGigahertz) {
            text += strings.Format(first ? 794 : 795, static_cast<int>(band.startHz / 1000000),
                                   static_cast<int>(band.endHz / 1000000));
        } else {
            text += strings.Format(first ? 763 : 764, static_cast<double>(band.startHz) / 1e9,
                                   static_cast<double>(band.endHz) / 1e9);
        }
        // The first band has its own format string in either unit, and later ones use the
        // follow-up string of theirs, so mixed lists work too.
        first = false;
    }
    return text;
}
}  // namespace

StatusTexts BuildStatusTexts(const StatusFacts& facts)
{
    const StringTable& strings = StringTable::Instance();
    StatusTexts texts;
    texts.state = strings.Text(CMainFrameBase::StateTextFor(facts.state, facts.paused));
    const bool remote = facts.sensorMode == 2;
    // Idle returns early with fixed texts, ignoring the session's values. The Wi-Fi warning stays
    // empty, so no Wi-Fi pane is shown.
    if (facts.state == 0) {
        // A remote mode without an address falls back to the general text, as there is nothing to
        // name.
        texts.sensor = remote && !facts.remoteAddress.isEmpty() ? strings.Format(776, facts.remoteAddress)
                                                                : strings.Text(423);
        texts.sensorType = strings.Text(372);
        texts.elapsed = strings.Text(672) + QStringLiteral("-");
        texts.trace = QStringLiteral("Wireless NIC state: --sensor currently disconnected--\n");
        texts.bands = strings.Text(761);
        return texts;
    }
    texts.sensor = remote ? strings.Format(420, facts.remoteAddress)
                          : strings.Text(facts.sensorMode == 1 ? 421 : 422);
    texts.sensorType = strings.Text(facts.sensorType == 1 ? 517 : 518);
    texts.elapsed = strings.Text(672) + ElapsedText(facts.elapsedSeconds);
    if (facts.wifiSupported && !facts.hasWifiNic) {
        texts.wifiWarning = strings.Text(679);
    }
    // The warning is inserted last, so a percent marker in its text cannot be taken for one of the
    // numbered places.
    texts.trace = QStringLiteral("Wireless NIC state: %1 %2 ==> *%3*\n")
                      .arg(int(facts.wifiSupported))
                      .arg(int(facts.hasWifiNic))
                      .arg(texts.wifiWarning);
    texts.bands = BandsText(facts.bands);
    return texts;
}

// The order is fixed and the two optional entries slot into it: six entries at least, seven with a
// warning or slave mode, eight with both. The message indicator is listed although the session
// panes hold none for it.
std::vector<int> StatusIndicators(const StatusTexts& texts, bool slave)
{
    std::vector<int> indicators{kIndicatorMessage, kIndicatorBands};
    if (!texts.wifiWarning.isEmpty()) {
        indicators.push_back(kIndicatorWifi);
    }
    indicators.push_back(kIndicatorState);
    if (slave) {
        indicators.push_back(kIndicatorSlave);
    }
    indicators.insert(indicators.end(), {kIndicatorSensor, kIndicatorElapsed, kIndicatorSensorType});
    return indicators;
}

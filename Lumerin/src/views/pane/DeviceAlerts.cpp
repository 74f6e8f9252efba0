/*
 * Rates an interferer's duty cycle against the alert settings and turns that level, together with
 * a security level, into the picture, background and tooltip of a leaf. GetDeviceAlertLevel gives
 * the level and the alert text; the other functions are plain mappings that keep no state, so they
 * can be called in any order once both levels are known.
 */
#include "pane/DeviceAlerts.h"

#include "alerts/CAlertSettings.h"
#include "alerts/FormatResourceString.h"
#include "pane/PaneStringIds.h"
#include "texts/RecordBounds.h"

#include <Kestor/KestorDataSets.h>

#include <algorithm>
#include <cmath>

namespace devicealerts {

namespace {

constexpr int kInterfererDutyCycleCheck = 0;
constexpr int kNoApCount = -1;

}  // namespace

int GetDeviceAlertLevel(const NetworkDevice& record, DeviceKind kind, const CAlertSettings& alerts,
                        const SummaryLookup& findSummary, QString& text)
{
    // Has to come before the cast below, which is valid for an interferer record alone.
    if (kind != DeviceKind::Interferer)
        return CAlertSettings::kLevelNone;
    const auto& interferer = static_cast<const Interferer&>(record);
    // Rounds to whole per cent before the check: 49.5 becomes 50 and 49.4 becomes 49.
    const double dutyCycle = std::floor(static_cast<double>(interferer.level16) + 0.5);
    int level = CAlertSettings::kLevelNone;
    if (!alerts.IsDeviceAlertOnBssEnabled()) {
        level = alerts.CheckDeviceAlert(kInterfererDutyCycleCheck, dutyCycle, kNoApCount);
    } else if (findSummary && interferer.hasLevel16 != 0) {
        const int channels = recordbounds::ChannelCount(record);
        for (int i = 0; i < channels; ++i) {
            // A channel without a summary is skipped, and the highest level wins: channels rated
            // 1, 0 and 2 give 2.
            if (const ChannelSummary* summary = findSummary(record.channelIds[i]))
                level = std::max(level, alerts.CheckDeviceAlert(kInterfererDutyCycleCheck, dutyCycle, summary->inNetworkApCount));
        }
    }
    // The text quotes the configured threshold, not the measured duty cycle.
    if (level == CAlertSettings::kLevelHigh)
        FormatResourceString(text, panetext::kDutyCycleAlarm, alerts.GetValue(AlertValue::InterfererDutyCycleHigh));
    else if (level == CAlertSettings::kLevelLow)
        FormatResourceString(text, panetext::kDutyCycleWarning, alerts.GetValue(AlertValue::InterfererDutyCycleLow));
    return level;
}

int StateImage(int deviceLevel, int securityLevel)
{
    if (deviceLevel != 0 && securityLevel != 0)
        return kBothImage;
    if (deviceLevel != 0)
        return kDeviceAlertImage;
    return securityLevel != 0 ? kSecurityImage : kNoStateImage;
}

std::optional<std::uint32_t> AlertBackground(int deviceLevel, int securityLevel)
{
    // The alarm test covers both levels before the warning test, so a device level of 1 with a
    // security level of 2 gives the alarm colour.
    if (deviceLevel == CAlertSettings::kLevelHigh || securityLevel == CAlertSettings::kLevelHigh)
        return kAlarmBackground;
    if (deviceLevel == CAlertSettings::kLevelLow || securityLevel == CAlertSettings::kLevelLow)
        return kWarningBackground;
    return std::nullopt;
}

QString ToolTipText(const QString& deviceAlertText, int securityLevel)
{
    QString text = deviceAlertText;
    if (securityLevel == 0)
        return text;
    if (!text.isEmpty())
        text += StringText(panetext::kAlertSeparator);
    return text + StringText(panetext::kSecurityAlert);
}

}  // namespace devicealerts

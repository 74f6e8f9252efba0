/*
 * Decides what the spectrum view shows and allows, from arguments, settings and string resources,
 * without touching a widget. The one state kept between calls is the set of held view indexes,
 * shared by the whole process under a mutex: CSpectrumView takes an index when it is constructed
 * and gives it back when it is destroyed.
 */
#include "spectrum/SpectrumViewRules.h"

#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"

#include <Kestor/Kestor.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>

namespace spectrumview {

namespace {

// Add-window commands enabled whenever a session runs outside solo mode.
constexpr std::array<std::uint32_t, 9> kAddAnyTime = {
    graphcommand::kRealTimeFft,       graphcommand::kFftDutyCycle,     graphcommand::kSweptSpectrogram,
    graphcommand::kActiveDevices,     graphcommand::kDevicesVsChannel, graphcommand::kDevicesVsTime,
    graphcommand::kDutyCycleVsChannel, graphcommand::kDutyCycleVsTime, graphcommand::kInterferencePower};

std::mutex g_viewIndexMutex;
std::set<unsigned> g_heldViewIndexes;

}  // namespace

unsigned TakeViewIndex()
{
    const std::lock_guard lock(g_viewIndexMutex);
    // The set runs in ascending order, so the first held number that differs from the counter
    // marks the lowest gap: with 0, 1 and 3 held the loop stops at 3 and gives 2.
    unsigned index = 0;
    for (const unsigned held : g_heldViewIndexes) {
        if (held != index)
            break;
        ++index;
    }
    g_heldViewIndexes.insert(index);
    return index;
}

void ReturnViewIndex(unsigned index)
{
    const std::lock_guard lock(g_viewIndexMutex);
    g_heldViewIndexes.erase(index);
}

QString Caption(unsigned viewIndex, const QString& viewName)
{
    QString text = StringTable::Instance().Text(kCaptionText);
    if (viewIndex > 0)
        text += QStringLiteral(" (%1)").arg(viewIndex + 1);
    if (!viewName.isEmpty())
        text += QStringLiteral(" '") + viewName + QLatin1Char('\'');
    return text;
}

std::string_view GetSensorModeKey(int kind, Kestor* session)
{
    bool wifi = kind == 0;
    if (kind == -1)
        wifi = session != nullptr && session->isWifiSupported();
    return wifi ? BLocalSettings::kSensorTypeWifi : BLocalSettings::kSensorTypeRfid;
}

std::optional<bool> CommandEnabled(std::uint32_t command, const CommandContext& context)
{
    // Running is wider than live: in a state that is neither idle, live nor recording, kOpenView
    // stays enabled while kPowerVsTime does not.
    const bool running = context.sessionState != BSensorStateMachine::kIdle;
    const bool live = context.sessionState == BSensorStateMachine::kLive ||
                      context.sessionState == BSensorStateMachine::kRecording;
    switch (command) {
    case kOpenView:
    case kNewView:
        return running;
    case kSaveView:
        return running && !context.soloMode;
    case graphcommand::kPowerVsFrequency:
    case graphcommand::kPowerVsTime:
        return live && !context.soloMode;
    case graphcommand::kSnr:
        return running && !context.soloMode && context.sensorType == BSensorStateMachine::kSensorTypeWifi;
    default:
        break;
    }
    if (std::find(kAddAnyTime.begin(), kAddAnyTime.end(), command) != kAddAnyTime.end())
        return running && !context.soloMode;
    // CSpectrumView::UpdateActions turns this into disabled, so a kind added to the graph-type
    // table stays grey in the menu until a rule here names its command.
    return std::nullopt;
}

}  // namespace spectrumview

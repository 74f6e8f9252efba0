#pragma once
// What the power-vs-time panel shows in its own rows and what their edits do, without widgets:
// the sweep time (207) within the session's bounds, the resolution bandwidth (214) from 50 kHz
// to the band's radio span, the trigger category (215 re-arm button, 216 type, 217 level, as
// the power-vs-frequency panel's, and 218 delay within half the sweep time) and the marker
// position (291) within the time window. The reference level (209) is pvfpanel's.

#include "panels/PanelFill.h"
#include "panels/PanelItemChange.h"
#include "plots/PvfPanel.h"

#include <cstdint>
#include <optional>
#include <vector>

class BBCManager;
class CPlotSettingsPvT;
class Kestor;

namespace pvtpanel {

inline constexpr unsigned kSweepTime = 207;
inline constexpr unsigned kTriggerDelay = 218;

// Captions of the panel's own rows.
inline constexpr int kSweepTimeCaption = 203;
inline constexpr int kTriggerDelayCaption = 206;

inline constexpr std::int64_t kMinRbw = 50'000;

// The sweep-time bounds in µs from the session's radio rate; 0 without a session or with a
// rate of 0 or below.
std::int64_t MinSweepTime(Kestor* session);
std::int64_t MaxSweepTime(Kestor* session);

// Item 207.
panelfill::NumericRow SweepTime(const CPlotSettingsPvT& settings, Kestor* session);
// Item 214: 50 000 .. the radio span of the settings' band (the fallback band when the manager
// does not know it).
panelfill::NumericRow ResolutionBandwidth(const CPlotSettingsPvT& settings, const BBCManager& manager);
// Item 218: -SweepTime/2 .. SweepTime/2; a delay outside is set to 0 first.
panelfill::NumericRow TriggerDelay(CPlotSettingsPvT& settings);
// Item 291: the time window; the active marker's position outside it is set to 0 first.
panelfill::NumericRow MarkerPosition(CPlotSettingsPvT& settings);
// Items 216 and 217 (and 218's read-only state, which follows 217's).
pvfpanel::TriggerRows Trigger(const CPlotSettingsPvT& settings);

// An edit of the panel's rows.
struct Change {
    panelchange::Outcome outcome{};
    // Item 215's button is disabled (a new trigger type).
    bool disableRearm = false;
    // Items 217 and 218 after a trigger type change.
    std::optional<bool> triggerReadOnly{};
    // Rows to fill again (repainting) before the window is told.
    std::vector<unsigned> refill{};
    // The common panel handles the event.
    bool passToBase = false;
};
// An edit equal to the setting changes nothing (not handled). A sweep time or resolution
// bandwidth of 0 or below is refused (no session gives the range 0 .. 0): handled, nothing
// changed.
Change Apply(CPlotSettingsPvT& settings, const panelchange::ItemEvent& event);

}  // namespace pvtpanel

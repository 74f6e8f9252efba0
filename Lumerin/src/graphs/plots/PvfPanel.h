#pragma once
// What the power-vs-frequency panel shows in its own rows and what its edits do, without
// widgets: the reference level (209) within the band's amplitudes, the resolution bandwidth
// (214, panelfill::ResolutionBandwidth), the trigger category (215 re-arm button, 216 type,
// 217 level) and the trace kinds (230 + trace) with each trace's colour button. Rows and
// edits of the other ids are the common panel's (panels/PanelFill.h, panels/PanelItemChange.h).

#include "panels/PanelFill.h"
#include "panels/PanelItemChange.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class BBCManager;
class CGraphSettings;
class CPlotSettingsPvF;

namespace pvfpanel {

inline constexpr unsigned kTrigger = 215;
inline constexpr unsigned kTriggerType = 216;
inline constexpr unsigned kTriggerLevel = 217;

// Captions of the panel's own rows.
inline constexpr int kTriggerCaption = 204;
inline constexpr int kTriggerTypeCaption = 205;
inline constexpr int kTriggerLevelCaption = 289;

// Item 209: RefLevel held within the amplitudes of the settings' band (the fallback band when
// the manager does not know it), stored back into the settings.
panelfill::NumericRow ReferenceLevel(CGraphSettings& settings, const BBCManager& manager);

// The re-arm button of item 215: enabled only while a single-shot sweep is held.
struct RearmButton {
    bool enabled = false;
    int textId = 0;
};

// Items 216 and 217.
struct TriggerRows {
    // Texts 290, 292, 291; the type's text (empty for a type outside them: the row keeps what
    // it shows).
    panelfill::ChoiceRow type;
    bool levelReadOnly = true;
    // Unchanged for a trigger state outside 1 to 3.
    std::optional<RearmButton> button{};
    // -130 .. 6 dBm.
    double levelMinimum = 0;
    double levelMaximum = 0;
    double level = 0;
};
TriggerRows Trigger(const CPlotSettingsPvF& settings);
// The same for a trigger type, state and level (the power-vs-time panel's).
TriggerRows Trigger(std::uint32_t type, std::uint32_t state, float level);
// The trigger type a text of item 216 names (290, 292, 291); free run for any other text.
std::uint32_t TriggerTypeOfText(const QString& text);

// Item 230 + trace for each trace; texts 275, 274, 335.
panelfill::ChoiceRow TraceKind(const CPlotSettingsPvF& settings, int trace);
QStringList TraceKindEntries();
// The colour button of a trace's on/off row (which clears the trace's accumulated sweep).
bool ColourButtonEnabled(bool on, std::int16_t traceType);

// An edit of the panel's rows.
struct Change {
    panelchange::Outcome outcome{};
    // Item 215's button is disabled (a new trigger type).
    bool disableRearm = false;
    // Item 217's read-only state after a trigger type change.
    std::optional<bool> levelReadOnly{};
    // A trace's colour button: (trace, enabled).
    std::optional<std::pair<int, bool>> colourButton{};
    // The common panel handles the event next (a trace switched on or off).
    bool passToBase = false;
};
// Nothing handled (and passToBase) for the events of the common rows. A resolution bandwidth
// of 0 or below is refused (no session gives the range 0 .. 0): handled, nothing changed.
Change Apply(CPlotSettingsPvF& settings, const panelchange::ItemEvent& event);

}  // namespace pvfpanel

#pragma once
// What a change of a standard row of a graph control panel writes into the window's settings,
// and which setting change (id and value) the window is then told. The frequency rows (203 to
// 205) have handlers of their own (FrequencyEdits.h); the panel refreshes dependent rows.

#include <QString>

#include <cstdint>
#include <optional>

class BBCManager;
class CGraphSettings;

namespace panelchange {

// A row's report as the panel reads it from the grid item.
struct ItemEvent {
    int code = 0;       // the grid's notification code (3, 100, 101, the tool codes)
    unsigned id = 0;    // the row's id
    double number = 0;  // numeric rows: the value
    QString text{};     // drop-down rows: the text shown
    int state = 0;      // on/off (1 on), check (1 checked), combo index, fixed-list index
};

struct Context {
    const BBCManager& manager;
    // The panel belongs to a time chart: a trace switched on restarts everything.
    bool timeChart = false;
    // The channel-identifier category shows on.
    bool identifierShownOn = false;
};

struct SettingCall {
    unsigned id = 0;
    int value = 0;
    bool operator==(const SettingCall&) const = default;
};

struct Outcome {
    bool handled = false;
    std::optional<SettingCall> call{};
};

Outcome Apply(CGraphSettings& settings, const ItemEvent& event, const Context& context);

// Whether a row's report changes what a saved view keeps: typed or stepped values, switches,
// check boxes and lists, and the auto-scale button (it writes the amplitude). Buttons that only
// drop data and the marker tools change nothing that is saved.
bool ModifiesView(int code, unsigned id);

// A numeric row's value as the settings keep it: truncated toward zero, held within 64 bits.
std::int64_t ToSettingValue(double value);

}  // namespace panelchange

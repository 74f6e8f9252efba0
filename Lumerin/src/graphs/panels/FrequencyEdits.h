#pragma once
// What a change of the frequency rows does to a graph window's settings: a band or channel
// chosen by name, a new centre or start, a new span or stop. Each keeps the range inside the
// band-or-channel handle (or, in channel mode, the span inside the band) and answers whether
// the window must be told (0x806B) and what the other frequency row shows now.

#include <QString>

#include <cstdint>
#include <optional>

class BBCExtendedChannelWrpr;
class BBCManager;
class BBCRFRange;
class CGraphSettings;

namespace frequencyedit {

// The numeric row the user changed: its new value (truncated toward zero), its current spin
// step (0 or below counts as 1 Hz) and its range.
struct EditedRow {
    std::int64_t value = 0;
    std::int64_t step = 1;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
};

struct Outcome {
    // The settings changed: the window is told 0x806B.
    bool report = false;
    // What the other frequency row shows now (the stop after a start, the span after a centre,
    // and so on), when it moved.
    std::optional<std::int64_t> otherRow{};
    // What the edited row shows now, when its value was moved.
    std::optional<std::int64_t> editedRow{};
};

// Item 204: the centre (centre and span), the start (start and stop); nothing in channel mode.
// A start equal to the stored one changes nothing and reports nothing (so does a stop, below).
// `hasSpanRow`: the panel built item 205, so a centre near the band edge narrows the span, but
// never below twice the resolution bandwidth. A centre at or past the edge (one typed outside
// the band, held by its row) moves in instead so the span stays, when the band holds it.
Outcome StartOrCentreChanged(CGraphSettings& settings, const EditedRow& row, const BBCRFRange& handleRange,
                             bool hasSpanRow);
// Item 205: the span (centre and span, channel mode) or the stop (start and stop). In channel
// mode a span equal to the stored one changes nothing and reports nothing.
Outcome StopOrSpanChanged(CGraphSettings& settings, const EditedRow& row, const BBCRFRange& handleRange);

// Item 203: the monitored channel, else the monitored band, of that name becomes the subject:
// its (display) centre and span, its band, resolution bandwidth (with auto-couple) and update
// interval. False, with the handle and settings unchanged and a trace line, when the manager
// knows no such name (it reloaded its definitions since the list was filled).
bool BandOrChannelChosen(CGraphSettings& settings, BBCExtendedChannelWrpr& handle, const BBCManager& manager,
                         const QString& name);

}  // namespace frequencyedit

#pragma once
// What the FFT plots' panels show in their own rows and what their edits do, without widgets:
// the trace types each panel offers (chosen by their index in the list), which trace's reset
// button a panel enables, and the range category of the duty-cycle plot and the spectrogram
// (208 with its top 212 and bottom 211 spins): their unit and range, the check that the top
// stays above the bottom, and the spectrogram's range when its trace switches to or from duty
// cycle.

#include "plots/FftScale.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class CGraphSettings;

namespace fftpanel {

enum class PanelKind { RealTime, DutyCycle, Spectrogram };

inline constexpr unsigned kRange = 208;
inline constexpr unsigned kBottom = 211;
inline constexpr unsigned kTop = 212;

// Captions and texts of the range category.
inline constexpr int kDutyCycleRangeCaption = 181;
inline constexpr int kColourRangeCaption = 338;
inline constexpr int kFitButton = 179;
inline constexpr int kTopCaption = 337;
inline constexpr int kBottomCaption = 336;
// A top edited to at most the bottom, and a bottom edited to at least the top.
inline constexpr int kTopNotAboveBottom = 438;
inline constexpr int kBottomNotBelowTop = 439;

// The spectrogram's range on switching to duty cycle, and back to dBm.
inline constexpr fft::WholeRange kDutyCycleRange{0, 100};
inline constexpr fft::WholeRange kPowerRange{-105, -35};
// The spectrogram's duty-cycle trace type.
inline constexpr std::int16_t kSpectrogramDutyCycle = 2;

// The trace types a panel offers, in option order, and their texts.
std::vector<std::int16_t> TraceTypes(PanelKind kind);
QStringList TraceTypeEntries(PanelKind kind);
// The option's trace type; an index outside the list gives the last option (what the texts'
// comparison gives for an unknown text).
std::int16_t TraceTypeAt(PanelKind kind, int index);
// The option showing the trace type; -1 for a type the panel does not offer.
int IndexOfTraceType(PanelKind kind, std::int16_t traceType);

// A trace's reset button (clearing its held maximum): only for a trace that is on and holds its
// maximum; never on the spectrogram.
bool ResetEnabled(PanelKind kind, bool on, std::int16_t traceType);

// A range spin: its unit kind, limits and value.
struct RangeSpin {
    int unitKind = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t value = 0;
};
// The top (212) or bottom (211) spin of the duty-cycle plot (per cent) or the spectrogram (per
// cent for its duty-cycle trace, else dBm from -170 to 30).
RangeSpin RangeSpinOf(PanelKind kind, const CGraphSettings& settings, bool top);

// An edit of the top or bottom spin (values truncated to whole units).
struct RangeEdit {
    bool accepted = false;
    // The refusal's message (438 or 439); 0 when accepted.
    int messageId = 0;
};
RangeEdit CheckRangeEdit(double top, double bottom, bool topEdited);

// The spectrogram's range after its trace type changed, or none when it stays.
std::optional<fft::WholeRange> RangeForTypeChange(std::int16_t oldType, std::int16_t newType);

// The limits of the start and stop rows: the FFT windows fit their range to whole bins of the
// resolution inside the band, so the rows go from the band's first whole bin to its last. A
// start stepped below it would be fitted back while the stop still moved to the step. The
// limits as they are for a resolution of 0 or below, or limits that hold no whole bin.
struct StartStopLimits {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    bool operator==(const StartStopLimits&) const = default;
};
StartStopLimits WholeBinLimits(const StartStopLimits& band, std::int64_t resolution);

}  // namespace fftpanel

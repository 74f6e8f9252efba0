#pragma once
// What a graph control panel shows in its standard rows, worked out from the window's settings,
// the band-or-channel handle and the band/channel manager: ranges, values, captions and
// drop-down entries. The panel puts the answers into its grid items; the settings and the
// handle are brought into step on the way, as the rows are filled (a marker outside the span
// moves to the centre, a band that is not monitored becomes the fallback band, ...).

#include <QString>
#include <QStringList>

#include <cstdint>

class BBCExtendedChannelWrpr;
class BBCManager;
class CGraphSettings;
class Kestor;

namespace panelfill {

// A numeric row: its range and value, and the smallest spin step where it has one.
struct NumericRow {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t value = 0;
    std::int64_t minimumStep = 1;
    int captionId = 0;
};

// A drop-down row: its entries and the text it shows.
struct ChoiceRow {
    QStringList entries{};
    QString value{};
};

// Reference level -130 .. 6 dBm.
NumericRow ReferenceLevel(const CGraphSettings& settings);
// Scale 1 .. 10 per division.
NumericRow Scale(const CGraphSettings& settings);
// From the session's radio rate (kHz) × 1000 / 4096 to × 1000 / 32; 0 .. 0 without a session
// (null) or while it gives no rate.
NumericRow ResolutionBandwidth(const CGraphSettings& settings, Kestor* session);

// The centre-or-start and span-or-stop rows by the settings' frequency mode.
struct FrequencyRows {
    NumericRow first;   // centre or start
    NumericRow second;  // span or stop
};
FrequencyRows Frequency(const CGraphSettings& settings, const BBCExtendedChannelWrpr& handle,
                        const BBCManager& manager);
// Channel mode: the largest span that keeps the centre inside the band of `BandId` (else the
// fallback band), a multiple of `RBW`; never below 0.
std::int64_t ChannelModeSpanLimit(const CGraphSettings& settings, const BBCManager& manager);

// The band-or-channel row. Channel mode points the handle at the monitored channel nearest the
// centre and takes its band, centre and width; the other modes take the band of `BandId` (the
// fallback band when it is not monitored, with the view's warning asked for) and keep the range
// inside it. With auto-couple the resolution bandwidth follows, the update interval always.
struct BandOrChannelRow {
    int captionId = 0;
    bool centreReadOnly = false;
    ChoiceRow choice;
    bool bandWarning = false;
};
BandOrChannelRow BandOrChannel(CGraphSettings& settings, BBCExtendedChannelWrpr& handle, const BBCManager& manager);

// The marker value row over the visible span, captioned by the marker type; a marker outside it
// moves to the centre, in the settings too (`MarkerValue` or `MarkerRValue` by the type).
NumericRow MarkerValue(CGraphSettings& settings);
// Texts 323 and 324, by `MarkerType`.
ChoiceRow MarkerType(const CGraphSettings& settings);
// The trace captions; the caption of `MarkerTraceIndex`, else `current`.
ChoiceRow MarkerTrace(const CGraphSettings& settings, const QString& current);
// Text 372, then the trace captions; the caption of `ChannelPowerTraceIndex`, 372 when negative.
ChoiceRow ChannelPowerTrace(const CGraphSettings& settings);
// The captions of traces 0 .. capacity - 1.
QStringList TraceCaptions(int capacity);

// The channel-identifier rows: the monitored groups within the band of `BandId`, the one of
// `ChannelIdentifier` (else the first, stored) and whether the identifier is locked (a span
// above 255.5 MHz or no group).
struct IdentifierRows {
    ChoiceRow group;
    bool locked = false;
};
inline constexpr std::int64_t kIdentifierMaxSpan = 255'500'000;
IdentifierRows ChannelIdentifier(CGraphSettings& settings, const BBCManager& manager);

}  // namespace panelfill

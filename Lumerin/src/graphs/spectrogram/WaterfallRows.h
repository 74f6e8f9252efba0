#pragma once
// The rows the spectrogram keeps (up to 1000, oldest first): each a sweep's time stamp, its
// values and their 8-bit colour codes. The pixels live in WaterfallImage; keeping the codes here
// lets a colour-range change recolour the rows. Also the geometry of the
// image pane (how many rows show at which height, the gap above them) and the text export of
// the rows.

#include "plots/FftScale.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class Sweep;

namespace spectrogram {

inline constexpr int kMaxRows = 1000;

// One sweep as a row: its time stamp (seconds since 1970) and values.
struct SweepRow {
    std::uint32_t time = 0;
    std::vector<float> values;
};
// The first `points` points of the sweep (at most its count).
SweepRow RowOf(const Sweep& sweep, unsigned points);

// The code of a value for the colour map: its whole value (floor(x + 0.5)) as a wide dBm code
// (-200 .. 55 dBm, so the deepest high-definition levels keep their colour), or for duty cycle
// as half per cent; held within the byte.
std::uint8_t ColourCode(float value, bool dutyCycle);

class WaterfallRows {
public:
    struct Row {
        std::uint32_t time = 0;
        std::vector<float> values;
        std::vector<std::uint8_t> codes;
    };

    // Adds the newest row (the oldest goes once 1000 are held).
    void Add(SweepRow row, bool dutyCycle);
    void Clear() { m_rows.clear(); }
    int Count() const { return static_cast<int>(m_rows.size()); }
    // Index 0 is the oldest.
    const Row& At(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    // The row `age` rows older than the newest (0: the newest).
    const Row& ByAge(int age) const { return At(Count() - 1 - age); }
    std::span<const std::uint8_t> CodesByAge(int age) const { return ByAge(age).codes; }
    fft::ValueRange MinMax() const;

private:
    std::deque<Row> m_rows;
};

// What the image pane shows at a height: the rows shown (newest at the bottom), the height of a
// row (1, or height / 1000 for a taller pane, which stretches all rows), and the gap above them.
struct LiveLayout {
    int rowsShown = 0;
    double rowHeight = 1.0;
    int gap = 0;
};
LiveLayout LayoutFor(int height, int count, bool hasImage);

// The export of the held rows: the title line (737, then "<758> -r" for each exported row,
// newest first) and a line per bin j < width: its centre ((j + 0.5) x step + start) in MHz, then
// each exported row's value where the row has that bin. Rows exported: min(count, paneHeight + 1).
// Empty without rows.
QString ExportRowsText(const WaterfallRows& rows, int width, int paneHeight, double startHz, double stepHz);
// The range lines above it: "<759>,<top label>", "<760>,<bottom label>" and an empty line.
QString ExportRangeText(const QString& topLabel, const QString& bottomLabel);

}  // namespace spectrogram

/*
 * Turns sweeps into rows for the spectrogram, works out how many of them fit the pane and writes
 * them as text. A sweep passes through RowOf to Add, which stores its values next to their colour
 * codes; the export and MinMax use the values, not the codes, so neither is limited by the
 * rounding or clamping of the codes.
 */
#include "spectrogram/WaterfallRows.h"

#include "chart/ChartTypes.h"
#include "support/StringTable.h"

#include <Kestor/KestorSweeps.h>

#include <algorithm>
#include <cmath>

namespace spectrogram {

namespace {

namespace exporttext {
constexpr int kFrequency = 737;
constexpr int kSweep = 758;
constexpr int kTop = 759;
constexpr int kBottom = 760;
}  // namespace exporttext

constexpr double kHzPerMHz = 1'000'000.0;
constexpr int kHalfPercentSteps = 2;

}  // namespace

SweepRow RowOf(const Sweep& sweep, unsigned points)
{
    SweepRow row;
    row.time = sweep.getTimeStamp();
    const unsigned count = std::min(points, sweep.getCount());
    row.values.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        row.values.push_back(sweep.getPoint(i));
    return row;
}

std::uint8_t ColourCode(float value, bool dutyCycle)
{
    const std::int32_t whole = fft::WholeValue(value);
    // Two codes per per cent: 50 % becomes 100 and 100 % becomes 200.
    if (dutyCycle)
        return static_cast<std::uint8_t>(std::clamp(whole * kHalfPercentSteps, 0, 255));
    constexpr int kLowest = chart::kWideCodeLowestDbm;
    // The clamp comes before the subtraction so that the difference stays within 0 to 255; with a
    // lowest level of -200, -35 dBm becomes code 165.
    return static_cast<std::uint8_t>(std::clamp(whole, kLowest, kLowest + 255) - kLowest);
}

void WaterfallRows::Add(SweepRow row, bool dutyCycle)
{
    // Dropping the oldest row shifts every index of At down by one, while ages still count from
    // the newest row.
    if (Count() == kMaxRows)
        m_rows.pop_front();
    Row held{row.time, std::move(row.values), {}};
    held.codes.reserve(held.values.size());
    for (const float value : held.values)
        held.codes.push_back(ColourCode(value, dutyCycle));
    m_rows.push_back(std::move(held));
}

fft::ValueRange WaterfallRows::MinMax() const
{
    fft::ValueRange range;
    for (const Row& row : m_rows) {
        for (const float value : row.values)
            range.Take(value);
    }
    return range;
}

LiveLayout LayoutFor(int height, int count, bool hasImage)
{
    LiveLayout layout;
    layout.rowsShown = count;
    // A pane 1500 high gets rows 1.5 high, so 200 rows cover 300 and leave a gap of 1200. A pane
    // 400 high shows only 400 of 600 rows, and the gap is held at 0.
    if (height > kMaxRows)
        layout.rowHeight = static_cast<double>(height) / kMaxRows;
    else if (count > height)
        layout.rowsShown = height;
    const int covered = hasImage ? static_cast<int>(std::floor(count * layout.rowHeight + 0.5)) : 0;
    layout.gap = std::max(height - covered, 0);
    return layout;
}

QString ExportRowsText(const WaterfallRows& rows, int width, int paneHeight, double startHz, double stepHz)
{
    if (rows.Count() == 0)
        return {};
    // A negative pane height counts as 0, so at least the newest row is exported.
    const int exported = std::min(rows.Count(), std::max(paneHeight, 0) + 1);
    const StringTable& strings = StringTable::Instance();
    const QString sweep = strings.Text(exporttext::kSweep);
    QString out = strings.Text(exporttext::kFrequency);
    for (int r = 0; r < exported; ++r)
        out += QStringLiteral(",%1 %2").arg(sweep).arg(-r);
    out += QLatin1Char('\n');
    for (int j = 0; j < width; ++j) {
        // The half step moves from the bin's edge to its centre: bin 0 with a start of 2400 MHz
        // and a step of 100 kHz reads 2400.05.
        out += QString::asprintf("%0.2f", ((j + 0.5) * stepHz + startHz) / kHzPerMHz);
        for (int age = 0; age < exported; ++age) {
            const std::vector<float>& values = rows.ByAge(age).values;
            if (static_cast<std::size_t>(j) < values.size())
                out += QString::asprintf(",%0.1f", static_cast<double>(values[static_cast<std::size_t>(j)]));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

QString ExportRangeText(const QString& topLabel, const QString& bottomLabel)
{
    const StringTable& strings = StringTable::Instance();
    return strings.Text(exporttext::kTop) + QLatin1Char(',') + topLabel + QLatin1Char('\n') + strings.Text(exporttext::kBottom) +
           QLatin1Char(',') + bottomLabel + QStringLiteral("\n\n");
}

}  // namespace spectrogram

/*
 * Turns the calls a chart core makes on its window into answers, stored state and log lines. Axis
 * limits and their texts are computed from the current settings at each call, so a settings change
 * shows up at once. Actions that forward to the core write their log line first, which puts it
 * ahead of whatever the core logs while doing the work. They need the core pointer to be set.
 */
#include "FakeChartWindow.h"

#include "chartwnd/MarkerTexts.h"
#include "format/ValueText.h"
#include "settings/BLocalSettings.h"
#include "support/ColorRef.h"

#include <QStringList>

namespace chartwnd_test {

namespace {

std::string Line(const char* what, long long a)
{
    return std::string(what) + " " + std::to_string(a);
}

// Tests compare the result as text: "Base" with 5 and 0 gives "Base 5 0", and a bool passed as a
// number prints as 1 or 0.
std::string Line(const char* what, long long a, long long b)
{
    return Line(what, a) + " " + std::to_string(b);
}

// The mapping is asked at each call, so a colour fetched before the white-plot setting changes may
// differ from one fetched after.
chart::Argb Mapped(chart::Argb argb)
{
    return BLocalSettings::GetInstance().MapPlotColor(argb);
}

// The first entries of the graph windows' trace palette, as (red, green, blue).
constexpr chart::Argb kTracePalette[] = {0xFFFFFF00, 0xFFFF0080, 0xFF00FFFF, 0xFF00FF40, 0xFF0000A0, 0xFFFF0000};

}  // namespace

TestKindSettings::TestKindSettings(int capacity, bool channelPower) : m_capacity(capacity), m_channelPower(channelPower)
{
    MakeTraces<CPlotTraceSettings>({1, 2, 3, 4});
}

const TraceDataSource* FakeChartWindow::TraceData(int trace) const
{
    // The range check comes before the cast, since a negative trace would turn into a huge index;
    // an empty slot also answers null.
    return trace >= 0 && trace < CGraphSettings::kMaxTraces ? data[static_cast<std::size_t>(trace)].get() : nullptr;
}

double FakeChartWindow::GetXMin() const
{
    return static_cast<double>(settings->GetCenterFreq() - settings->GetFreqSpan() / 2);
}

double FakeChartWindow::GetXMax() const
{
    return static_cast<double>(settings->GetCenterFreq() + settings->GetFreqSpan() / 2);
}

double FakeChartWindow::GetYMin() const
{
    // Ten scale steps below the reference level: a reference of -20 with 9 per step gives -20 - 90
    // = -110.
    return static_cast<double>(settings->GetRefLevel() - 10 * settings->GetVScale());
}

double FakeChartWindow::GetYMax() const
{
    return static_cast<double>(settings->GetRefLevel());
}

QString FakeChartWindow::GetYMinText() const
{
    return FormatValueKind4(GetYMin());
}

QString FakeChartWindow::GetYMidText() const
{
    return FormatValueKind4((GetYMin() + GetYMax()) / 2.0);
}

QString FakeChartWindow::GetYMaxText() const
{
    return FormatValueKind4(GetYMax());
}

chart::Argb FakeChartWindow::GetTraceColor(int trace) const
{
    // The remainder keeps the index inside the six colours, so trace 6 gets the colour of trace 0
    // again.
    return Mapped(kTracePalette[static_cast<std::size_t>(trace) % std::size(kTracePalette)]);
}

chart::Argb FakeChartWindow::GetPlotBackColour() const
{
    return Mapped(0xFF000000);
}

chart::Argb FakeChartWindow::GetAxisTextColour() const
{
    return Mapped(0xFFFFFFFF);
}

chart::Argb FakeChartWindow::GetMarkerColour() const
{
    return Mapped(FromColorRef(0xFFFFFF));
}

chart::Argb FakeChartWindow::GetDeltaMarkerColour() const
{
    // The value holds blue in its high byte and red in its low one: red F0, green A0, blue FF.
    return Mapped(FromColorRef(0xFFA0F0));
}

QString FakeChartWindow::FormatMarkerFrequency(std::int64_t x) const
{
    return chartwnd::MarkerFrequencyText(x);
}

QString FakeChartWindow::FormatMarkerLevel(double level) const
{
    return chartwnd::MarkerLevelText(level);
}

QString FakeChartWindow::FormatDeltaFrequency(std::int64_t x) const
{
    return chartwnd::DeltaFrequencyText(x);
}

QString FakeChartWindow::FormatDeltaLevel(double level) const
{
    return chartwnd::DeltaLevelText(level);
}

void FakeChartWindow::SetStreaming(bool on)
{
    streaming = on;
    Log(Line("SetStreaming", on));
}

void FakeChartWindow::SetPaused(bool on)
{
    paused = on;
    Log(Line("SetPaused", on));
}

int FakeChartWindow::StartStream(int trace)
{
    Log(Line("StartStream", trace));
    return 1;
}

// Indexes the slot directly, so the trace must lie in 0 to kMaxTraces - 1.
int FakeChartWindow::StopStream(int trace)
{
    Log(Line("StopStream", trace));
    // As the kinds do: a stopped trace has no data.
    data[static_cast<std::size_t>(trace)].reset();
    return 0;
}

void FakeChartWindow::SetTraceState(int trace, int state)
{
    traceStates[trace] = state;
    Log(Line("SetTraceState", trace, state));
}

// Empties the slot as StopStream does; the log line tells the two apart.
void FakeChartWindow::DropTraceData(int trace)
{
    data[static_cast<std::size_t>(trace)].reset();
    Log(Line("DropTraceData", trace));
}

void FakeChartWindow::ApplyXAxisRange()
{
    Log("ApplyXAxisRange");
    core->ApplyXAxisRange();
}

void FakeChartWindow::ApplyYAxisRange()
{
    Log("ApplyYAxisRange");
    core->ApplyYAxisRange();
}

void FakeChartWindow::ApplyYAxisLabels()
{
    Log("ApplyYAxisLabels");
    core->ApplyYAxisLabels();
}

int FakeChartWindow::AutoScale()
{
    Log("AutoScale");
    return core->AutoScale();
}

void FakeChartWindow::ClearSeries(int series)
{
    Log(Line("ClearSeries", series));
    core->ClearSeries(series);
}

void FakeChartWindow::RunRefresh()
{
    Log("RunRefresh");
    core->RefreshFromData();
}

void FakeChartWindow::OnMarkerTool(int on)
{
    Log(Line("OnMarkerTool", on));
}

int FakeChartWindow::ApplyBaseSettingChange(unsigned id, unsigned value)
{
    Log(Line("Base", id, value));
    return 0;
}

void FakeChartWindow::SetMarkerMode(int mode)
{
    Log(Line("SetMarkerMode", mode));
    // Only mode 0 touches the markers; for other modes the log line is the whole effect.
    if (mode == 0)
        core->Markers().Hide(chartwnd::ChartMarkers::kBoth);
}

void FakeChartWindow::RefreshPanelItem(int item)
{
    Log(Line("RefreshPanelItem", item));
}

void FakeChartWindow::ShowReadouts(const QString& mainFrequency, const QString& mainLevel,
                                   const QString& deltaFrequency, const QString& deltaLevel)
{
    // Keeps the latest four texts and writes no log line, so log comparisons stay free of
    // readouts.
    readouts = {mainFrequency, mainLevel, deltaFrequency, deltaLevel};
}

std::vector<std::string> FakeChartWindow::TakeLog()
{
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
}

}  // namespace chartwnd_test

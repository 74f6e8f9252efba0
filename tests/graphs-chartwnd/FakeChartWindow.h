/*
 * Lets a ChartWindowCore run and be observed without a real window or timer. The caller fills the
 * fake window's settings, data slots and optional channel set, builds the core over the window and
 * the timer, and stores the core's address in the window. From then on the core asks the port for
 * its inputs and calls its actions, which change the public fields, add log lines or lead back
 * into the core. Settings must exist before an axis getter is called, as those read through the
 * pointer.
 */
#pragma once
// Stand-ins for a chart-drawn window's surroundings: trace data from a vector, a timer that
// records, the settings of a test kind (its trace capacity and channel power chosen) and a
// window port that answers as the graph window base does and records every action. Used by
// the tests and the benchmark.

#include "chartwnd/ChartWindowCore.h"
#include "chartwnd/ChartWindowPort.h"
#include "settings/CChannelSetSettings.h"
#include "settings/CGraphSettings.h"
#include "window/TraceDataSource.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace chartwnd_test {

class VectorTraceData : public TraceDataSource {
public:
    explicit VectorTraceData(std::vector<double> values) : values(std::move(values)) {}
    std::size_t pointCount() const override { return values.size(); }
    // An index past the end throws std::out_of_range, so a read beyond the data fails the test
    // instead of returning a stray value.
    double valueAt(std::size_t i) const override { return values.at(i); }

    std::vector<double> values;
};

// Time never passes here: nothing is called when an interval ends, so a test must itself run what
// a tick would cause.
class FakeTimer : public chartwnd::ChartTimer {
public:
    void Start(unsigned milliseconds, bool singleShot) override
    {
        active = true;
        interval = milliseconds;
        periodic = !singleShot;
        ++starts;
    }
    // Leaves interval, periodic and starts alone, so the last request can still be read after a
    // stop.
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    bool active = false;
    bool periodic = false;
    unsigned interval = 0;
    int starts = 0;
};

// The two answers are fixed at construction, so tests can run the core against kinds that differ
// only in these.
class TestKindSettings : public CGraphSettings {
public:
    TestKindSettings(int capacity, bool channelPower);
    int GetTraceCapacity() const override { return m_capacity; }
    bool HasChannelPower() const override { return m_channelPower; }

private:
    int m_capacity;
    bool m_channelPower;
};

// Answers as the graph window base does (its default texts, axes and colours) and records each
// action as a line ("StartStream 0", "SetPaused 1", ...). Operations a kind may override go to
// the core, as the window's do.
class FakeChartWindow : public chartwnd::ChartWindowPort {
public:
    CGraphSettings* Settings() const override { return settings.get(); }
    const TraceDataSource* TraceData(int trace) const override;
    const CChannelSetSettings* ChannelSet() const override { return channelSet.get(); }
    bool IsPowerVsFrequency() const override { return powerVsFrequency; }
    bool HasFrequencyLayout() const override { return frequencyLayout; }
    double GetXMin() const override;
    double GetXMax() const override;
    double GetYMin() const override;
    double GetYMax() const override;
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    // Fixed limits: they do not follow the reference level or scale as the axis limits do.
    double GetMinAmplitude() const override { return -130.0; }
    double GetMaxAmplitude() const override { return 6.0; }
    chart::Argb GetTraceColor(int trace) const override;
    chart::Argb GetPlotBackColour() const override;
    chart::Argb GetAxisTextColour() const override;
    chart::Argb GetMarkerColour() const override;
    chart::Argb GetDeltaMarkerColour() const override;
    QString FormatMarkerFrequency(std::int64_t x) const override;
    QString FormatMarkerLevel(double level) const override;
    QString FormatDeltaFrequency(std::int64_t x) const override;
    QString FormatDeltaLevel(double level) const override;
    QString GetExportXHeading() const override { return QStringLiteral("Frequency (MHz)"); }
    // Goes behind each trace's name in the export, giving a heading such as "Trace 1 (dBm)".
    QString GetExportYHeading() const override { return QStringLiteral("(dBm)"); }

    bool IsStreaming() const override { return streaming; }
    void SetStreaming(bool on) override;
    bool IsPaused() const override { return paused; }
    void SetPaused(bool on) override;
    bool HasNoRefreshTimer() const override { return noRefreshTimer; }
    bool IsPanelFilling() const override { return panelFilling; }

    int StartStream(int trace) override;
    int StopStream(int trace) override;
    void OpenBuffers() override { Log("OpenBuffers"); }
    void CloseBuffers() override { Log("CloseBuffers"); }
    void SetTraceState(int trace, int state) override;
    void DropTraceData(int trace) override;

    void ApplyXAxisRange() override;
    void ApplyYAxisRange() override;
    void ApplyYAxisLabels() override;
    int AutoScale() override;
    void ClearSeries(int series) override;
    void RunRefresh() override;
    void OnMarkerTool(int on) override;
    int ApplyBaseSettingChange(unsigned id, unsigned value) override;

    void UpdatePauseButton() override { Log("UpdatePauseButton"); }
    void SetMarkerMode(int mode) override;
    void UpdateAxisLabels() override { Log("UpdateAxisLabels"); }
    void UpdateStatusTexts() override { Log("UpdateStatusTexts"); }
    void RefreshPanelItem(int item) override;
    void ShowReadouts(const QString& mainFrequency, const QString& mainLevel, const QString& deltaFrequency,
                      const QString& deltaLevel) override;
    void RepaintChart() override { Log("RepaintChart"); }

    void Log(const std::string& line) { log.push_back(line); }
    // The lines logged since the last call.
    std::vector<std::string> TakeLog();

    std::unique_ptr<CGraphSettings> settings;
    // A null slot means the trace has no data. The objects are owned here, so resetting a slot
    // invalidates pointers TraceData gave out.
    std::array<std::unique_ptr<TraceDataSource>, CGraphSettings::kMaxTraces> data;
    std::unique_ptr<CChannelSetSettings> channelSet;
    // Not owned: the caller keeps the core alive for as long as forwarding actions are used.
    chartwnd::ChartWindowCore* core = nullptr;
    bool powerVsFrequency = false;
    bool frequencyLayout = true;
    // Tests may set this directly to begin in a streaming state without a SetStreaming line in the
    // log.
    bool streaming = false;
    bool paused = false;
    bool noRefreshTimer = false;
    bool panelFilling = false;
    int traceStates[CGraphSettings::kMaxTraces] = {};
    // In order: main frequency, main level, delta frequency, delta level.
    std::array<QString, 4> readouts;
    std::vector<std::string> log;
};

}  // namespace chartwnd_test

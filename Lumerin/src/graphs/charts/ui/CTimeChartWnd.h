#pragma once
// The common part of the time charts (duty cycle vs time, devices vs time): up to four line
// traces over a clock-time X axis that ends at the session's time of the last data refresh and
// spans the settings' range. Each trace that is on reads its own session buffer through a sink
// of the base (id = trace); every data notice adds the records newer than the last one added
// to the trace's point list and arms a redraw 20 ms later, which moves the axis to the
// session's time and copies the lists into the chart. The window labels its axis with clock
// times, names the nearer sample under the mouse and exports the lists as text.
//
// A kind opens, reads and closes its buffers through the hooks below and gives its texts;
// its destructor calls DestroyWindow first, since the buffers are the kind's.

#include "charts/TimeSeries.h"
#include "chartwnd/ui/CChartWndCfx.h"

#include <array>
#include <cstdint>

class CTimeChartSettings;
class Kestor;

class CTimeChartWnd : public CChartWndCfx {
    Q_OBJECT

public:
    // The redraw after new data.
    static constexpr unsigned kDataRefreshMs = 20;
    static constexpr int kRightMargin = 30;
    // The label pairs of the range (both kinds) and of the channel (devices vs time).
    static constexpr int kChannelCaption = 1197;
    static constexpr int kChannelValue = 1198;

    CTimeChartSettings& TimeSettings() const;
    const timecharts::PointList& Points(int trace) const { return m_lists[static_cast<std::size_t>(trace)]; }
    // The session time at the last redraw that followed new data; the axis ends there.
    std::int32_t LastRefreshTime() const { return m_lastRefresh; }
    bool IsRefreshArmed() const { return m_refreshArmed; }

    // --- CGraphWnd.
    void ShowHelp() override;
    QString GetTitle() const override;
    bool HasData() const override;
    double GetXMin() const override;
    double GetXMax() const override;
    QString GetTraceName(int n) const override;
    QString GetExportXHeading() const override;
    void CreateAxisLabels() override;
    void LayoutAxisLabels(QBoxLayout& column) override;
    void ExportAxisText(ExportFile& file) override;
    void UpdateAxisLabels() override;
    void UpdateStatusTexts() override;
    void ExportDataText(ExportFile& file) override;
    std::int64_t GetTimeAt(const QPoint& screen) const override;
    int StartStream(int n) override;
    int StopStream(int n) override;
    int OnStreamData(int n) override;

    // --- CGraphWndCfx.
    void InitChart() override;
    void RefreshFromData() override;

    // The hover tip's text for the time under the mouse (0: none).
    QString HoverTextAt(int hoveredTime) const;
    // The X value (seconds) under the chart's pixel; 0 off the plot.
    int TimeAtPixel(int x, int y) const;

protected:
    CTimeChartWnd(std::unique_ptr<CGraphSettings> settings, int titleId);

    // --- The kind's hooks.
    // Opens trace n's buffer on the session with the sink; false when the session refused.
    virtual bool OpenTraceBuffer(int n, Kestor& session, NotificationCallback* sink) = 0;
    virtual void CloseTraceBuffer(int n) = 0;
    virtual bool HasTraceBuffer(int n) const = 0;
    // Adds the buffer's records newer than the last one added to the list.
    virtual void AddNewRecords(int n, timecharts::PointList& list, std::int64_t sessionStart) = 0;
    // The name of trace n in the legend, before its statistic.
    virtual QString GetTraceSubject(int n) const = 0;
    virtual timecharts::ValueStyle Style() const = 0;
    // The values drawn are held within the axis (duty cycles) or not (counts).
    virtual bool ClampsValues() const = 0;
    // After the series were written, with the largest shown value.
    virtual void OnRefreshed(double) {}
    // The first label pair: the scale (duty cycle) or the channel (devices).
    virtual std::pair<int, int> FirstLabelPair() const = 0;
    virtual QString FirstPairCaption() const = 0;
    virtual QString FirstPairValue() const = 0;

    QString GetHoverText(int code, int series, int point) const override;
    void OnChartMouseMove(int x, int y) override;

private:
    timecharts::TraceLists Lists() const;
    timecharts::SeriesShown Shown() const;
    void ArmDataRefresh();
    // The status text that asks for a trace while every trace is off.
    void ShowTraceHint();

    std::array<timecharts::PointList, timecharts::kTraces> m_lists;
    bool m_refreshArmed = false;
    int m_hoveredTime = 0;
    std::int32_t m_lastRefresh = 0;
    int m_titleId;
};

#pragma once
// The real-time FFT plot: the sensor's hardware FFT of one monitored band over frequency, in up
// to three traces, each fed by a buffer of its own: the newest sweep of either power flavour
// (high definition when the console uses it), or the maximum held since the trace started. The
// hover tip names the channel under the cursor with the data time and the devices heard on it.
//
// The streams' logic is fft::FftStreams; each trace's sweep (with the raw copies of a
// five-sweep maximum) lives in the window's trace slot as an fft::FftTrace, so dropping a
// trace's data frees them together. The FFT duty-cycle plot derives from it and keeps its
// stream handling. The view makes the window through MakeWindow (row 32783 of the graph-type
// table, which RegisterPlotWindowKinds fills).

#include "plots/FftStream.h"
#include "plots/FftTexts.h"
#include "plots/ui/CPlotWndCfx.h"

#include <memory>

class CPlotWndRTFFT : public CPlotWndCfx {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 12;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CPlotWndRTFFT(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CPlotWndRTFFT() override;

    // The graph-type table's factory: a created window inside the view, or null.
    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    // --- CGraphWnd.
    void ShowHelp() override;
    QString GetTitle() const override;
    GraphControlPanel* CreateControlPanel() override;
    QString GetTraceName(int n) const override;
    int StartStream(int n) override;
    int StopStream(int n) override;
    int OnStreamData(int n) override;

    // --- CGraphWndCfx: the chart's set-up, then the hover tip.
    void InitChart() override;

    // The trace's drawn sweep; null for none.
    const fft::FftTrace* LastTrace(int n) const;
    // The hover text at a point of the chart (empty off a channel).
    QString HoverTextAt(int x, int y) const;

protected:
    // For kinds deriving from this one: their settings, taken as they are.
    struct KindSettings {};
    CPlotWndRTFFT(std::unique_ptr<CGraphSettings> settings, KindSettings);

    // The hover's text over the plot (codes 1, 3 and 4) at the cursor.
    QString GetHoverText(int code, int series, int point) const override;
    // The base's handling, then the hover tip while the settings show it.
    void OnChartMouseMove(int x, int y) override;
    int OnMarkerTool(int on) override;
    // The order the devices view lists a channel's devices in.
    virtual int DevicesSortKind() const { return fft::kByPower; }
    // The FFT type the trace opens.
    virtual int FftTypeOf(std::int16_t traceType) const;

private:
    fft::FftStreams m_streams;
};

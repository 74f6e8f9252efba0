#pragma once
// The FFT duty-cycle plot: per FFT bin of one monitored band, the share of time the sensor saw
// energy there, in up to three traces (the newest sweep, the maximum held since the trace
// started, the maximum of the last five sweeps). It keeps the real-time FFT's streams and
// changes the trace kinds, the percent axis with its texts and its fit to the data. The view
// makes the window through MakeWindow (row 32784 of the graph-type table).

#include "plots/ui/CPlotWndRTFFT.h"

class CPlotWndFFTDC : public CPlotWndRTFFT {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 14;

    // Settings of another kind (or none) give the kind's defaults.
    explicit CPlotWndFFTDC(std::unique_ptr<CGraphSettings> settings = nullptr);
    ~CPlotWndFFTDC() override;

    static QWidget* MakeWindow(QWidget* view, std::unique_ptr<CGraphSettings> settings);

    void ShowHelp() override;
    QString GetTitle() const override;
    GraphControlPanel* CreateControlPanel() override;
    QString GetTraceName(int n) const override;
    double GetYMin() const override;
    double GetYMax() const override;
    QString GetExportYHeading() const override;
    QString GetYMinText() const override;
    QString GetYMidText() const override;
    QString GetYMaxText() const override;
    QString GetScaleText() const override;
    // The percent axis to whole tens around the traces' data (0..100 without data); 1 when it
    // changed.
    int AutoScale() override;

protected:
    QString FormatMarkerLevel(double level) const override;
    QString FormatDeltaLevel(double level) const override;
    int DevicesSortKind() const override { return fft::kByDutyCycle; }
};

#pragma once
// The FFT duty cycle's panel: the frequency category with its span, its percent range (208 with
// the fit button, top 212 and bottom 211), the traces with their type rows and reset buttons
// (max hold only), the marker with its tools, the channel identifier and the hover tip.

#include "plots/ui/CPlotControlFft.h"

class CPlotControlFFTDC : public CPlotControlFft {
    Q_OBJECT

public:
    CPlotControlFFTDC(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent = nullptr);
    ~CPlotControlFFTDC() override;

    void Build() override;
    bool RefreshAllItems(bool notifyWindow) override;
};

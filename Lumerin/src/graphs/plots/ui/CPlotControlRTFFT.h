#pragma once
// The real-time FFT's panel: the frequency category with its span, the amplitude in dBm, the
// traces with their type rows and reset buttons (max hold only), the marker with its tools,
// the channel identifier and the hover tip.

#include "plots/ui/CPlotControlFft.h"

class CPlotControlRTFFT : public CPlotControlFft {
    Q_OBJECT

public:
    CPlotControlRTFFT(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent = nullptr);
    ~CPlotControlRTFFT() override;

    void Build() override;
    bool RefreshAllItems(bool notifyWindow) override;
};

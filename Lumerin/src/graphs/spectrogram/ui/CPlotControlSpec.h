#pragma once
// The spectrogram's panel: the frequency category with its span, its colour range (208 with the
// fit button, top 212 and bottom 211, in dBm or per cent by the trace type), the trace with its
// type row (no reset button) and the hover tip.

#include "plots/ui/CPlotControlFft.h"

class CPlotControlSpec : public CPlotControlFft {
    Q_OBJECT

public:
    CPlotControlSpec(GraphPanelTarget& window, CGraphSettings& settings, QWidget* parent = nullptr);
    ~CPlotControlSpec() override;

    void Build() override;
    bool RefreshAllItems(bool notifyWindow) override;
};

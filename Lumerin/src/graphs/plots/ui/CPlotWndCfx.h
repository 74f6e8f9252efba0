#pragma once
// The base of the plot windows drawn by the chart component (power vs frequency and the other
// spectrum plots). A plot follows the white-plot option in every colour, its trace colours
// too, and re-colours itself in one pass when the option changes: background, axes, series,
// marker pens and objects, and the marker read-out labels.

#include "chartwnd/ui/CGraphWndCfx.h"
#include "plots/PlotColours.h"

#include <memory>

class CPlotWndCfx : public CGraphWndCfx {
    Q_OBJECT

public:
    explicit CPlotWndCfx(QWidget* parent = nullptr);
    ~CPlotWndCfx() override;

    void ApplyColorScheme() override;
    QColor GetTraceColor(int n) const override;

protected:
    // The colours the window shows now, for the white-plot option as it is.
    plotcolours::PlotColourScheme ColourScheme() const;
};

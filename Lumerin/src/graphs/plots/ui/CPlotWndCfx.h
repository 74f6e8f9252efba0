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

    // The graph-type table's factory of a kind: the kind's window created inside the view, or
    // null.
    template <class Kind>
    static QWidget* MakeCreated(QWidget* view, std::unique_ptr<CGraphSettings> settings)
    {
        auto* window = new Kind(std::move(settings));
        if (!window->Create(view)) {
            delete window;
            return nullptr;
        }
        return window;
    }
    // The settings when they are of the kind's class, else the kind's defaults.
    template <class KindSettings>
    static std::unique_ptr<CGraphSettings> SettingsOrDefaults(std::unique_ptr<CGraphSettings> settings)
    {
        if (dynamic_cast<KindSettings*>(settings.get()) != nullptr)
            return settings;
        return std::make_unique<KindSettings>();
    }
};

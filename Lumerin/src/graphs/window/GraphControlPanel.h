#pragma once
// What a graph window asks of its control panel: the page the control bar shows while the
// window is selected, its first building, and the refill of one of its items from the window's
// settings after the window changed them itself. The window makes its panel
// (CGraphWnd::CreateControlPanel) and deletes it.

class QWidget;

class GraphControlPanel {
public:
    // Items the window refills: the frequency mode after the range was fitted, the band or
    // channel when a session starts, and trace n's on/off item (kTraceOnOffItem + n).
    static constexpr unsigned kFrequencyItem = 202;
    static constexpr unsigned kBandOrChannelItem = 203;
    static constexpr unsigned kTraceOnOffItem = 220;

    virtual ~GraphControlPanel() = default;

    virtual QWidget* Page() = 0;
    // Builds the page's rows and fills them for the first time, reporting to the window as a
    // panel does once it exists. The window calls it once, after the page joined the control bar.
    virtual void Create() = 0;
    // Fills the items of the id from the settings; false when the panel has none of that id.
    virtual bool FillGrid(unsigned itemId, bool repaint) = 0;
};

#pragma once
// The air-traffic picture laid out, without drawing: the plot area, the BSS bars and interferer
// rows with their labels, colours and tooltips, the channel strip, and what lies under a point.
// The display copies the buffers' records in, lays them out once per render and draws the
// result; the records and boxes stay until the next layout, so tooltips and double clicks
// refer to what is on the screen.

#include "airtraffic/AirTrafficTypes.h"
#include "texts/DeviceTextSources.h"

#include <Kestor/KestorDevices.h>
#include <Kestor/KestorTypes.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class BBCBand;
class BBCRFRange;

namespace airtraffic {

// The plot rectangle's edges; Width() may be 0 or below in a narrow window.
struct PlotArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Of a picture of that size whose text is textHeight high.
    static PlotArea Of(QSize size, int textHeight);
    int Width() const { return right - left; }
};

// The channel strip's top lies this far above the plot's bottom.
inline constexpr int kStripGap = 21;

struct PixelSpan {
    int x1 = 0;
    int x2 = 0;
};

// The range's ends across the plot, each at least plot.left; 0 and 0 without a band or when
// the plot is narrower than a pixel per hertz allows.
PixelSpan FrequencyToX(const BBCRFRange& range, const BBCBand* band, const PlotArea& plot);

struct BssBar {
    QRect area;  // the whole bar (its tooltip)
    QRect box;   // the bar shrunk by 2 pixels: label and double click
    int record = 0;
    QString label;
};

struct InterfererRow {
    QRect area;
    QRect box;
    int record = 0;
    std::uint32_t color = 0;
    QString label;  // "category: name", the tooltip's first line
    QString shown;  // what of it fits the box: the label, the name, its short form or its number
    // Where the shown text stands: the box, or beside it where even the number is wider than the
    // box (a reader a few pixels wide); the row is the device's own, so the text meets no other.
    QRect textArea;

    // What drawing the row covers: its area and its text.
    QRect Covered() const { return area.united(textArea); }
    // What it covers beside its area, the height of the area: empty when the text is inside.
    QRect Beside() const
    {
        if (textArea.left() > area.right())
            return QRect(QPoint(area.right() + 1, area.top()), QPoint(textArea.right(), area.bottom()));
        if (textArea.right() < area.left())
            return QRect(QPoint(textArea.left(), area.top()), QPoint(area.left() - 1, area.bottom()));
        return {};
    }
};

struct ChannelBox {
    PixelSpan span;
    PixelSpan textSpan;  // where the shown text is centred: the box, or it and its unnumbered neighbours
    QString name;        // the whole name, the tooltip's
    // What fits: the whole name, else the short name ("12"); where the short names fit no box,
    // every few boxes' short name over them and their neighbours; else nothing.
    QString shown;
};

struct SceneInputs {
    const BBCBand* band = nullptr;
    DeviceTextSources sources;
    kestor::time32 sessionTime = 0;
    QSize size;
    int textHeight = 0;
    // The width of a text in the picture's font; without it every text counts as fitting.
    std::function<int(const QString&)> textWidth;
    int colorMode = kColorDutyCycle;
    int order = kOrderDutyCycle;
    // Both buffers are open.
    bool connected = false;
};

// A device under a point: kind 0 a BSS, 1 an interferer; the record's index in its copies.
struct DeviceHit {
    int kind = 0;
    int record = 0;
};

class AirTrafficScene {
public:
    static constexpr int kBssKind = 0;
    static constexpr int kInterfererKind = 1;

    // The records of the buffers, copied in by the display before Layout.
    std::vector<Bss> bssRecords;
    std::vector<Interferer> interfererRecords;

    // Forgets the records and boxes (buffers changed).
    void Clear();
    // Lays the picture out from the records and the inputs.
    void Layout(const CAirTrafficDisplayColorScheme& scheme, const SceneInputs& inputs);

    const PlotArea& Plot() const { return m_plot; }
    int RowHeight() const { return m_rowHeight; }
    // A band is set and the plot is at least a pixel wide: the axis, order bar and devices
    // are drawn; else the frames and texts only.
    bool HasAxis() const { return m_hasAxis; }
    const std::vector<BssBar>& BssBars() const { return m_bssBars; }
    const std::vector<InterfererRow>& InterfererRows() const { return m_rows; }
    int InterferersInBand() const { return m_interferersInBand; }
    PixelSpan BandSpan() const { return m_bandSpan; }
    const std::vector<ChannelBox>& ChannelBoxes() const { return m_channels; }

    // Double click: the first interferer box holding the point, else the smallest BSS box.
    std::optional<DeviceHit> DeviceAt(QPoint point) const;
    // The tooltip of the device whose whole bar or row holds the point (interferers first, then
    // the smallest bar), made from its record when asked (few are); else the whole name of the
    // channel box of the strip under the point; empty when none.
    QString ToolTipAt(QPoint point) const;


private:
    void LayoutBssBars(const SceneInputs& inputs);
    void LayoutInterfererRows(const CAirTrafficDisplayColorScheme& scheme, const SceneInputs& inputs);
    // Shows text beside the row's box: right of it where the plot has room, else left of it.
    void PlaceBesideTheBox(InterfererRow& row, const QString& text, int width) const;
    void LayoutChannelStrip(const SceneInputs& inputs);
    // The width a text has inside a box of the strip.
    static int InsideFrame(PixelSpan span);
    // Where some boxes cannot show even their short names: the short name of every few boxes.
    void LabelEveryFewChannels(const std::vector<QString>& shortNames,
                               const std::function<int(const QString&)>& textWidth);
    // wholeArea: the bars' and rows' whole areas, else their shrunk boxes.
    std::optional<DeviceHit> Hit(QPoint point, bool wholeArea) const;

    PlotArea m_plot;
    kestor::time32 m_sessionTime = 0;
    int m_rowHeight = 0;
    int m_rowPitch = 0;
    bool m_hasAxis = false;
    std::vector<BssBar> m_bssBars;
    std::vector<InterfererRow> m_rows;
    int m_interferersInBand = 0;
    PixelSpan m_bandSpan;
    std::vector<ChannelBox> m_channels;
    int m_stripHeight = 0;
};

}  // namespace airtraffic

#pragma once
// The spectrogram's image pane: the held rows (its data cache, up to 1000, oldest first) beside
// the pixels (a WaterfallImage ring coloured through a ColourMap), the newest row at the bottom.
// A pane up to 1000 pixels high shows the newest rows one pixel each; a taller pane stretches all
// of them. Above the rows it says how old the oldest is. The hover tip names the channel under
// the cursor, the time of the row there and the devices heard on it then.

#include "spectrogram/WaterfallRows.h"

#include "chart/ui/ColourMap.h"
#include "chart/ui/WaterfallImage.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class BBCChannel;

class CPlotWndSpecData : public QWidget {
    Q_OBJECT

public:
    // Colours of values outside the range.
    static constexpr QRgb kBelowRange = 0xFFC800FF;
    static constexpr QRgb kAboveRange = 0xFFFFFFFF;
    // Background and text of both panes.
    static constexpr QRgb kPlotBlack = 0x000000;
    static constexpr QRgb kPlotWhite = 0xFFFFFF;
    // Height of the age label's box, and its width.
    static constexpr int kLabelHeight = 28;
    static constexpr int kLabelWidth = 50;

    // A plot colour (0xRRGGBB) as shown: inverted while the white-plot option is on.
    static QColor PlotColour(QRgb rgb);

    explicit CPlotWndSpecData(QWidget* parent = nullptr);
    ~CPlotWndSpecData() override;

    // The newest row. The first row with points after a clear makes the image, as wide as it
    // is; a row without points before that is dropped, after it it is black.
    void AddSweep(spectrogram::SweepRow row);
    // Recolours the held rows when the range changed.
    void SetRange(std::int64_t bottom, std::int64_t top);
    // Drops the rows and the image.
    void Clear(bool repaint);
    // The flag, the frequencies, a clear and the range.
    void Setup(bool dutyCycle, std::int64_t bottom, std::int64_t top, std::int64_t startHz, std::int64_t stopHz);
    fft::ValueRange GetMinMax() const { return m_rows.MinMax(); }

    int Count() const { return m_rows.Count(); }
    bool HasImage() const { return m_image != nullptr; }
    int ImageWidth() const { return m_image ? m_image->width() : 0; }
    const spectrogram::WaterfallRows& Rows() const { return m_rows; }
    const chart::ColourMap& Colours() const { return m_colours; }
    bool IsDutyCycle() const { return m_dutyCycle; }

    // The held row painted at pane row y; -1 for none.
    int RowAt(int y) const;
    // The time stamp of the row at y; 0 for none.
    std::int64_t TimeAt(int y) const;
    // The channel under pane column x; null for none.
    const BBCChannel* ChannelAt(int x) const;
    // The hover text at the point: empty off a row with a time or off a channel.
    QString HoverTextAt(int x, int y) const;
    void SetHoverOn(bool on);
    bool IsHoverOn() const { return m_hoverOn; }
    void HideHoverTip();

    // The rows as text: a line per bin with its centre in MHz and each exported row's value.
    QString ExportText(double startHz, double stepHz) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateHover(const QPoint& point);

    spectrogram::WaterfallRows m_rows;
    std::unique_ptr<chart::WaterfallImage> m_image;
    chart::ColourMap m_colours;
    bool m_dutyCycle = false;
    std::int64_t m_bottom = -1;
    std::int64_t m_top = -1;
    std::int64_t m_startHz = 0;
    std::int64_t m_stopHz = 0;
    bool m_hoverOn = true;
    QString m_hoverText;
};

#pragma once
// The air-traffic picture: one band across the width, the BSSes as translucent bars over their
// channels, the interferers as coloured rows stacked in the chosen order, the band's channels as
// a strip along the bottom and the order bar on the left. It renders into a back buffer only
// when its content is stale (new data, another band, colouring or order, new buffers, a new
// size), re-reading both buffers then; paints in between copy the back buffer. Tooltips and double
// clicks refer to the boxes of the last render.
//
// Everything but the interferer rows (frames, axis, order bar, BSS bars, strip), the base, is
// drawn again only when what it shows changes: the base under the rows is kept aside, and a
// render puts it back where the last rows were and draws the new rows over it; a row drawn alike
// at the same place last time is copied as it was drawn. Another order changes only the order
// bar's label: the bar alone is drawn again.

#include "airtraffic/AirTrafficScene.h"
#include "airtraffic/AirTrafficTypes.h"
#include "airtraffic/ui/BssBarPainter.h"
#include "airtraffic/ui/KeptAreas.h"
#include "airtraffic/ui/LabelLayouts.h"
#include "bbc/BBCChannelizationID.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class BBCBand;
class BssBuffer;
class InterfererBuffer;
class QPainter;

class CAirTrafficDisplayWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 1236;

    explicit CAirTrafficDisplayWnd(QWidget* parent = nullptr);
    ~CAirTrafficDisplayWnd() override;

    // The view's buffers, or none; forgets the records of the last render.
    void SetBuffers(InterfererBuffer* interferers, BssBuffer* networks);
    // True when the band/channel manager knows the band.
    bool SetBand(const BBCChannelizationID& bandId);
    void SetColorMode(int mode);
    void SetOrder(int order);
    // A device notice: the next paint renders from the buffers.
    void OnDataChanged();

    // Counts of the last render for the view.
    int InterferersInBand() const { return m_scene.InterferersInBand(); }
    int InterfererRowCount() const { return static_cast<int>(m_scene.InterfererRows().size()); }
    int BssBarCount() const { return static_cast<int>(m_scene.BssBars().size()); }

    const BBCChannelizationID& BandId() const { return m_bandId; }
    int ColorMode() const { return m_colorMode; }
    int Order() const { return m_order; }
    const QString& OrderLabel() const { return m_orderLabel; }
    const airtraffic::AirTrafficScene& Scene() const { return m_scene; }
    // Renders so far: one per stale paint.
    int RenderCount() const { return m_renderCount; }
    bool IsRendered() const { return m_rendered; }

signals:
    // A render finished: the counts changed.
    void Rendered();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The back buffer of the size, a picture of 32-bit pixels (RGB32); null when it cannot be made.
    virtual QImage MakeBackBuffer(QSize size) const;
    // Reads both buffers and draws the picture into the back buffer, which must exist.
    void Render();

private:
    void InvalidateContent();
    void CreateBackBuffer();
    void CopyRecords();
    // What the parts of the base around the plot (frames, axis texts, order bar and strip) are
    // drawn from besides the scheme and the order label.
    struct SurroundInputs {
        QSize size;
        QFont font;
        int textHeight = 0;
        bool connected = false;
        bool hasBand = false;
        std::int64_t bandStart = 0;
        std::int64_t bandEnd = 0;
        int bandSpanLeft = 0;
        int bandSpanRight = 0;
        std::vector<QRect> channelSpans;
        std::vector<QString> channelNames;
        bool operator==(const SurroundInputs& other) const = default;
    };
    // What the base is drawn from besides the scheme and the order label: it is drawn again when
    // any of it changes.
    struct BaseInputs {
        SurroundInputs surround;
        std::vector<QRect> barAreas;
        std::vector<QRect> barBoxes;
        std::vector<QString> barLabels;
        bool operator==(const BaseInputs& other) const = default;
    };
    BaseInputs BaseInputsOf(const BBCBand* band, bool connected) const;
    // The picture without the interferer rows, of m_baseInputs and m_baseOrderLabel; the parts
    // around the plot are left as they are when in place, and what is under the rows (inside the
    // plot) is left out when the bars are inside it too.
    void DrawBase(QImage& picture, const BBCBand* band, bool connected, bool surroundInPlace, const QRegion& underRows);
    // Everything of the base over its background: frames, axis, order bar, strip and the bars
    // within the region (without bars, the message that says why).
    void DrawSurroundAndBars(QPainter& painter, QImage& picture, const BBCBand* band, bool withBars,
                             const QRegion& barsWithin);
    // The parts around the plot, where the bars never draw, and the plot inside them.
    std::vector<QRect> SurroundAreas() const;
    QRect PlotInside() const;
    void DrawAxis(QPainter& painter, const BBCBand* band) const;
    void DrawOrderBar(QPainter& painter) const;
    // Where the order bar draws; empty when it draws nothing or more than its own pixels of the
    // base (a window too small for it).
    QRect OrderBarArea() const;
    // The base drawn again within a region of the back buffer inside the plot, of the bars in
    // place (inside the plot).
    void RedrawBaseWithin(const QRegion& region);
    // The order bar drawn again over its area of the back buffer; false when the base must be
    // drawn whole.
    bool RedrawOrderBar();
    // The interferer rows over the base.
    void DrawRows(QPainter& painter);
    // A row of the last render at the row's place showed the same in the same font.
    bool IsDrawnAlike(const airtraffic::InterfererRow& row) const;
    void DrawChannelStrip(QPainter& painter) const;
    void DrawCentred(QPainter& painter, const QString& text) const;
    void OpenSummary(const airtraffic::DeviceHit& hit);

    const CAirTrafficDisplayColorScheme m_scheme;
    BBCChannelizationID m_bandId;
    InterfererBuffer* m_interfererBuffer = nullptr;
    BssBuffer* m_bssBuffer = nullptr;
    int m_colorMode = kColorDutyCycle;
    int m_order = kOrderDutyCycle;
    QString m_orderLabel;
    airtraffic::AirTrafficScene m_scene;
    QImage m_backBuffer;
    BaseInputs m_baseInputs;
    QString m_baseOrderLabel;
    // The back buffer holds the base of m_baseInputs but at m_rowAreas, where the last rows are;
    // m_underRows holds the base there.
    bool m_backBufferHoldsBase = false;
    std::vector<QRect> m_rowAreas;
    QImage m_underRows;
    // A column of the back buffer's height where the rows' gradients are painted.
    QImage m_rowColumn;
    // The rows of the last render as drawn, at their places (of the back buffer's size), and what
    // they showed, in its font.
    QImage m_rowPixels;
    struct DrawnRow {
        QRect area;  // what the row covered: its area and its text
        std::uint32_t color = 0;
        QString shown;
    };
    std::vector<DrawnRow> m_drawnRows;
    QFont m_drawnRowsFont;
    // The back buffer still holds the last rows where they were drawn: nothing was drawn over
    // them since, so a row drawn alike needs no copy.
    bool m_rowsInBackBuffer = false;
    // Where the rows cover the base and m_underRows does not hold it (drawn again when needed).
    QRegion m_underRowsNotKept;
    // The parts around the plot as last drawn, for a base drawn again with other bars only; of
    // m_surroundInputs and m_surroundOrderLabel.
    airtraffic::KeptAreas m_surround;
    // The bars of the base in the back buffer stay inside the plot, clear of the parts around it.
    bool m_barsInsidePlot = false;
    SurroundInputs m_surroundInputs;
    QString m_surroundOrderLabel;
    bool m_rendered = false;
    int m_textHeight = 0;
    int m_renderCount = 0;
    airtraffic::LabelLayouts m_labels;
    airtraffic::BssBarPainter m_bssBars;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

// One line of text painted in the label's own colours and font, cut with an ellipsis when it
// does not fit (inside a word, or after the last whole word that fits; the full text then
// becomes the tooltip), with an optional colour square or plus sign beside it.
class CLabel : public QWidget
{
    Q_OBJECT

public:
    // Codes of the alignment setters; anything else centres.
    static constexpr int kAlignLeft = 1;
    static constexpr int kAlignRight = 2;
    static constexpr int kAlignTop = 3;
    static constexpr int kAlignBottom = 4;

    static constexpr int kMarkerNone = 0;
    static constexpr int kMarkerSquare = 1;
    static constexpr int kMarkerPlus = 2;

    // Marker geometry: a 16-pixel wide cell 2 pixels inside the edge; the text keeps 20 free.
    static constexpr int kMarkerInset = 2;
    static constexpr int kMarkerWidth = 16;
    static constexpr int kMarkerTextGap = 20;
    static constexpr int kPlusLength = 8;
    static constexpr int kPlusThickness = 2;
    static constexpr int kPlusVerticalBarOffset = 5; // from the marker's right edge

    // Colours default to the palette's Base (background) and Text.
    explicit CLabel(QWidget* parent = nullptr);
    CLabel(const QColor& background, const QColor& text, QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetTextById(int stringId);
    void ClearText();
    QString Text() const { return m_text; }

    // A logical height: its magnitude is the font's pixel size; 0 keeps the application's size.
    void SetFontSize(int height, bool redraw = true);
    void SetBold(bool bold, bool redraw = true);
    QFont Font() const { return m_font; }

    void SetTextColor(const QColor& color, bool redraw = true);
    void SetBkColor(const QColor& color, bool redraw = true);
    // Also switches the colour square on.
    void SetMarkerColor(const QColor& color, bool redraw = true);
    void ShowMarker(int mode, bool redraw = true);
    int MarkerMode() const { return m_markerMode; }

    // On: a text that does not fit ends after its last whole word that does, then the ellipsis.
    void SetWordEllipsis(bool on);
    bool WordEllipsis() const { return m_wordEllipsis; }
    // The text as painted in the current size.
    QString ShownText() const;

    void SetAlignment(int code);
    void SetVerticalAlignment(int code);
    Qt::Alignment Alignment() const { return m_horizontal | m_vertical; }

    // Where the marker and the text go in the current size (empty marker rect without marker).
    QRect MarkerRect() const;
    QRect TextRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Redraw(bool redraw);
    void PaintMarker(class QPainter& painter, const QRect& marker) const;

    QColor m_background;
    QColor m_textColor;
    QColor m_markerColor;
    QFont m_font;
    QString m_text;
    Qt::Alignment m_horizontal = Qt::AlignHCenter;
    Qt::Alignment m_vertical = Qt::AlignVCenter;
    int m_markerMode = kMarkerNone;
    bool m_wordEllipsis = false;
};

// Title-bar presets: a bold right-aligned and a plain left-aligned label, both 12 pixels high.
void StyleLabelBold(CLabel& label, const QColor& text, const QColor& background);
void StyleLabelPlain(CLabel& label, const QColor& text, const QColor& background);

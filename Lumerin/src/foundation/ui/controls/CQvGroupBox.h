#pragma once

#include "ui/controls/BLogFont.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QMargins>
#include <QString>

#include <optional>

// A group frame painted in two line colours with a title that interrupts its top line.
class CQvGroupBox : public QFrame
{
    Q_OBJECT

public:
    // Title alignments (the button-style bits) and frame styles.
    static constexpr int kTitleLeft = 0x100;
    static constexpr int kTitleRight = 0x200;
    static constexpr int kTitleCentre = 0x300;
    static constexpr int kFrameSingle = 0x8000; // one line in colour 1
    static constexpr int kFrameDouble = 12;     // colour 2 as a second line outside
    static constexpr int kFrameEtched = 11;     // colour 2 as a second line inside

    static constexpr int kDefaultTitleMargin = 8;
    static constexpr int kDefaultTitlePoints = 80; // tenths of a point

    explicit CQvGroupBox(const QString& title = QString(), QWidget* parent = nullptr);

    // An invalid colour selects the default (the palette's shadow and light lines).
    void SetColors(const QColor& color1, const QColor& color2, bool redraw = true);
    std::pair<QColor, QColor> GetColors() const;
    std::pair<QColor, QColor> DefaultColors() const;

    // An invalid colour paints the title in the palette's window text.
    void SetTitleColor(const QColor& color, bool redraw = true);
    // No font: the application font at 8 points; the height counts tenths of a point.
    void SetTitleFont(const std::optional<BLogFont>& font);
    QFont TitleFont() const { return m_titleFont; }
    void SetTitle(const QString& title, bool redraw = true);
    QString Title() const { return m_title; }
    void SetShowTitle(bool show);
    void SetTitleAlignment(int alignment);
    int TitleAlignment() const { return m_titleAlignment; }
    void SetTitleOffsets(int margin, int lift);
    void SetFrameStyle(int style);
    int FrameStyle() const { return m_frameStyle; }
    void SetLineWidth(int width);
    // Shrinks the frame inside the widget, e.g. to make room for the outer line of style 12.
    void SetFrameInset(const QMargins& inset);

    // The frame rectangle (inclusive right and bottom), the top line's y and the title's span.
    QRect FrameRect() const;
    int TopLineY() const;
    std::pair<int, int> TitleSpan() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString PaddedTitle() const { return QLatin1Char(' ') + m_title + QLatin1Char(' '); }
    void Redraw(bool redraw);

    QColor m_line1;
    QColor m_line2;
    QColor m_titleColor;
    QFont m_titleFont;
    QString m_title;
    QMargins m_inset;
    bool m_showTitle = true;
    int m_lineWidth = 1;
    int m_titleAlignment = kTitleLeft;
    int m_titleMargin = kDefaultTitleMargin;
    int m_titleLift = 0;
    int m_frameStyle = kFrameEtched;
};

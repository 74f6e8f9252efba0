/*
 * Keeps the meter as one pixmap painted in two stages. RedrawFace lays down frame, scale and
 * background and then calls DrawBars; a new level or peak runs DrawBars alone, which erases the
 * bar area with the colour RedrawFace stored and paints the bars again. The model decides which
 * bars are lit, where the peak sits and where the labels go, so SetLevel, SetPeak and SetRange
 * change it before they draw. paintEvent copies the pixmap, so a change shows once it is drawn
 * there and update has been called.
 */
#include "finder/ui/CLevelMeter_LumerDirFinder.h"

#include "finder/FinderStringIds.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// 60 bars at a pitch of 5 put the last top at 9 + 59 * 5 = 304; with its 3 rows the column ends
// after 298.
constexpr QRect kBarColumn(73, 9, 28, 298);     // first bar's top to last bar's bottom
// One row taller at each end than the bars, because the peak mark reaches a row past its bar. It
// begins right of the scale, so erasing it leaves the ticks alone.
constexpr QRect kBarArea(70, 8, 34, 300);       // repainted for bars and the peak mark
constexpr int kScaleLeft = 55;
constexpr int kScaleRight = 66;
constexpr int kScaleTextRight = 53;
constexpr int kBarPitch = 5;
constexpr int kBarHeight = 3;
constexpr QColor kFrameColor(0xA8, 0xA8, 0xA8);

QColor ToColor(MeterRgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// The owner's font, smaller where a label such as "-100 dBm" would not fit left of the ticks.
QFont ScaleFont(QFont font, const std::vector<MeterScaleLabel>& labels)
{
    constexpr int kSmallestPixels = 6;
    int pixels = QFontInfo(font).pixelSize();
    const auto widest = [&labels](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        int width = 0;
        for (const MeterScaleLabel& label : labels)
            width = std::max(width, metrics.horizontalAdvance(label.text));
        return width;
    };
    // Stops at 6 pixels even if a label is still too wide; a font that fits at once is returned
    // unchanged.
    while (pixels > kSmallestPixels && widest(font) > kScaleTextRight) {
        --pixels;
        font.setPixelSize(pixels);
    }
    return font;
}

}  // namespace

CLevelMeter_LumerDirFinder::CLevelMeter_LumerDirFinder(QWidget* parent)
    : QWidget(parent), m_face(kWidth, kHeight), m_unit(StringTable::Instance().Text(findertext::kMeterUnit))
{
    setFixedSize(GetSize());
    // Qt no longer clears the background before a paint, which works because the face covers the
    // whole fixed size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    RedrawFace();
}

QColor CLevelMeter_LumerDirFinder::SetLevel(int level)
{
    const MeterRgb zone = m_model.SetLevel(level);
    DrawBars();
    update(kBarArea);
    return ToColor(zone);
}

void CLevelMeter_LumerDirFinder::SetPeak(int peak)
{
    m_model.SetPeak(peak);
    DrawBars();
    update(kBarArea);
}

void CLevelMeter_LumerDirFinder::ResetPeak()
{
    SetPeak(m_model.Minimum());
}

void CLevelMeter_LumerDirFinder::SetRange(int a, int b)
{
    m_model.SetRange(a, b);
    RedrawFace();
    update();
}

void CLevelMeter_LumerDirFinder::RedrawFace()
{
    m_faceColor = UIUtilities::GetThemeColor(0);
    m_face.fill(kFrameColor);
    QPainter painter(&m_face);
    painter.fillRect(m_face.rect().adjusted(1, 1, -1, -1), Qt::white);
    painter.fillRect(m_face.rect().adjusted(2, 2, -2, -2), m_faceColor);
    const std::vector<MeterScaleLabel> labels = m_model.ScaleLabels(m_unit);
    painter.setFont(ScaleFont(parentWidget() ? parentWidget()->font() : font(), labels));
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int y = labels[i].y;
        painter.drawLine(kScaleLeft, y, kScaleRight, y);
        painter.drawText(QRect(0, y - 7, kScaleTextRight, 14), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         labels[i].text);
        if (i + 1 < labels.size())
            painter.drawLine(kScaleRight, y, kScaleRight, labels[i + 1].y);
    }
    // DrawBars opens its own painter on this pixmap, and a paint device takes one at a time.
    painter.end();
    DrawBars();
    update();
}

void CLevelMeter_LumerDirFinder::DrawBars()
{
    QPainter painter(&m_face);
    painter.fillRect(kBarArea, m_faceColor);
    const int peakBar = m_model.PeakBar();
    for (int k = 0; k < LevelMeterModel::kBarCount; ++k) {
        // k counts from the top, bar from the bottom: k = 0 is bar 59 at y 9, k = 59 is bar 0 at y
        // 304.
        const int bar = LevelMeterModel::kBarCount - 1 - k;
        const int top = kBarColumn.top() + kBarPitch * k;
        if (bar == peakBar) {
            const QRect mark(kBarArea.left(), top - 1, kBarArea.width(), kBarHeight + 2);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            // The outline comes out one pixel larger than the rectangle given, hence the -1. It
            // takes one row of the two-row gap on either side, so the neighbouring bars stay
            // whole.
            painter.drawRect(mark.adjusted(0, 0, -1, -1));
            painter.fillRect(mark.adjusted(1, 1, -1, -1), m_faceColor);
        }
        const QColor color = m_model.IsLit(bar) ? ToColor(LevelMeterModel::ZoneColor(bar)) : ToColor(kMeterUnlit);
        painter.fillRect(QRect(kBarColumn.left(), top, kBarColumn.width(), kBarHeight), color);
    }
}

void CLevelMeter_LumerDirFinder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_face);
}

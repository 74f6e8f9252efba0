/*
 * Lays out the image pane as a child widget and paints the colour bar, frame and time labels
 * around it. Setup and SetRange turn the range into the bar's label texts and pass it on to the
 * image pane, whose colour map the bar then reads, so that bar and picture agree. A resize runs
 * Layout again, which places the pane by GetImageRect and renews the time labels, since these
 * depend on the pane's height.
 */
#include "spectrogram/ui/CPlotWndSpecInfo.h"

#include "spectrogram/ui/CPlotWndSpecData.h"

#include "plots/FftTexts.h"
#include "settings/BLocalSettings.h"
#include "spectrogram/WaterfallRows.h"
#include "support/StringTable.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr QRgb kFrameGrey = 0x808080;
// Room beside a label's text, and for the two triangles and their gaps.
constexpr int kLabelPadding = 4;
// Twice kTriangle (2 * 6 = 12), the width the two triangles take in DrawColourBar; the two
// constants have to change together.
constexpr int kTrianglesRoom = 12;

void FillBarTriangle(QPainter& painter, const QPolygon& triangle, const QColor& fill, const QColor& frame)
{
    QPainterPath path;
    path.addPolygon(triangle);
    path.closeSubpath();
    painter.fillPath(path, fill);
    if (frame.isValid()) {
        painter.setPen(frame);
        painter.drawPolygon(triangle);
    }
}

}  // namespace

// The image pane has to exist before Layout, which sets its geometry. As a child widget it is
// deleted by Qt with this one.
CPlotWndSpecInfo::CPlotWndSpecInfo(QWidget* parent) : QWidget(parent), m_data(new CPlotWndSpecData(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Layout();
}

CPlotWndSpecInfo::~CPlotWndSpecInfo() = default;

void CPlotWndSpecInfo::Setup(bool dutyCycle, std::int64_t bottom, std::int64_t top, std::int64_t startHz,
                             std::int64_t stopHz)
{
    m_dutyCycle = dutyCycle;
    SetTimeLabels(GetImageRect().height());
    m_data->Setup(dutyCycle, bottom, top, startHz, stopHz);
    // The labels follow the flag even where the range stays.
    m_bottom = m_top = -1;
    // Makes the labels, for which m_dutyCycle has to be set already. The image pane has this range
    // from its own Setup and returns early.
    SetRange(bottom, top);
}

void CPlotWndSpecInfo::SetRange(std::int64_t bottom, std::int64_t top)
{
    m_bottom = bottom;
    m_top = top;
    const int labelId = m_dutyCycle ? fft::text::kPercent : fft::text::kDbm;
    m_bottomLabel = StringTable::Instance().Format(labelId, static_cast<int>(bottom));
    m_topLabel = StringTable::Instance().Format(labelId, static_cast<int>(top));
    m_data->SetRange(bottom, top);
    update();
}

QRect CPlotWndSpecInfo::GetImageRect() const
{
    const int left = kMargin + kTimeLabelWidth + kBorder;
    const int top = kGap + kBarHeight + kGap + kBorder;
    const int right = width() - kMargin - kBorder;
    const int bottom = height() - kMargin - kBorder;
    // QRect takes its corners as inclusive, hence the - 1: a widget of 400 by 300 gives (55, 17)
    // to (394, 294), which is 340 by 278 pixels. The std::max calls keep at least one pixel in a
    // widget too small for the margins. paintEvent builds its frame from the same constants.
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

void CPlotWndSpecInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CPlotWndSpecInfo::Layout()
{
    const QRect image = GetImageRect();
    m_data->setGeometry(image);
    m_data->show();
    SetTimeLabels(image.height());
}

void CPlotWndSpecInfo::SetTimeLabels(int height)
{
    // A height of 278 gives -278, -139 and 0. One of 1400 is held to kMaxTimeRows and gives -1000,
    // -500 and 0, because a taller pane stretches its rows instead of showing more.
    const int rows = std::min(height, kMaxTimeRows);
    const StringTable& strings = StringTable::Instance();
    m_timeLabels[0] = strings.Format(fft::text::kSeconds, -rows);
    m_timeLabels[1] = strings.Format(fft::text::kSeconds, -rows / 2);
    m_timeLabels[2] = strings.Format(fft::text::kSeconds, 0);
}

void CPlotWndSpecInfo::DrawColourBar(QPainter& painter)
{
    const QFontMetrics metrics(font());
    const int topWidth = metrics.horizontalAdvance(m_topLabel) + kLabelPadding;
    const int bottomWidth = metrics.horizontalAdvance(m_bottomLabel) + kLabelPadding;
    // Both ends count: -100 to -20 makes 81 cells. A top below the bottom makes none, and the
    // upper limit keeps the sums below within an int.
    const auto cells = static_cast<int>(std::clamp<std::int64_t>(m_top - m_bottom + 1, 0, 1 << 16));
    const int available = (width() - kMargin - kMargin) - (topWidth + bottomWidth + kTrianglesRoom);
    // Whole pixels per cell, the rest being split between the two sides: at width 600 with both
    // labels 40 wide, 500 pixels are available, 81 cells get 6 each, the total is 578 and the bar
    // starts at x = 11. With less than one pixel per cell the step is 0 and the cells are left
    // out.
    const int step = cells > 0 ? std::max(available / cells, 0) : 0;
    const int total = cells * step + topWidth + bottomWidth + kTrianglesRoom;
    int x = std::max(kMargin + ((width() - kMargin) - kMargin - total) / 2, 0);
    const int top = kGap;
    const int middle = top + kBarHeight / 2;
    const CPlotWndSpecData& data = *m_data;
    const QColor labelColour = CPlotWndSpecData::PlotColour(CPlotWndSpecData::kPlotWhite);

    // The triangles' colours skip PlotColour, as the image pane's map is made with the same two
    // constants unmapped.
    FillBarTriangle(painter, QPolygon({QPoint(x, middle), QPoint(x + kTriangle, top), QPoint(x + kTriangle, top + kBarHeight)}),
                 QColor::fromRgb(CPlotWndSpecData::kBelowRange), QColor());
    x += kTriangle;
    painter.setPen(labelColour);
    painter.drawText(QRect(x, top, bottomWidth, kBarHeight), Qt::AlignCenter, m_bottomLabel);
    x += bottomWidth;
    if (step > 0) {
        for (int cell = 0; cell < cells; ++cell) {
            const std::uint8_t code = spectrogram::ColourCode(static_cast<float>(m_bottom + cell), data.IsDutyCycle());
            painter.fillRect(QRect(x, top, step, kBarHeight), QColor::fromRgb(data.Colours().colour(code)));
            x += step;
        }
    }
    painter.setPen(labelColour);
    painter.drawText(QRect(x, top, topWidth, kBarHeight), Qt::AlignCenter, m_topLabel);
    x += topWidth;
    // On a white plot the white above-range triangle would vanish into the background, so it gets
    // a black outline.
    const bool whitePlot = BLocalSettings::GetInstance().GetShowWhitePlot() != 0;
    FillBarTriangle(painter, QPolygon({QPoint(x, top), QPoint(x + kTriangle, middle), QPoint(x, top + kBarHeight)}),
                 QColor::fromRgb(CPlotWndSpecData::kAboveRange), whitePlot ? QColor(Qt::black) : QColor());
}

void CPlotWndSpecInfo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CPlotWndSpecData::PlotColour(CPlotWndSpecData::kPlotBlack));
    DrawColourBar(painter);
    // The frame around the image, and the tick at its middle.
    const QRect frame(QPoint(kMargin + kTimeLabelWidth, kGap + kBarHeight + kGap),
                      QPoint(width() - kMargin - 1, height() - kMargin - 1));
    const QColor grey = CPlotWndSpecData::PlotColour(kFrameGrey);
    painter.setPen(grey);
    painter.drawRect(frame);
    const int middle = frame.top() + frame.height() / 2;
    painter.drawLine(frame.left() - kTick, middle, frame.left(), middle);
    // Time labels in boxes left of the frame.
    painter.setPen(CPlotWndSpecData::PlotColour(CPlotWndSpecData::kPlotWhite));
    const int labelLeft = frame.left() - kTimeLabelWidth;
    painter.drawText(QRect(labelLeft, frame.top(), kTimeLabelWidth, kTimeLabelHeight), Qt::AlignHCenter | Qt::AlignTop,
                     m_timeLabels[0]);
    // The box runs from middle - 12 to middle + 15 with the text on its lower edge, so a line up
    // to 15 pixels high stays below the tick.
    painter.drawText(QRect(labelLeft, middle - kTimeLabelHeight / 2 + 2, kTimeLabelWidth, kTimeLabelHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, m_timeLabels[1]);
    painter.drawText(QRect(labelLeft, frame.bottom() - kTimeLabelHeight + 4, kTimeLabelWidth, kTimeLabelHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, m_timeLabels[2]);
}

QString CPlotWndSpecInfo::ExportText(double startHz, double stepHz) const
{
    return spectrogram::ExportRangeText(m_topLabel, m_bottomLabel) + m_data->ExportText(startHz, stepHz);
}

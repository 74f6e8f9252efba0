/*
 * Holds the sweeps as rows of values and as lines of coloured pixels, and paints the pixels.
 * AddSweep feeds both stores and Clear empties both; they have to stay in step, because an age the
 * image reports is used to find the held row. A change of range recolours the pixels from those
 * rows. For the hover tip a point is led back the other way: its height to a row and a time stamp,
 * its column to a frequency and a channel.
 */
#include "spectrogram/ui/CPlotWndSpecData.h"

#include "plots/FftTexts.h"

#include "bbc/BBCManager.h"
#include "chartwnd/ChartPixels.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

chart::ColourMap::Codes CodesOf(bool dutyCycle)
{
    return dutyCycle ? chart::ColourMap::Codes::DensityPercent : chart::ColourMap::Codes::PowerDbmWide;
}

}  // namespace

QColor CPlotWndSpecData::PlotColour(QRgb rgb)
{
    return QColor::fromRgb(BLocalSettings::GetInstance().MapPlotColor(rgb & 0x00FFFFFFu) | 0xFF000000u);
}

CPlotWndSpecData::CPlotWndSpecData(QWidget* parent)
    : QWidget(parent),
      m_colours(chart::ColourMap::Codes::PowerDbmWide, -1, -1, kBelowRange, kAboveRange)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CPlotWndSpecData::~CPlotWndSpecData() = default;

void CPlotWndSpecData::AddSweep(spectrogram::SweepRow row)
{
    if (!m_image) {
        if (row.values.empty())
            return;
        m_image = std::make_unique<chart::WaterfallImage>(static_cast<int>(row.values.size()));
        m_image->setEmptyBinColour(0xFF000000u);
    }
    // Held first, because CodesByAge(0) reads the newest row back; in the other order the image
    // would get the sweep before this one.
    m_rows.Add(std::move(row), m_dutyCycle);
    m_image->addRow(m_rows.CodesByAge(0), m_colours);
    update();
    // A new sweep scrolls the picture under a resting cursor, which then points at another row
    // without a mouse move.
    if (m_hoverOn && underMouse())
        UpdateHover(mapFromGlobal(QCursor::pos()));
}

void CPlotWndSpecData::SetRange(std::int64_t bottom, std::int64_t top)
{
    if (bottom == m_bottom && top == m_top)
        return;
    m_bottom = bottom;
    m_top = top;
    m_colours.setRange(static_cast<double>(bottom), static_cast<double>(top));
    if (m_image) {
        m_image->recolour(m_colours, [this](int age) { return m_rows.CodesByAge(age); });
        update();
    }
}

void CPlotWndSpecData::Clear(bool repaint)
{
    m_image.reset();
    m_rows.Clear();
    if (repaint)
        update();
}

void CPlotWndSpecData::Setup(bool dutyCycle, std::int64_t bottom, std::int64_t top, std::int64_t startHz,
                             std::int64_t stopHz)
{
    m_startHz = startHz;
    m_stopHz = stopHz;
    if (dutyCycle != m_dutyCycle) {
        m_dutyCycle = dutyCycle;
        // The map starts with the former range: if bottom and top stay the same, SetRange below
        // returns early and sets nothing.
        m_colours = chart::ColourMap(CodesOf(dutyCycle), static_cast<double>(m_bottom), static_cast<double>(m_top),
                                     kBelowRange, kAboveRange);
    }
    Clear(true);
    SetRange(bottom, top);
}

int CPlotWndSpecData::RowAt(int y) const
{
    if (!m_image)
        return -1;
    const int age = m_image->rowAtPixel(rect(), y);
    // Ages count from the newest row, held rows from the oldest: of 10 rows, age 0 is row 9 and
    // age 9 is row 0.
    return age >= 0 && age < m_rows.Count() ? m_rows.Count() - 1 - age : -1;
}

std::int64_t CPlotWndSpecData::TimeAt(int y) const
{
    const int row = RowAt(y);
    return row >= 0 ? static_cast<std::int64_t>(m_rows.At(row).time) : 0;
}

const BBCChannel* CPlotWndSpecData::ChannelAt(int x) const
{
    const BBCManager* manager = BBCManager::GetInstance();
    if (manager == nullptr || width() <= 0)
        return nullptr;
    // long double holds the product of two 64-bit frequencies' difference and a pixel.
    const long double offset =
        static_cast<long double>(m_stopHz - m_startHz) * static_cast<long double>(x) / static_cast<long double>(width());
    // For a band from 2400 to 2500 MHz in a pane 500 pixels wide, column 125 lies 100 * 125 / 500
    // = 25 MHz up, so the channel holding 2425 MHz is sought.
    return chartwnd::ChannelHoldingFrequency(*manager, m_startHz + static_cast<std::int64_t>(offset));
}

QString CPlotWndSpecData::HoverTextAt(int x, int y) const
{
    const std::int64_t time = TimeAt(y);
    const BBCManager* manager = BBCManager::GetInstance();
    const BBCChannel* channel = time > 0 ? ChannelAt(x) : nullptr;
    if (channel == nullptr || manager == nullptr)
        return {};
    return fft::ChannelHoverText(*channel, *manager, time, time, m_dutyCycle ? fft::kByDutyCycle : fft::kByPower);
}

void CPlotWndSpecData::SetHoverOn(bool on)
{
    m_hoverOn = on;
    if (!on)
        HideHoverTip();
}

void CPlotWndSpecData::HideHoverTip()
{
    // Forgotten as well, so that UpdateHover takes the next text for a change, even the same one,
    // and sets the tip again.
    m_hoverText.clear();
    setToolTip(QString());
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

void CPlotWndSpecData::UpdateHover(const QPoint& point)
{
    const QString text = HoverTextAt(point.x(), point.y());
    if (text == m_hoverText)
        return;
    m_hoverText = text;
    setToolTip(text);
    if (!QToolTip::isVisible())
        return;
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // setToolTip does not alter a tip already on screen; the event sent here makes the widget show
    // the new text at once.
    QHelpEvent show(QEvent::ToolTip, point, mapToGlobal(point));
    QCoreApplication::sendEvent(this, &show);
}

void CPlotWndSpecData::mouseMoveEvent(QMouseEvent* event)
{
    if (m_hoverOn)
        UpdateHover(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CPlotWndSpecData::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const spectrogram::LiveLayout layout = spectrogram::LayoutFor(height(), m_rows.Count(), HasImage());
    if (layout.gap > 0) {
        painter.fillRect(QRect(0, 0, width(), layout.gap), PlotColour(kPlotBlack));
        // The newest row counts as 0, so with 60 rows the label gets 1 - 60 = -59. In a gap lower
        // than kLabelHeight the top of its box is cut off.
        if (m_rows.Count() > 0) {
            painter.setPen(PlotColour(kPlotWhite));
            painter.drawText(QRect(0, layout.gap - kLabelHeight, kLabelWidth, kLabelHeight), Qt::AlignCenter,
                             StringTable::Instance().Format(fft::text::kSeconds, 1 - m_rows.Count()));
        }
    }
    // RowAt hands the image the same rect(), so that a hit test finds the row painted there.
    if (m_image)
        m_image->paint(painter, rect());
    // A screen reader's account of the picture: the sweeps the image holds.
    const int drawn = m_image ? m_rows.Count() : 0;
    const QString description = drawn > 0 ? tr("%1 sweeps drawn").arg(drawn) : tr("No data drawn");
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

QString CPlotWndSpecData::ExportText(double startHz, double stepHz) const
{
    return spectrogram::ExportRowsText(m_rows, ImageWidth(), height(), startHz, stepHz);
}

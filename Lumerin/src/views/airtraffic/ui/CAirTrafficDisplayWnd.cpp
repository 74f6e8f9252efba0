#include "airtraffic/ui/CAirTrafficDisplayWnd.h"

#include "airtraffic/InterfererOrder.h"
#include "airtraffic/ui/OpaquePixels.h"
#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "classifier/ui/CClassifierSummaryDialog.h"
#include "format/CFormat.h"
#include "session/BKestorPtr.h"
#include "session/SessionRecords.h"
#include "support/Trace.h"
#include "ui/UIUtilities.h"

#include <Kestor/KestorBuffers.h>

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QStaticText>
#include <QToolTip>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace airtraffic;

// The back buffer's lines go to the trace log's category 2.
constexpr int kBackBufferTrace = 2;
const QString kNotConnectedText = QStringLiteral("The sensor is not connected or there is a display error.");
constexpr int kLabelGap = 5;
constexpr int kOrderBarTop = 100;
constexpr int kOrderBarBottomGap = 22;
constexpr int kOrderLabelOffset = 5;
constexpr int kOrderLabelPixels = 11;
constexpr char kOrderLabelFamily[] = "Liberation Sans";
constexpr double kHzPerMHz = 1e6;
const QColor kNoBufferGrey(120, 120, 120);
const QColor kRowFrameTopLeft(120, 120, 120);
const QColor kRowFrameBottomRight(90, 90, 90);

QColor Colour(std::uint32_t rgb, int alpha = 255)
{
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlpha(alpha);
    return colour;
}

// A rectangle's top and left edges in one colour, its bottom and right edges in the other, as
// the 3-D frames of the picture are drawn (right and bottom exclusive).
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
    painter.fillRect(QRect(rect.left() + rect.width() - 1, rect.top(), 1, rect.height()), bottomRight);
    painter.fillRect(QRect(rect.left(), rect.top() + rect.height() - 1, rect.width(), 1), bottomRight);
}

// What the areas cover outside the others.
QRegion Outside(const std::vector<QRect>& areas, const std::vector<QRect>& others)
{
    QRegion outside;
    for (const QRect& area : areas)
        outside += area;
    for (const QRect& area : others)
        outside -= area;
    return outside;
}

QString MHzText(const char* caption, std::int64_t hz)
{
    return format::FormatC("%s: %.3f %s", caption, static_cast<double>(hz) / kHzPerMHz, "MHz");
}

}  // namespace

CAirTrafficDisplayWnd::CAirTrafficDisplayWnd(QWidget* parent)
    : QWidget(parent),
      m_orderLabel(airtraffic::OrderLabel(kOrderDutyCycle)),
      m_bssBars(m_scheme)
{
    setObjectName(QStringLiteral("c%1").arg(kControlId));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CAirTrafficDisplayWnd::~CAirTrafficDisplayWnd() = default;

void CAirTrafficDisplayWnd::SetBuffers(InterfererBuffer* interferers, BssBuffer* networks)
{
    m_interfererBuffer = interferers;
    m_bssBuffer = networks;
    m_scene.Clear();
    SetBand(m_bandId);
}

bool CAirTrafficDisplayWnd::SetBand(const BBCChannelizationID& bandId)
{
    m_bandId = bandId;
    InvalidateContent();
    const BBCManager* manager = BBCManager::GetInstance();
    return manager != nullptr && manager->GetBand(bandId) != nullptr;
}

void CAirTrafficDisplayWnd::SetColorMode(int mode)
{
    m_colorMode = mode;
    InvalidateContent();
}

void CAirTrafficDisplayWnd::SetOrder(int order)
{
    m_order = order;
    m_orderLabel = airtraffic::OrderLabel(order);
    InvalidateContent();
}

void CAirTrafficDisplayWnd::OnDataChanged()
{
    InvalidateContent();
}

void CAirTrafficDisplayWnd::InvalidateContent()
{
    m_rendered = false;
    update();
}

QImage CAirTrafficDisplayWnd::MakeBackBuffer(QSize size) const
{
    return size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
}

void CAirTrafficDisplayWnd::CreateBackBuffer()
{
    m_backBuffer = MakeBackBuffer(size());
    m_backBufferHoldsBase = false;
    m_rowsInBackBuffer = false;
    m_rendered = false;
    BTraceLog trace(true, kBackBufferTrace);
    trace.Trace("ATC CCB = %d x %d\n", width(), height());
    if (m_backBuffer.isNull())
        trace.Trace("ATC CCB NULL\n");
}

void CAirTrafficDisplayWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size needs a new back buffer; the next paint makes and renders it.
    m_backBuffer = QImage();
    m_backBufferHoldsBase = false;
    m_rendered = false;
}

void CAirTrafficDisplayWnd::paintEvent(QPaintEvent*)
{
    if (m_backBuffer.isNull() || m_backBuffer.size() != size())
        CreateBackBuffer();
    QPainter painter(this);
    if (m_backBuffer.isNull()) {
        painter.fillRect(rect(), kNoBufferGrey);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         QStringLiteral("Display resources could not be allocated.  Your computer may be running "
                                        "low on resources"));
        return;
    }
    if (!m_rendered)
        Render();
    painter.drawImage(0, 0, m_backBuffer);
}

void CAirTrafficDisplayWnd::CopyRecords()
{
    // The records of the last render are overwritten, not made anew.
    if (m_bssBuffer == nullptr) {
        m_scene.bssRecords.clear();
    } else {
        CopyRecordsInto(
            m_scene.bssRecords, [this] { return m_bssBuffer->getBssCount(); },
            [this](Bss* out, int max) { return m_bssBuffer->cpyBss(out, max); });
    }
    CopyRecordsInto(
        m_scene.interfererRecords, [this] { return m_interfererBuffer->getAllInterfererCount(); },
        [this](Interferer* out, int max) { return m_interfererBuffer->cpyAllInterferers(out, max); });
}

void CAirTrafficDisplayWnd::Render()
{
    ++m_renderCount;
    const bool connected = m_interfererBuffer != nullptr;
    if (connected)
        CopyRecords();
    else
        m_scene.Clear();

    const BBCManager* manager = BBCManager::GetInstance();
    const BBCBand* band = manager != nullptr ? manager->GetBand(m_bandId) : nullptr;
    m_textHeight = QFontMetrics(font()).height();
    m_labels.SetFont(font());
    SceneInputs inputs;
    inputs.band = band;
    inputs.sources = DeviceTextSources::Current();
    inputs.sessionTime = BKestorPtr().GetSessionTime();
    inputs.size = size();
    inputs.textHeight = m_textHeight;
    inputs.textWidth = [this](const QString& text) { return m_labels.Of(text).advance; };
    inputs.colorMode = m_colorMode;
    inputs.order = m_order;
    inputs.connected = connected;
    m_scene.Layout(m_scheme, inputs);

    BaseInputs baseInputs = BaseInputsOf(band, connected);
    bool baseKept = m_backBufferHoldsBase && baseInputs == m_baseInputs;
    if (baseKept && m_baseOrderLabel != m_orderLabel)
        baseKept = RedrawOrderBar();
    std::vector<QRect> rowAreas;
    if (m_scene.HasAxis() && connected) {
        for (const InterfererRow& row : m_scene.InterfererRows())
            rowAreas.push_back(row.Covered() & m_backBuffer.rect());
    }
    if (baseKept) {
        // A row covers its area opaquely: only what the new rows leave of the last ones goes back,
        // kept aside or drawn again where it was not kept.
        const QRegion bare = Outside(m_rowAreas, rowAreas);
        RedrawBaseWithin(bare & m_underRowsNotKept);
        for (const QRect& area : bare - m_underRowsNotKept)
            CopyOpaque(m_backBuffer, area.topLeft(), m_underRows, area);
        m_underRowsNotKept -= bare;
    } else {
        // The parts around the plot stay as they are when they show the same and neither the last
        // bars nor the last rows covered them.
        const std::vector<QRect> surround = SurroundAreas();
        const bool surroundInPlace =
            m_backBufferHoldsBase && m_barsInsidePlot && baseInputs.surround == m_baseInputs.surround &&
            m_baseOrderLabel == m_orderLabel && std::none_of(m_rowAreas.begin(), m_rowAreas.end(), [&](const QRect& row) {
                return std::any_of(surround.begin(), surround.end(), [&](const QRect& area) { return area.intersects(row); });
            });
        m_baseInputs = std::move(baseInputs);
        m_baseOrderLabel = m_orderLabel;
        // Bars inside the plot are drawn again as cheaply within any part of it: the base under
        // rows inside it is neither drawn now nor kept, but drawn where they leave it, often
        // nowhere.
        const QRect inside = PlotInside();
        const bool rowsInside = std::all_of(rowAreas.begin(), rowAreas.end(), [&](const QRect& row) { return inside.contains(row); });
        const QRegion underRows = rowsInside ? Outside(rowAreas, {}) : QRegion();
        DrawBase(m_backBuffer, band, connected, surroundInPlace, underRows);
        // The base goes around the rows only with both the bars and the rows inside the plot.
        m_rowsInBackBuffer = m_rowsInBackBuffer && m_barsInsidePlot && rowsInside;
        m_rowAreas.clear();
        m_underRowsNotKept = m_barsInsidePlot ? underRows : QRegion();
    }
    // What the new rows cover of the base and the last rows did not is kept for the next render.
    // Kept while the size stays: a new picture of this size is a new mapping to fault in.
    if (m_underRows.size() != size())
        m_underRows = QImage(size(), QImage::Format_RGB32);
    for (const QRect& area : Outside(rowAreas, m_rowAreas) - m_underRowsNotKept)
        CopyOpaque(m_underRows, area.topLeft(), m_backBuffer, area);
    // Without room for the base under the rows, the next render draws the whole picture.
    m_backBufferHoldsBase = !m_underRows.isNull();
    m_rowAreas = std::move(rowAreas);
    if (m_scene.HasAxis() && connected) {
        // The rows end 31 pixels above the plot's bottom and the strip starts 21 above it: rows
        // drawn after the strip cover nothing of it.
        QPainter painter(&m_backBuffer);
        painter.setFont(font());
        painter.setPen(Colour(m_scheme.text));
        DrawRows(painter);
    } else {
        m_drawnRows.clear();
        m_rowsInBackBuffer = false;
    }
    m_rendered = true;
    emit Rendered();
}

CAirTrafficDisplayWnd::BaseInputs CAirTrafficDisplayWnd::BaseInputsOf(const BBCBand* band, bool connected) const
{
    BaseInputs inputs;
    SurroundInputs& surround = inputs.surround;
    surround.size = size();
    surround.font = font();
    surround.textHeight = m_textHeight;
    surround.connected = connected;
    surround.hasBand = band != nullptr;
    if (band != nullptr) {
        surround.bandStart = band->GetRFRange().GetStartFreq();
        surround.bandEnd = band->GetRFRange().GetEndFreq();
    }
    for (const BssBar& bar : m_scene.BssBars()) {
        inputs.barAreas.push_back(bar.area);
        inputs.barBoxes.push_back(bar.box);
        inputs.barLabels.push_back(bar.label);
    }
    surround.bandSpanLeft = m_scene.BandSpan().x1;
    surround.bandSpanRight = m_scene.BandSpan().x2;
    for (const ChannelBox& channel : m_scene.ChannelBoxes()) {
        surround.channelSpans.emplace_back(channel.span.x1, 0, channel.span.x2 - channel.span.x1, 1);
        surround.channelNames.push_back(channel.shown);
    }
    return inputs;
}

void CAirTrafficDisplayWnd::DrawBase(QImage& picture, const BBCBand* band, bool connected, bool surroundInPlace,
                                     const QRegion& underRows)
{
    const bool withBars = m_scene.HasAxis() && connected;
    if (withBars)
        m_bssBars.Compose(m_scene.BssBars(), m_labels, m_textHeight);
    // Bars clear of the parts around the plot leave them as they were drawn last for the same
    // inputs: only the plot is drawn again.
    const bool barsInside = withBars && PlotInside().contains(m_bssBars.Extent());
    m_barsInsidePlot = barsInside;
    const bool surroundKept =
        barsInside && (surroundInPlace || (m_surroundInputs == m_baseInputs.surround &&
                                           m_surroundOrderLabel == m_baseOrderLabel && m_surround.PutBack(picture)));
    // The bars write their pixels whole: the background goes around them. With the bars inside
    // the plot, the rows cover what is under them.
    const QRegion drawn = QRegion(surroundKept ? PlotInside() : picture.rect()) - (barsInside ? underRows : QRegion());
    if (withBars)
        m_bssBars.FillAround(picture, Colour(m_scheme.background).rgb(), drawn);
    else
        picture.fill(Colour(m_scheme.background));
    QPainter painter(&picture);
    painter.setFont(font());
    painter.setPen(Colour(m_scheme.text));
    if (surroundKept) {
        m_bssBars.Draw(painter, picture, m_scene.BssBars(), m_labels, drawn);
        return;
    }
    DrawSurroundAndBars(painter, picture, band, withBars, drawn);
    if (barsInside) {
        m_surround.Keep(picture, SurroundAreas());
        m_surroundInputs = m_baseInputs.surround;
        m_surroundOrderLabel = m_baseOrderLabel;
    } else {
        m_surround.Forget();
    }
}

std::vector<QRect> CAirTrafficDisplayWnd::SurroundAreas() const
{
    const int stripTop = m_scene.Plot().bottom - kStripGap;
    return {QRect(0, 0, width(), 2), QRect(0, 0, m_scene.Plot().left, height()), QRect(width() - 2, 0, 2, height()),
            QRect(0, stripTop, width(), height() - stripTop)};
}

QRect CAirTrafficDisplayWnd::PlotInside() const
{
    const int left = m_scene.Plot().left;
    return QRect(left, 2, width() - 2 - left, m_scene.Plot().bottom - kStripGap - 2);
}

void CAirTrafficDisplayWnd::DrawSurroundAndBars(QPainter& painter, QImage& picture, const BBCBand* band, bool withBars,
                                                const QRegion& barsWithin)
{
    Draw3dRect(painter, QRect(0, 0, width(), height()), Colour(m_scheme.outerFrameTopLeft),
               Colour(m_scheme.outerFrameBottomRight));
    Draw3dRect(painter, QRect(1, 1, width() - 2, height() - 2), Colour(m_scheme.innerFrameTopLeft),
               Colour(m_scheme.innerFrameBottomRight));
    if (band == nullptr && m_interfererBuffer == nullptr) {
        // Before a session no band is set: the sensor's own comes with it.
        DrawCentred(painter, kNotConnectedText);
        return;
    }
    DrawAxis(painter, band);
    if (!m_scene.HasAxis())
        return;
    DrawOrderBar(painter);
    if (withBars)
        m_bssBars.Draw(painter, picture, m_scene.BssBars(), m_labels, barsWithin);
    else
        DrawCentred(painter, kNotConnectedText);
    DrawChannelStrip(painter);
}

void CAirTrafficDisplayWnd::DrawAxis(QPainter& painter, const BBCBand* band) const
{
    const PlotArea& plot = m_scene.Plot();
    // Texts may run past a plot too narrow to hold them: the window still says what it shows.
    const QRect labels(plot.left, plot.bottom + kLabelGap, std::max(plot.Width(), 0), m_textHeight);
    constexpr int kOneLine = Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter;
    if (band == nullptr) {
        painter.drawText(labels, kOneLine | Qt::AlignLeft,
                         QStringLiteral("No band has been set, or a definition for the requested band could not be "
                                        "loaded."));
        return;
    }
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Colour(m_scheme.background));
    const BBCRFRange& range = band->GetRFRange();
    painter.drawText(labels, kOneLine | Qt::AlignLeft, MHzText("Start", range.GetStartFreq()));
    painter.drawText(labels, kOneLine | Qt::AlignRight, MHzText("End", range.GetEndFreq()));
    painter.setBackgroundMode(Qt::TransparentMode);
}

void CAirTrafficDisplayWnd::DrawOrderBar(QPainter& painter) const
{
    const PlotArea& plot = m_scene.Plot();
    const int strip = m_scheme.stripSize;
    const int left = plot.left - strip - 1;
    const int bottom = plot.bottom - kOrderBarBottomGap;
    if (bottom > kOrderBarTop) {
        QLinearGradient gradient(0, kOrderBarTop - 1, 0, bottom);
        gradient.setColorAt(0, Colour(m_scheme.orderBarTop));
        gradient.setColorAt(1, Colour(m_scheme.orderBarBottom));
        painter.fillRect(QRect(left, kOrderBarTop, strip, bottom - kOrderBarTop), gradient);

        // The label reads from bottom to top, starting a little above the bar's bottom.
        QFont labelFont(QString::fromLatin1(kOrderLabelFamily));
        labelFont.setBold(true);
        labelFont.setPixelSize(kOrderLabelPixels);
        painter.save();
        painter.setFont(labelFont);
        painter.setPen(Qt::white);
        painter.translate(left, bottom);
        painter.rotate(-90);
        painter.drawText(QRect(kOrderLabelOffset, 0, bottom - kOrderBarTop - kOrderLabelOffset, strip),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_orderLabel);
        painter.restore();
    }
    painter.fillRect(QRect(left, plot.bottom - kStripGap, strip, strip), Colour(m_scheme.bandSpanFill));

    const int apex = kOrderBarTop - 1 - strip / 2;
    const QPolygon arrow({QPoint(left, kOrderBarTop - 1), QPoint(left + strip, kOrderBarTop - 1),
                          QPoint(left + strip / 2, apex)});
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour(m_scheme.orderBarTop));
    painter.drawPolygon(arrow);
    painter.restore();
}

QRect CAirTrafficDisplayWnd::OrderBarArea() const
{
    if (!m_scene.HasAxis())
        return {};
    const PlotArea& plot = m_scene.Plot();
    const int strip = m_scheme.stripSize;
    const int left = plot.left - strip - 1;
    const int apex = kOrderBarTop - 1 - strip / 2;
    // The arrow, the bar (when it has room) and the square at the strip, one pixel wider than the
    // strip for the arrow's right corner.
    const QRect area = QRect(left, apex, strip + 1, kOrderBarTop - apex) |
                       QRect(left, kOrderBarTop, strip + 1, std::max(plot.bottom - kOrderBarBottomGap - kOrderBarTop, 0)) |
                       QRect(left, plot.bottom - kStripGap, strip + 1, strip);
    // Clear of the frames, the plot and the axis texts, over nothing but the background.
    const QRect free(2, 2, plot.left - 2, std::max(plot.bottom + kLabelGap - 2, 0));
    return free.contains(area) && height() - 2 > free.bottom() ? area : QRect();
}

void CAirTrafficDisplayWnd::RedrawBaseWithin(const QRegion& region)
{
    if (region.isEmpty())
        return;
    m_bssBars.FillAround(m_backBuffer, Colour(m_scheme.background).rgb(), region);
    QPainter painter(&m_backBuffer);
    painter.setFont(font());
    m_bssBars.Draw(painter, m_backBuffer, m_scene.BssBars(), m_labels, region);
}

bool CAirTrafficDisplayWnd::RedrawOrderBar()
{
    const QRect area = OrderBarArea();
    if (area.isEmpty() || !m_baseInputs.surround.connected)
        return false;
    FillOpaque(m_backBuffer, area, Colour(m_scheme.background).rgb());
    QPainter painter(&m_backBuffer);
    DrawOrderBar(painter);
    m_baseOrderLabel = m_orderLabel;
    return true;
}

bool CAirTrafficDisplayWnd::IsDrawnAlike(const InterfererRow& row) const
{
    return m_drawnRowsFont == font() && std::any_of(m_drawnRows.begin(), m_drawnRows.end(), [&](const DrawnRow& drawn) {
               return drawn.area == row.Covered() && drawn.color == row.color && drawn.shown == row.shown;
           });
}

void CAirTrafficDisplayWnd::DrawRows(QPainter& painter)
{
    // Each row's gradient runs from top to bottom: painted down a column of the back buffer's
    // height, at the rows' own places, and spread across the row.
    if (m_rowColumn.height() != m_backBuffer.height())
        m_rowColumn = QImage(1, m_backBuffer.height(), QImage::Format_RGB32);
    QPainter column(&m_rowColumn);
    // A row's pixels are its own (its gradient covers its area, its text beside it stands on the
    // background): a row drawn alike at the same place in the last render is left as it stands, or
    // copied from the kept rows when the base was drawn over it.
    if (m_rowPixels.size() != m_backBuffer.size()) {
        m_rowPixels = QImage(m_backBuffer.size(), QImage::Format_RGB32);
        m_drawnRows.clear();
    }
    for (const InterfererRow& row : m_scene.InterfererRows()) {
        if (IsDrawnAlike(row)) {
            if (!m_rowsInBackBuffer)
                CopyOpaque(m_backBuffer, row.Covered().topLeft(), m_rowPixels, row.Covered());
            continue;
        }
        QLinearGradient gradient(0, row.area.top(), 0, row.area.bottom());
        gradient.setColorAt(0, Colour(row.color));
        gradient.setColorAt(1, Qt::white);
        column.fillRect(QRect(0, row.area.top(), 1, row.area.height()), gradient);
        SpreadColumn(m_backBuffer, row.area, m_rowColumn);
        Draw3dRect(painter, row.area, kRowFrameTopLeft, kRowFrameBottomRight);
        // Centred on the row like a single line in its box (or beside it), cut at that place. Text
        // beside the box stands on the plot's background: the whole of what a row covers is
        // opaque, as the render's reuse of the picture under the rows expects.
        if (const QRect beside = row.Beside(); !beside.isEmpty())
            painter.fillRect(beside, Colour(m_scheme.background));
        painter.save();
        painter.setClipRect(row.textArea);
        painter.drawStaticText(
            QPoint(row.textArea.left(), row.textArea.top() + (row.textArea.height() - m_textHeight) / 2),
            m_labels.Of(row.shown).text);
        painter.restore();
        CopyOpaque(m_rowPixels, row.Covered().topLeft(), m_backBuffer, row.Covered());
    }
    m_drawnRows.clear();
    for (const InterfererRow& row : m_scene.InterfererRows())
        m_drawnRows.push_back({row.Covered(), row.color, row.shown});
    m_drawnRowsFont = font();
    m_rowsInBackBuffer = true;
}

void CAirTrafficDisplayWnd::DrawChannelStrip(QPainter& painter) const
{
    const PlotArea& plot = m_scene.Plot();
    const int top = plot.bottom - kStripGap;
    const int height = m_scheme.stripSize;
    const PixelSpan band = m_scene.BandSpan();
    const QRect span(band.x1, top, band.x2 - band.x1, height);
    painter.fillRect(span, Colour(m_scheme.bandSpanFill));
    Draw3dRect(painter, span, Colour(m_scheme.bandSpanFrame), Colour(m_scheme.bandSpanFrame));
    painter.save();
    painter.setPen(Colour(m_scheme.channelText));
    for (const ChannelBox& channel : m_scene.ChannelBoxes()) {
        const QRect box(channel.span.x1, top, channel.span.x2 - channel.span.x1, height);
        painter.fillRect(box, Colour(m_scheme.channelBoxFill));
        Draw3dRect(painter, box, Colour(m_scheme.channelBoxFrameTopLeft), Colour(m_scheme.channelBoxFrameBottomRight));
    }
    // After every box: a number may stand over the boxes beside its own.
    for (const ChannelBox& channel : m_scene.ChannelBoxes()) {
        const QRect text(channel.textSpan.x1, top, channel.textSpan.x2 - channel.textSpan.x1, height);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, channel.shown);
    }
    painter.restore();
}

void CAirTrafficDisplayWnd::DrawCentred(QPainter& painter, const QString& text) const
{
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter | Qt::TextSingleLine, text);
}

bool CAirTrafficDisplayWnd::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = m_rendered ? m_scene.ToolTipAt(help->pos()) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(),
                               UIUtilities::WrapToolTipText(tip, font(), UIUtilities::kToolTipMaxWidth), this);
        }
        return true;
    }
    return QWidget::event(event);
}

void CAirTrafficDisplayWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const std::optional<DeviceHit> hit = m_scene.DeviceAt(event->position().toPoint()))
        OpenSummary(*hit);
}

void CAirTrafficDisplayWnd::OpenSummary(const DeviceHit& hit)
{
    const std::size_t index = static_cast<std::size_t>(hit.record);
    const ClassifiedDevice device = hit.kind == AirTrafficScene::kInterfererKind
                                        ? ClassifiedDevice(m_scene.interfererRecords.at(index))
                                        : ClassifiedDevice(m_scene.bssRecords.at(index));
    CClassifierSummaryDialog summary(device, 0, this);
    summary.exec();
}

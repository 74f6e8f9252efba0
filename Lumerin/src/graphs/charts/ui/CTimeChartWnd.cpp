/*
 * Keeps one point list per trace and redraws the chart from these lists. Stream notices add
 * records to a list and arm one short timer; the refresh it leads to moves the axis end to the
 * session time, writes the series and renews the texts. Hover and text export read the same lists
 * through Lists() and Shown(), so they need no buffer access of their own. A derived kind supplies
 * the buffers, captions and value style. Labels must be created before they are laid out, because
 * a missing label is skipped there.
 */
#include "charts/ui/CTimeChartWnd.h"

#include "charts/CTimeChartSettings.h"
#include "charts/ChartTexts.h"
#include "charts/TimeChartTexts.h"

#include "ui/chart/ChartWidget.h"
#include "format/CsvText.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"

#include <Kestor/Kestor.h>

#include <QBoxLayout>

#include <cmath>

namespace {

constexpr int kTimeLastTick = 10;

}  // namespace

CTimeChartWnd::CTimeChartWnd(std::unique_ptr<CGraphSettings> settings, int titleId) : m_titleId(titleId)
{
    m_showLegend = true;
    m_skipFirstTraceColour = true;
    // The settings' refresh period redraws until the first data arrive; then each burst of data
    // arms its own redraw.
    m_noRefreshTimer = false;
    SetSettings(std::move(settings));
}

CTimeChartSettings& CTimeChartWnd::TimeSettings() const
{
    // The cast is unchecked: the constructor accepts any CGraphSettings, so a kind must pass a
    // CTimeChartSettings.
    return static_cast<CTimeChartSettings&>(*Settings());
}

void CTimeChartWnd::ShowHelp()
{
    UIUtilities::ShowHelpTopic(timetext::kHelpTopic);
}

QString CTimeChartWnd::GetTitle() const
{
    return StringTable::Instance().Text(m_titleId);
}

bool CTimeChartWnd::HasData() const
{
    // Visibility of a trace decides here; neither the point lists nor m_hasData are asked.
    for (int trace = 0; trace < timecharts::kTraces; ++trace) {
        if (IsSeriesVisible(trace))
            return true;
    }
    return false;
}

double CTimeChartWnd::GetXMin() const
{
    // The subtraction is done in 64 bits. With a last refresh at 20000 and a range of 14400 the
    // axis runs from 5600 to 20000; before the first data refresh it runs from -14400 to 0.
    return static_cast<double>(std::int64_t{m_lastRefresh} - TimeSettings().GetRange());
}

double CTimeChartWnd::GetXMax() const
{
    return static_cast<double>(m_lastRefresh);
}

QString CTimeChartWnd::GetTraceName(int n) const
{
    const CPlotTraceSettings* trace = Settings()->GetTrace(n);
    if (trace == nullptr)
        return {};
    return GetTraceSubject(n) + QStringLiteral(", ")
         + StringTable::Instance().Text(timetext::LegendStatistic(trace->GetTraceType()));
}

QString CTimeChartWnd::GetExportXHeading() const
{
    return StringTable::Instance().Text(timetext::kTimeHeading);
}

// --- Labels

void CTimeChartWnd::CreateAxisLabels()
{
    const auto [firstCaption, firstValue] = FirstLabelPair();
    const std::pair<int, QString> captions[] = {
        {firstCaption, FirstPairCaption()},
        {kSpanCaption, StringTable::Instance().Text(timetext::kRangeCaption)},
    };
    for (const auto& [id, text] : captions) {
        CLabel* caption = MakeLabel(id, kCaptionWidth, kLabelHeight);
        caption->SetBold(true, false);
        caption->SetText(text);
    }
    MakeLabel(firstValue, 0, kLabelHeight)->SetText(FirstPairValue());
    MakeLabel(kSpanValue, 0, kLabelHeight)->SetText(TimeSettings().GetRangeCaption());
}

void CTimeChartWnd::LayoutAxisLabels(QBoxLayout& column)
{
    const auto [firstCaption, firstValue] = FirstLabelPair();
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (const int id : {firstCaption, firstValue, int{kSpanCaption}, int{kSpanValue}}) {
        // Only the two values stretch, so the captions keep their width and the values share the
        // rest of the row.
        if (CLabel* label = Label(id))
            row->addWidget(label, id == firstValue || id == kSpanValue ? 1 : 0);
    }
    column.addLayout(row);
}

void CTimeChartWnd::ExportAxisText(ExportFile& file)
{
    const auto [firstCaption, firstValue] = FirstLabelPair();
    // A label that does not exist gives an empty cell, so the export keeps its two rows of two
    // cells.
    const auto text = [this](int id) {
        const CLabel* label = Label(id);
        return label != nullptr ? label->Text() : QString();
    };
    file.WriteString(format::CsvRow({text(firstCaption), text(firstValue)}) + u'\n'
                     + format::CsvRow({text(kSpanCaption), text(kSpanValue)}) + u'\n' + u'\n');
}

void CTimeChartWnd::UpdateAxisLabels()
{
    // Only the two values are renewed below; the captions stay as CreateAxisLabels set them.
    CChartWndCfx::UpdateAxisLabels();
    if (CLabel* label = Label(FirstLabelPair().second))
        label->SetText(FirstPairValue());
    if (CLabel* label = Label(kSpanValue))
        label->SetText(TimeSettings().GetRangeCaption());
}

void CTimeChartWnd::UpdateStatusTexts()
{
    // Until a trace with a buffer has been read, no clock times are written, as there is no
    // refresh time to count them from.
    if (m_hasData)
        timecharts::WriteTimeLabels(Core().Model(), TimeSettings().GetRange());
}

// --- Chart

void CTimeChartWnd::InitChart()
{
    CChartWndCfx::InitChart();
    chart::ChartModel& model = Core().Model();
    model.begin();
    chart::Margins margins = model.margins();
    margins.right = kRightMargin;
    model.setMargins(margins);
    // Blanks the labels of ticks 0 to 10, so that no plain numbers show until UpdateStatusTexts
    // writes clock times.
    for (int tick = 0; tick <= kTimeLastTick; ++tick)
        model.setTickLabel(chart::AxisId::X, tick, QString());
    model.commit();
    ApplyAlertSettings();
    ShowTraceHint();
}

void CTimeChartWnd::ShowTraceHint()
{
    bool anyOn = false;
    for (int trace = 0; trace < timecharts::kTraces; ++trace) {
        const CPlotTraceSettings* settings = Settings()->GetTrace(trace);
        anyOn = anyOn || (settings != nullptr && settings->IsOn());
    }
    // A new chart has every trace off: it says where to switch one on instead of staying blank.
    const QString hint = anyOn ? QString() : StringTable::Instance().Text(timetext::kNoTraceOn);
    chart::ChartModel& model = Core().Model();
    // The overlay is set only when the text differs, since this runs at each refresh that is not
    // paused.
    if (model.overlayText(charttext::kStatusTextNumber) != hint)
        model.setOverlayText(charttext::kStatusTextNumber, hint);
}

timecharts::TraceLists CTimeChartWnd::Lists() const
{
    timecharts::TraceLists lists{};
    for (int trace = 0; trace < timecharts::kTraces; ++trace) {
        // A trace without a buffer stays null, which drops it from the drawing even though its old
        // points remain in m_lists. The pointers lead into this window's own lists and must not
        // outlive it.
        if (HasTraceBuffer(trace))
            lists[static_cast<std::size_t>(trace)] = &m_lists[static_cast<std::size_t>(trace)];
    }
    return lists;
}

timecharts::SeriesShown CTimeChartWnd::Shown() const
{
    timecharts::SeriesShown shown{};
    for (int trace = 0; trace < timecharts::kTraces; ++trace)
        shown[static_cast<std::size_t>(trace)] = IsSeriesVisible(trace);
    return shown;
}

void CTimeChartWnd::RefreshFromData()
{
    // Remembers whether new data led to this call before the flag is cleared. A redraw for another
    // reason keeps the old axis end.
    const bool afterData = m_refreshArmed;
    if (m_refreshArmed) {
        RefreshTimer().Stop();
        m_refreshArmed = false;
    }
    // The flag is already cleared at this point, so a notice that comes after the pause can arm a
    // redraw again. The points gathered meanwhile stay in the lists.
    if (IsPaused())
        return;
    // Must come before the axis range is applied, because GetXMin and GetXMax both count from
    // m_lastRefresh.
    if (afterData)
        m_lastRefresh = BKestorPtr().GetSessionTime();
    ApplyXAxisRange();
    const timecharts::TraceLists lists = Lists();
    const std::optional<std::pair<double, double>> clamp =
        ClampsValues() ? std::optional(std::pair(GetYMin(), GetYMax())) : std::nullopt;
    const double largest = timecharts::WriteSeries(Core().Model(), lists, timecharts::LongestList(lists), clamp);
    UpdateStatusTexts();
    ShowTraceHint();
    OnRefreshed(largest);
}

// --- Streams

int CTimeChartWnd::StartStream(int n)
{
    m_hasData = false;
    NotificationCallback* sink = MakeSink(n);
    Kestor* session = BKestorPtr().Get();
    // The result of opening is not kept; OnStreamData asks HasTraceBuffer instead and answers 1
    // when there is no buffer.
    if (sink != nullptr && session != nullptr)
        OpenTraceBuffer(n, *session, sink);
    // Points of an earlier stream go before the first read, so the list starts afresh with the new
    // buffer. The direct call then fetches what the buffer already holds, without waiting for a
    // notice.
    m_lists[static_cast<std::size_t>(n)].clear();
    return OnStreamData(n);
}

int CTimeChartWnd::OnStreamData(int n)
{
    // The range check comes first, since n also indexes m_lists below.
    if (n < 0 || n >= timecharts::kTraces || !HasTraceBuffer(n))
        return 1;
    timecharts::PointList& list = m_lists[static_cast<std::size_t>(n)];
    Kestor* session = BKestorPtr().Get();
    AddNewRecords(n, list, session != nullptr ? std::int64_t{session->getStartTime()} : 0);
    // Set after any read, even one that added no records.
    m_hasData = true;
    if (CPlotTraceSettings* trace = Settings()->GetTrace(n))
        trace->SetPointCount(static_cast<std::int32_t>(list.size()));
    ArmDataRefresh();
    // Answers 9 while the trace has no points at all, and 1 once it has some.
    return list.empty() ? 9 : 1;
}

int CTimeChartWnd::StopStream(int n)
{
    if (n < 0 || n >= timecharts::kTraces)
        return 0;
    // The buffer was opened with the sink, so it is closed before the sink is deleted.
    if (HasTraceBuffer(n))
        CloseTraceBuffer(n);
    DeleteSink(n);
    // The redraw takes the stopped trace off the chart, as Lists() now gives null for it.
    ArmDataRefresh();
    return 0;
}

void CTimeChartWnd::ArmDataRefresh()
{
    // A burst of notices shares one redraw: the first starts the 20 ms and later ones return here,
    // so steady data cannot keep pushing the redraw back.
    if (m_refreshArmed)
        return;
    m_refreshArmed = true;
    RefreshTimer().Start(kDataRefreshMs, true);
}

// --- Hover, replay time and export

int CTimeChartWnd::TimeAtPixel(int x, int y) const
{
    const chart::ChartValue value = Core().Model().pixelToValue(QPointF(x, y));
    // The fraction of a second is cut off, and 0 stands for no time, which GetHoverText relies on.
    return value.IsValid() ? static_cast<int>(value.x) : 0;
}

std::int64_t CTimeChartWnd::GetTimeAt(const QPoint& screen) const
{
    const QPoint point = Chart()->mapFromGlobal(screen);
    return TimeAtPixel(point.x(), point.y());
}

void CTimeChartWnd::OnChartMouseMove(int x, int y)
{
    // Stored before the base handles the move, so that a hover text requested from there uses the
    // new time.
    m_hoveredTime = TimeAtPixel(x, y);
    CChartWndCfx::OnChartMouseMove(x, y);
}

QString CTimeChartWnd::GetHoverText(int, int, int) const
{
    // The code, series and point are ignored; the text depends only on the time under the mouse
    // and may cover several traces.
    return m_hoveredTime != 0 ? HoverTextAt(m_hoveredTime) : QString();
}

QString CTimeChartWnd::HoverTextAt(int hoveredTime) const
{
    const timecharts::TraceLists lists = Lists();
    const std::vector<timecharts::HoverPick> picks =
        timecharts::PickHoverPoints(lists, Shown(), timecharts::LongestList(lists), hoveredTime, Style());
    return timecharts::HoverText(picks, StringTable::Instance().Text(timetext::kTrace), Style());
}

void CTimeChartWnd::ExportDataText(ExportFile& file)
{
    const timecharts::TraceLists lists = Lists();
    // Takes the same lists and visibility as the hover text, so a trace switched on or off changes
    // both alike.
    file.WriteString(timecharts::ExportText(lists, Shown(), timecharts::LongestList(lists),
                                            StringTable::Instance().Text(timetext::kTrace), GetExportXHeading(),
                                            GetExportYHeading(), Style()));
}

/*
 * Carries the channel charts from opening their buffers to an up-to-date axis, legend and status
 * text. SessionToOpen sets the have-data flag and decides whether there is a session to open on;
 * OpenDeviceBuffers then makes the two sinks. Their messages come back through event(), which arms
 * the pull timer, and a disarm is needed before a later notice can arm it again. Axis, bar width
 * and label updates do nothing until the have-data flag is set, so opening comes first.
 */
#include "charts/ui/CChannelChartWnd.h"

#include "charts/CChannelChartSettings.h"
#include "charts/ChannelAxis.h"
#include "charts/ChannelPositions.h"
#include "charts/ChartTexts.h"
#include "charts/DeviceBuffers.h"
#include "charts/DutyCycleData.h"

#include "bbc/BBCManager.h"
#include "ui/chart/ChartWidget.h"
#include "panels/CChannelSetEditor.h"
#include "session/BKestorPtr.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "window/GraphControlPanel.h"
#include "window/GraphWindowMessages.h"
#include "window/SettingChange.h"

#include <QBoxLayout>

namespace {

constexpr chart::LegendBlock::ColumnRule kLegendGrid{3, 4};

// Whatever is not the interferer notice lands in slot 1, so callers must pass one of the two
// notify messages; a third would share the network sink's slot.
std::size_t SinkSlot(int message)
{
    return message == graphmsg::kInterfererNotify ? 0 : 1;
}

}  // namespace

CChannelChartWnd::CChannelChartWnd(std::unique_ptr<CChannelChartSettings> settings, int titleId, int helpTopic)
    : m_titleId(titleId), m_helpTopic(helpTopic)
{
    m_showLegend = false;
    SetSettings(std::move(settings));
}

// The kind's part is already destroyed here and virtual calls stop at this class, so a kind cannot
// leave the closing of its own buffers to this call.
CChannelChartWnd::~CChannelChartWnd()
{
    DestroyWindow();
}

CChannelChartSettings& CChannelChartWnd::ChartSettings() const
{
    // The constructor was given settings of this family.
    return static_cast<CChannelChartSettings&>(*Settings());
}

const CChannelSetSettings* CChannelChartWnd::ChannelSet() const
{
    return &ChartSettings().ChannelSet();
}

void CChannelChartWnd::ShowHelp()
{
    UIUtilities::ShowHelpTopic(m_helpTopic);
}

QString CChannelChartWnd::GetTitle() const
{
    return StringTable::Instance().Text(m_titleId);
}

void CChannelChartWnd::OnGraphInit()
{
    m_legend = new chart::LegendBlock(this);
    m_legend->setObjectName(QStringLiteral("category legend"));
    // Clicks and hovers over the legend go to the window beneath it.
    m_legend->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_legend->setColumnRule(kLegendGrid);
    // Texts that do not fit end at a word; they never widen the window.
    m_legend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Remembered so that paintEvent can tell when the frame's colour has changed.
    m_legendBackground = GetFrameColour();
    m_legend->setColours(m_legendBackground, Qt::black);
    // Stays hidden until LayoutLegend finds entries in it.
    m_legend->hide();
    CChartWndCfx::OnGraphInit();
    // Opened before the next two steps, because both return at once while m_hasData is unset.
    OpenBuffers();
    ApplyXAxisRange();
    UpdateStatusTexts();
}

Kestor* CChannelChartWnd::SessionToOpen(int topMargin)
{
    // Set ahead of the early returns, so the axis and its labels are still laid out when no
    // session comes back, for instance with an idle sensor.
    m_hasData = true;
    if (BBCManager::GetInstance()->GetMonitoredChannelCount() == 0) {
        ShowStatusText(charttext::kNoMonitoredChannel);
        return nullptr;
    }
    ShowStatusText(0);
    SetTopMargin(topMargin);
    if (Machine().IsState(BSensorStateMachine::kIdle))
        return nullptr;
    return BKestorPtr().Get();
}

void CChannelChartWnd::ResumeIfPaused()
{
    if (!IsPaused())
        return;
    // Cleared before the button and the buffers are handled, so that both steps run with the
    // window already counted as running.
    m_paused = false;
    UpdatePauseButton();
    OpenBuffers();
}

bool CChannelChartWnd::ShowSelection(int topMargin)
{
    if (ChartSettings().ChannelSet().GetSelectedChannelCount() == 0) {
        ShowStatusText(charttext::kNoSelectedChannel);
        return false;
    }
    // With nothing monitored the text is left alone, so a message put up by SessionToOpen is not
    // wiped just because the channel set has a selection.
    if (BBCManager::GetInstance()->GetMonitoredChannelCount() > 0)
        ShowStatusText(0);
    SetTopMargin(topMargin);
    return true;
}

int CChannelChartWnd::ApplySettingChange(unsigned id, int value)
{
    // With buffers already open, the start just sets the flag and the base class is not asked. A
    // start while streaming, or with closed buffers, takes the base's path.
    if (id == settingchange::StartStreaming && !m_streaming && BuffersOpen()) {
        m_streaming = true;
        return 1;
    }
    return CChartWndCfx::ApplySettingChange(id, value);
}

void CChannelChartWnd::UpdateControlPanel()
{
    if (GraphControlPanel* panel = GetControlPanel())
        panel->FillGrid(CChannelSetEditor::kFirstRowId, false);
}

void CChannelChartWnd::LayoutAxisLabels(QBoxLayout& column)
{
    LayoutLabelRow(column, {kScaleCaption, kScaleValue});
    LayoutLegend(column);
}

void CChannelChartWnd::ShowAlertBands(const std::vector<channelcharts::AlertBand>& bands)
{
    chart::ChartModel& model = Chart()->model();
    model.begin();
    // The count is set first, so bands left from a longer earlier list go. An empty list sets 0
    // and the loop does not run.
    model.setColourBandCount(static_cast<int>(bands.size()));
    for (std::size_t k = 0; k < bands.size(); ++k)
        model.setColourBand(static_cast<int>(k), {bands[k].from, bands[k].to, bands[k].colour});
    model.commit();
}

void CChannelChartWnd::CreateScalePair()
{
    CLabel* caption = MakeLabel(kScaleCaption, kCaptionWidth, kLabelHeight);
    caption->SetBold(true, false);
    caption->SetText(GetScaleCaption());
    // The value label is made with width 0; its room comes from the stretch that LayoutLabelRow
    // gives to odd positions.
    MakeLabel(kScaleValue, 0, kLabelHeight)->SetText(GetScaleText());
}

void CChannelChartWnd::LayoutLabelRow(QBoxLayout& column, std::initializer_list<int> ids)
{
    // Missing labels are dropped before the stretch is given out by position, so a caption and its
    // value must exist together. For the scale pair the caption is at 0 with stretch 0 and the
    // value at 1 with stretch 1; a value on its own would move to 0 and lose its stretch.
    std::vector<CLabel*> labels;
    for (const int id : ids) {
        if (CLabel* label = Label(id))
            labels.push_back(label);
    }
    if (labels.empty())
        return;
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Captions keep their width; values share the rest.
    for (std::size_t i = 0; i < labels.size(); ++i)
        row->addWidget(labels[i], i % 2 == 1 ? 1 : 0);
    column.addLayout(row);
}

void CChannelChartWnd::LayoutLegend(QBoxLayout& column)
{
    if (m_legend != nullptr) {
        m_legend->setVisible(!m_legend->entries().empty());
        // isVisibleTo does not depend on the window itself being on screen, so a legend laid out
        // before the first show still gets its place.
        if (m_legend->isVisibleTo(this))
            column.addWidget(m_legend);
    }
}

void CChannelChartWnd::ShowLegendEntries(std::vector<chart::LegendEntry> entries)
{
    if (m_legend == nullptr)
        return;
    // Compared before setEntries replaces the old list. Going from 0 to 3 entries needs a new
    // layout, since the block has to appear; 3 new entries in place of 3 old ones need just a
    // repaint.
    const bool relayout = entries.size() != m_legend->entries().size();
    m_legend->setEntries(std::move(entries));
    if (relayout)
        BuildLayout(true);
    else
        m_legend->update();
}

int CChannelChartWnd::LegendShown() const
{
    return m_legend != nullptr ? static_cast<int>(m_legend->entries().size()) : 0;
}

void CChannelChartWnd::ShowStatusText(int textId)
{
    Chart()->model().setOverlayText(charttext::kStatusTextNumber,
                                    textId != 0 ? StringTable::Instance().Text(textId) : QString());
}

QString CChannelChartWnd::StatusText() const
{
    return Chart()->model().overlayText(charttext::kStatusTextNumber);
}

CGraphWnd::ChartWndCallback* CChannelChartWnd::ChartSink(int message) const
{
    return m_sinks[SinkSlot(message)].get();
}

CGraphWnd::ChartWndCallback* CChannelChartWnd::MakeSink(int message)
{
    std::unique_ptr<ChartWndCallback>& slot = m_sinks[SinkSlot(message)];
    // The assignment destroys the slot's previous sink, so pointers handed out for it earlier
    // dangle from here on.
    slot = std::make_unique<ChartWndCallback>(this, message);
    return slot.get();
}

void CChannelChartWnd::DropSinks()
{
    for (std::unique_ptr<ChartWndCallback>& sink : m_sinks)
        sink.reset();
    DisarmPullTimer();
}

void CChannelChartWnd::OpenDeviceBuffers(channelcharts::DeviceBuffers& buffers, Kestor& session)
{
    ChartWndCallback* interfererSink = MakeSink(graphmsg::kInterfererNotify);
    ChartWndCallback* bssSink = MakeSink(graphmsg::kBssNotify);
    // When Open answers true the timer is armed directly, without waiting for a sink to post its
    // message.
    if (buffers.Open(session, interfererSink, bssSink))
        OnChartBufferNotify();
}

void CChannelChartWnd::OnChartBufferNotify()
{
    // Later notices leave the running timer alone, so a steady stream of them cannot keep pushing
    // the pull back.
    if (m_timerArmed)
        return;
    m_timerArmed = true;
    PullTimer().Start(kPullPeriodMs, true);
}

void CChannelChartWnd::DisarmPullTimer()
{
    PullTimer().Stop();
    // If the flag stayed set, OnChartBufferNotify would return early on later notices and no
    // further pull would be started.
    m_timerArmed = false;
}

bool CChannelChartWnd::event(QEvent* event)
{
    // The sinks' messages arrive as Qt event type numbers, so they are matched here before the
    // base class sees the event.
    const int message = static_cast<int>(event->type());
    if (message == graphmsg::kInterfererNotify || message == graphmsg::kBssNotify) {
        // Taken before anything reads the buffer: a notice during the read posts again.
        if (ChartWndCallback* sink = ChartSink(message))
            sink->NoticeTaken();
        OnChartBufferNotify();
        return true;
    }
    return CChartWndCfx::event(event);
}

void CChannelChartWnd::paintEvent(QPaintEvent* event)
{
    CChartWndCfx::paintEvent(event);
    const QColor frame = GetFrameColour();
    // Comparing with the last colour given keeps ordinary repaints from setting the legend's
    // colours again.
    if (m_legend != nullptr && frame != m_legendBackground) {
        m_legendBackground = frame;
        m_legend->setColours(frame, Qt::black);
    }
}

void CChannelChartWnd::OnPointCountChanging(int)
{
    ShowLegendEntries({});
}

void CChannelChartWnd::OnChartResized()
{
    if (!m_hasData)
        return;
    SetBarWidth(channelcharts::kBarPixels);
    UpdateChannelLabels();
}

void CChannelChartWnd::ApplyXAxisRange()
{
    if (m_hasData)
        ApplyChannelAxis();
}

void CChannelChartWnd::UpdateStatusTexts()
{
    if (m_hasData)
        UpdateChannelLabels();
}

const BBCChannel* CChannelChartWnd::GetChannelAt(const QPoint& screen) const
{
    const QPoint point = Chart()->mapFromGlobal(screen);
    return ChannelAtPixel(point.x(), point.y());
}

void CChannelChartWnd::ApplyChannelAxis()
{
    channelcharts::ApplyChannelScale(Chart()->model(), ChartSettings().ChannelSet().GetSelectedChannelCount());
    SetBarWidth(channelcharts::kBarPixels);
    Core().MarkGroupsChanged();
    Core().Recompute();
}

void CChannelChartWnd::UpdateChannelLabels()
{
    const chart::ChartModel& model = Chart()->model();
    const chart::Margins margins = model.margins();
    // Width of the plot alone, which sets how many labels fit: a client width of 500 with margins
    // of 40 and 20 leaves 440 pixels.
    const int width = model.clientSize().width() - margins.left - margins.right;
    const channelcharts::ChannelPositions positions(*BBCManager::GetInstance(), ChartSettings().ChannelSet());
    channelcharts::ApplyChannelLabels(Chart()->model(), channelcharts::ChannelLabels(positions, width));
}

void CChannelChartWnd::SetUpStackedBars()
{
    chart::ChartModel& model = Chart()->model();
    model.setKind(chart::ChartKind::StackedBars);
    chart::Margins margins = model.margins();
    margins.right = kBarsRightMargin;
    // Starts from the default bottom margin and not the current one, so a repeated call does not
    // add a second text row: a default of 20 with a 15-pixel font gives 35 both times.
    margins.bottom = chart::Margins{}.bottom + Chart()->fontMetrics().height();
    model.setMargins(margins);
}

void CChannelChartWnd::SetTopMargin(int pixels)
{
    chart::ChartModel& model = Chart()->model();
    chart::Margins margins = model.margins();
    margins.top = pixels;
    model.setMargins(margins);
}

QString CChannelChartWnd::GroupName(int group) const
{
    return ChartSettings().ChannelSet().GetDisplayName(group);
}

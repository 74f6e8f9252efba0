/*
 * Shows a table of channel summaries fed by a session buffer. StartView gives the table its
 * monitored ids, then opens the buffer with a callback; notices arrive as events and arm a
 * one-shot timer, whose timeout copies the data and restores the selection by runtime id. Column
 * changes pass through ShowColumns, which hands ids to the model and widths to the header, keeping
 * the model's order the display order. The layout is saved when the sensor type changes and on
 * destruction. StopView closes the buffer before the callback is destroyed.
 */
#include "channels/ui/CChannelsView.h"

#include "channels/ChannelStringIds.h"
#include "channels/ui/CChannelsHeader.h"
#include "channels/ui/ChannelCellDelegate.h"
#include "channels/ui/ChannelWndCallback.h"
#include "channels/ui/ChannelsTableModel.h"
#include "alerts/CAlertSettings.h"
#include "pane/DeviceAlerts.h"
#include "pane/DevicePaneLinks.h"

#include "bbc/BBCChannel.h"
#include "bbc/BBCManager.h"
#include "ports/DevicePanePort.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "settings/CChannelsViewSettings.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <Kestor/KestorBuffers.h>

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The first view constructed; a further one works but is neither reachable here nor used by the
// device pane.
CChannelsView* g_instance = nullptr;

constexpr int kWifiSensor = 1;

CChannelsViewSettings& Settings()
{
    return CChannelsViewSettings::GetInstance(BLocalSettings::GetInstance());
}

}  // namespace

CChannelsView::CChannelsView(QWidget* parent) : CBaseView(parent)
{
    if (g_instance == nullptr) {
        g_instance = this;
        // The device pane rates a device's duty cycle against this view's channel summaries.
        DevicePaneLinks::Installed().deviceAlertLevel = [this](const NetworkDevice& record, DeviceKind kind, int,
                                                              QString& text) {
            const CAlertSettings* alerts = CAlertSettings::GetInstance();
            // Without alert settings no device is rated: the level is 0 and the text stays
            // untouched.
            if (alerts == nullptr)
                return 0;
            return devicealerts::GetDeviceAlertLevel(
                record, kind, *alerts,
                [this](std::uint32_t runtimeId) { return FindSummary(static_cast<std::int32_t>(runtimeId)); }, text);
        };
    }
    // The string holds several items parted by line ends; index 1 takes the second, so "A\nB"
    // gives "B".
    setWindowTitle(StringText(130).section(QLatin1Char('\n'), 1, 1));
    m_form = FormLoader::Load(kTemplateId, nullptr);
    if (m_form == nullptr)
        m_form = new QWidget;
    m_list = FormLoader::Control<QTableView>(*m_form, kListId);
    if (m_list == nullptr) {
        // A form without the list (no language loaded) still gets one.
        m_list = new QTableView(m_form);
        m_list->setObjectName(FormLoader::ControlName(kListId));
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The form was made without a parent; adding it to the layout makes this view its owner.
    outer->addWidget(m_form);
    const int margin = UIUtilities::IsSmallScreen() ? 0 : kMargin;
    auto* inner = new QVBoxLayout(m_form);
    inner->setContentsMargins(margin, margin, margin, margin);
    inner->addWidget(m_list);

    // The cells' sources come with the first refresh: a view without a session makes no
    // band/channel manager.
    m_model = new ChannelsTableModel(m_table, this);
    m_header = new CChannelsHeader(m_list);
    m_list->setModel(m_model);
    m_list->setHorizontalHeader(m_header);
    m_delegate = new ChannelCellDelegate(this);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowListMenu(position, m_list->viewport()->mapToGlobal(position)); });
    connect(m_header, &QHeaderView::sectionClicked, this, &CChannelsView::SortByColumn);
    connect(m_header, &QHeaderView::sectionMoved, this, &CChannelsView::OnSectionMoved);
    connect(m_header, &CChannelsHeader::headerMenuRequested, this, &CChannelsView::ShowHeaderMenu);
    ApplyBackground();

    // The sensor kind picks the stored column set, so it has to be known before BuildColumns.
    m_isWifi = BSensorStateMachine::GetInstance().GetSensorType() == kWifiSensor;
    m_delegate->SetWifi(m_isWifi);
    BuildColumns();
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CChannelsView::OnRefreshTimer);
    // Registered only after the model, header and delegate exist, because the state callbacks use
    // them.
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
    // Opened while a session runs: the machine's start went by.
    if (BKestorPtr())
        StartView();
}

CChannelsView::~CChannelsView()
{
    // The registration is given up first, ahead of the teardown of what its callbacks work on.
    m_registration = {};
    // The child widgets live until the base destructor runs, so the columns and widths can still
    // be read here.
    SaveColumns();
    StopView();
    if (g_instance == this) {
        g_instance = nullptr;
        // The installed function captures this view and must not outlive it.
        DevicePaneLinks::Installed().deviceAlertLevel = nullptr;
    }
}

CChannelsView* CChannelsView::GetInstance()
{
    return g_instance;
}

// --- Session data

void CChannelsView::StartView()
{
    // Makes a repeated start harmless to the old buffer: it is closed before a new one is opened.
    StopView();
    m_model->SetSources(ChannelCellSources::Current());
    const BBCManager* manager = m_model->Sources().channels;
    // Without a manager the table starts empty and shows its two rows for no channels.
    m_table.Start(manager != nullptr ? ChannelTable::MonitoredRuntimeIds(*manager) : std::vector<std::int32_t>{});
    m_delegate->SetHasChannels(!m_table.MonitoredIds().empty());
    m_model->Reset();
    // The callback has to exist before the buffer is opened, since the buffer is given a plain
    // pointer to it.
    m_callback = std::make_unique<ChannelWndCallback>(this);
    BKestorPtr session;
    if (session)
        m_buffer = session->openChannelSummaryBuffer(m_callback.get());
    // Arms a first refresh without waiting for a notice. If no buffer was opened, the monitored
    // channels stay listed without summaries.
    if (m_buffer != nullptr)
        OnChannelData();
}

void CChannelsView::StopView()
{
    // close returns once no notification is in flight: then the sink can go.
    if (m_buffer != nullptr) {
        // The refresh timer is not stopped here; should it still fire, RefreshChannels returns at
        // once for want of a buffer.
        m_buffer->close();
        m_buffer = nullptr;
    }
    m_callback.reset();
    m_table.Stop();
    // The model is reset right after the table drops its rows, so the list does not go on showing
    // them.
    m_model->Reset();
}

bool CChannelsView::event(QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(ChannelDataNotice::kType))
        return CBaseView::event(event);
    OnChannelData();
    return true;
}

void CChannelsView::OnChannelData()
{
    // A running timer is left alone, so steady notices cannot keep pushing the refresh back:
    // notices at 0 and 400 ms lead to one refresh at about 1000 ms.
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
}

void CChannelsView::OnRefreshTimer()
{
    // Notifications from here on post again: they arm the next refresh.
    if (m_callback)
        m_callback->NoticeTaken();
    RefreshChannels();
    // The pane's duty cycle ratings come from the summaries just replaced.
    RedrawDevicePane();
}

void CChannelsView::RedrawDevicePane()
{
    if (DevicePanePort* pane = DevicePanePort::Installed())
        pane->RedrawTree();
}

void CChannelsView::RefreshChannels()
{
    // The flag turns away a nested call made while a refresh is under way.
    if (m_buffer == nullptr || m_refreshing)
        return;
    m_refreshing = true;
    // Remembered as a runtime id because the refresh may re-sort the rows, after which the same
    // row number can mean another channel.
    const std::int32_t selected = SelectedRuntimeId();
    m_model->SetSources(ChannelCellSources::Current());
    // The membership test below uses the same manager as the cells' sources, fetched anew for this
    // refresh.
    const BBCManager* manager = m_model->Sources().channels;
    m_table.Refresh(*m_buffer, [manager](std::int32_t id) {
        return manager != nullptr && ChannelTable::IsMonitored(*manager, id);
    });
    m_model->Update();
    if (selected != 0)
        SelectRuntimeId(selected);
    ++m_refreshCount;
    m_refreshing = false;
}

// --- Selection

std::int32_t CChannelsView::SelectedRuntimeId() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // 0 stands both for no selection and for a selected row without a channel, such as the hint
    // shown when none is monitored.
    return rows.isEmpty() ? 0 : m_table.RowRuntimeId(rows.first().row());
}

void CChannelsView::SelectRuntimeId(std::int32_t runtimeId)
{
    const int row = m_table.RowOf(runtimeId);
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // When the channel is already selected in its row, the list is neither reselected nor
    // scrolled, so a refresh does not disturb the user's scroll position.
    if (row >= 0 && !rows.isEmpty() && rows.first().row() == row)
        return;
    m_list->clearSelection();
    // A channel that has lost its row leaves the selection empty. With 3 monitored channels only
    // rows 0 to 2 can be selected here.
    if (row < 0 || row >= static_cast<int>(m_table.MonitoredIds().size()))
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
}

std::int32_t CChannelsView::RuntimeIdOf(const BBCChannelizationID& id) const
{
    // With nothing monitored the answer is known before the manager is asked for.
    if (m_table.MonitoredIds().empty())
        return 0;
    const BBCManager* manager = BBCManager::GetInstance();
    const BBCChannel* channel = manager != nullptr ? manager->GetChannel(id) : nullptr;
    std::int32_t runtimeId = 0;
    return channel != nullptr && channel->GetRuntimeId(runtimeId) ? runtimeId : 0;
}

void CChannelsView::SelectChannel(const BBCChannelizationID& id)
{
    if (const std::int32_t runtimeId = RuntimeIdOf(id); runtimeId != 0)
        SelectRuntimeId(runtimeId);
}

bool CChannelsView::HasChannel(const BBCChannelizationID& id) const
{
    const std::int32_t runtimeId = RuntimeIdOf(id);
    return runtimeId != 0 && m_table.HasChannel(runtimeId);
}

const ChannelSummary* CChannelsView::FindSummary(std::int32_t runtimeId) const
{
    // The pointer is to the table's own data, which Start, Stop and Refresh replace or drop: use
    // it at once and do not keep it.
    return m_table.FindSummary(runtimeId);
}

// --- Columns

int CChannelsView::Kind() const
{
    return m_isWifi ? CChannelsViewSettings::kWifiKind : CChannelsViewSettings::kOtherKind;
}

std::vector<int> CChannelsView::ColumnWidths() const
{
    std::vector<int> widths;
    // Read by logical index, which equals display order because OnSectionMoved undoes the header's
    // own moves.
    for (int section = 0; section < m_header->count(); ++section)
        widths.push_back(m_header->sectionSize(section));
    return widths;
}

void CChannelsView::ShowColumns(std::vector<int> ids, const std::vector<int>& widths)
{
    // The columns are set first, since the widths can only be applied to sections that exist.
    // Callers read the old widths before coming here.
    m_model->SetColumns(std::move(ids));
    for (std::size_t section = 0; section < widths.size() && static_cast<int>(section) < m_header->count(); ++section)
        m_header->resizeSection(static_cast<int>(section), widths[section]);
    const std::vector<int>& shown = m_model->Columns();
    // A sort column that is not shown yields the position after the last section, which leaves the
    // header without an arrow.
    const auto sorted = std::find(shown.begin(), shown.end(), m_table.SortKeyInUse().columnId);
    m_header->SetSortIndicator(static_cast<int>(sorted - shown.begin()), m_table.SortKeyInUse().ascending);
    m_header->updateGeometry();
}

void CChannelsView::ApplySort(const channelcolumn::SortKey& key)
{
    // The rows are sorted before the model is told to update, so the list repaints in the new
    // order.
    m_table.Sort(key);
    const std::vector<int>& shown = m_model->Columns();
    const auto sorted = std::find(shown.begin(), shown.end(), key.columnId);
    m_header->SetSortIndicator(static_cast<int>(sorted - shown.begin()), key.ascending);
    m_model->Update();
}

void CChannelsView::BuildColumns()
{
    const CChannelsViewSettings& settings = Settings();
    const int kind = Kind();
    std::vector<int> ids;
    std::vector<int> widths;
    for (const int id : settings.GetColumns(kind)) {
        // Stored ids of the other sensor kind and repeated ones are skipped. Ids and widths grow
        // together, so one index fits both lists.
        if (!CChannelsViewSettings::IsKindColumn(kind, id) || std::find(ids.begin(), ids.end(), id) != ids.end())
            continue;
        ids.push_back(id);
        widths.push_back(settings.GetColumnWidth(kind, id));
    }
    // Nothing usable in the settings still gives one column. RemoveColumn and OnSectionMoved treat
    // position 0 as the channel column.
    if (ids.empty() || ids.front() != channelcolumn::kChannel) {
        ids.insert(ids.begin(), channelcolumn::kChannel);
        widths.insert(widths.begin(), settings.GetColumnWidth(kind, channelcolumn::kChannel));
    }
    // The key is checked against the ids before they are moved into ShowColumns, which leaves this
    // list unusable.
    const channelcolumn::SortKey key = channelcolumn::CheckedSortKey(settings.GetSortColumnId(), settings.GetSortDirection(), ids);
    ShowColumns(std::move(ids), widths);
    // ShowColumns placed the arrow by the previous key; this sorts by the new one and places the
    // arrow again.
    ApplySort(key);
}

void CChannelsView::SaveColumns()
{
    // Stored under the current sensor kind, so a change of kind must save before it switches.
    channelcolumn::SaveColumns(Settings(), Kind(), m_model->Columns(), ColumnWidths(), m_table.SortKeyInUse());
}

void CChannelsView::InsertColumnAt(int columnId, int clickedIndex)
{
    std::vector<int> ids = m_model->Columns();
    // A column that is already shown, or that the sensor kind does not have, is ignored.
    if (!CChannelsViewSettings::IsKindColumn(Kind(), columnId) || std::find(ids.begin(), ids.end(), columnId) != ids.end())
        return;
    // The live widths are taken, so sizes the user has dragged survive; only the new column gets
    // its stored width.
    std::vector<int> widths = ColumnWidths();
    const int position = channelcolumn::InsertPosition(clickedIndex, static_cast<int>(ids.size()));
    ids.insert(ids.begin() + position, columnId);
    widths.insert(widths.begin() + position, Settings().GetColumnWidth(Kind(), columnId));
    ShowColumns(std::move(ids), widths);
    RefreshChannels();
}

void CChannelsView::RemoveColumn(int index)
{
    std::vector<int> ids = m_model->Columns();
    // Refuses the channel column at 0 as well as -1, the index of a click outside the sections.
    if (index <= 0 || index >= static_cast<int>(ids.size()))
        return;
    std::vector<int> widths = ColumnWidths();
    const int removed = ids[static_cast<std::size_t>(index)];
    ids.erase(ids.begin() + index);
    widths.erase(widths.begin() + index);
    // Sorting falls back to the default key before ShowColumns runs, which then puts the arrow on
    // that key's column.
    if (removed == m_table.SortKeyInUse().columnId)
        m_table.Sort({});
    ShowColumns(std::move(ids), widths);
    RefreshChannels();
}

void CChannelsView::ResetColumns()
{
    Settings().ResetColumns(Kind());
    BuildColumns();
}

void CChannelsView::SortByColumn(int index)
{
    const std::int32_t selected = SelectedRuntimeId();
    const int id = m_header->GetColumnId(index);
    const channelcolumn::SortKey current = m_table.SortKeyInUse();
    // A new column starts ascending and the current one flips: clicking the ascending sort column
    // gives descending, and clicking another gives ascending there.
    const channelcolumn::SortKey next = channelcolumn::CheckedSortKey(
        id, id != current.columnId ? true : !current.ascending, m_model->Columns());
    ApplySort(next);
    // The list follows the selected channel to its new row; without one it returns to the top.
    if (selected != 0)
        SelectRuntimeId(selected);
    else
        m_list->scrollToTop();
}

void CChannelsView::OnSectionMoved(int /*logicalIndex*/, int oldVisualIndex, int newVisualIndex)
{
    // The model's columns stay in display order: Qt's move is undone and, when allowed, made
    // in the model. The channel column never moves, nor does another go before it.
    {
        // moveSection would emit sectionMoved again and bring the call back here.
        const QSignalBlocker quiet(m_header);
        m_header->moveSection(newVisualIndex, oldVisualIndex);
    }
    if (oldVisualIndex == 0 || newVisualIndex == 0)
        return;
    std::vector<int> ids = m_model->Columns();
    std::vector<int> widths = ColumnWidths();
    if (oldVisualIndex >= static_cast<int>(ids.size()) || newVisualIndex >= static_cast<int>(ids.size()))
        return;
    // Taking 1 to 3 in a, b, c, d removes b, leaving a, c, d, and inserts it at 3: a, c, d, b. The
    // target needs no correction after the removal.
    const auto move = [oldVisualIndex, newVisualIndex](std::vector<int>& values) {
        const int value = values[static_cast<std::size_t>(oldVisualIndex)];
        values.erase(values.begin() + oldVisualIndex);
        values.insert(values.begin() + newVisualIndex, value);
    };
    move(ids);
    move(widths);
    ShowColumns(std::move(ids), widths);
}

// --- Looks

void CChannelsView::ApplyBackground()
{
    QPalette colours = m_form->palette();
    colours.setColor(QPalette::Window,
                     UIUtilities::BlendColors(UIUtilities::GetThemeColor(0), Qt::white, kBackgroundBlendWeight));
    m_form->setPalette(colours);
    // Without this Qt would not paint the palette's window colour behind a child widget.
    m_form->setAutoFillBackground(true);
}

void CChannelsView::OnThemeChanged()
{
    ApplyBackground();
}

// --- The sensor state machine

void CChannelsView::OnStateChanged(int oldState, int newState)
{
    // Leaving idle for live or playback refreshes at once instead of waiting for the timer;
    // without an open buffer it does nothing.
    if (oldState == BSensorStateMachine::kIdle &&
        (newState == BSensorStateMachine::kLive || newState == BSensorStateMachine::kPlayback))
        RefreshChannels();
}

void CChannelsView::OnRunningChanged(bool running)
{
    if (running)
        StartView();
    else
        StopView();
}

void CChannelsView::OnSensorTypeChanged(int newSensorType)
{
    // Saved while m_isWifi still names the old kind; otherwise the old columns would be stored
    // under the new one.
    SaveColumns();
    m_isWifi = newSensorType == kWifiSensor;
    m_delegate->SetWifi(m_isWifi);
    BuildColumns();
}

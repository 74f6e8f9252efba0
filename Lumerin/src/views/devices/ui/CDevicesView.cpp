/*
 * Runs the devices table on the GUI thread, from the session's device buffers to the painted rows.
 * A start fills the list from what the buffers hold; later records wait in the feed's inbox, and a
 * posted event starts the short timer that hands them to a merge. The merge advances through
 * events the view posts to itself, and its end changes the list inside a model batch, with the
 * selection marked before and restored after. Sorting, date formats and group toggles first
 * complete a running merge, while age-out and up-time refreshes wait if rows are being placed.
 * Column order, widths and sort keys are saved before the mode changes or the view goes.
 */
#include "devices/ui/CDevicesView.h"

#include "devices/DevicesColumnLayout.h"
#include "devices/DevicesExport.h"
#include "pane/DevicePaneLinks.h"
#include "devices/ui/CDevicesHeader.h"
#include "devices/ui/DevicesItemDelegate.h"
#include "devices/ui/DevicesTableModel.h"
#include "finder/ui/CDevFinderView.h"
#include "ports/DeviceTrapPort.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "settings/CDevicesViewSettings.h"
#include "support/StringTable.h"
#include "texts/ViewStringIds.h"
#include "ui/KeyboardContextMenu.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/ActiveView.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// Set by the constructor and cleared by the destructor, so the static calls can find the view or
// learn that there is none.
CDevicesView* s_instance = nullptr;

constexpr int kMargin = 10;
constexpr int kSpacing = 4;
constexpr int kTitlePixelHeight = 14;
constexpr int kTitleWeight = 500;

// A mode other than kListMode counts as the tree, so an unknown stored value still gives a usable
// view.
DeviceListMode ListModeOf(int mode)
{
    return mode == CDevicesViewSettings::kListMode ? DeviceListMode::List : DeviceListMode::Tree;
}

}  // namespace

CDevicesView::CDevicesView(QWidget* parent)
    : CBaseView(parent),
      m_settings(CDevicesViewSettings::GetInstance(BLocalSettings::GetInstance())),
      m_mode(m_settings.GetDefaultViewMode()),
      // A plain posted event: nothing of ours is made on the delivery thread for the GUI thread to read.
      m_feed([this] { QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kRecordsNotice))); }),
      m_channelText(m_feed, [] { return std::int64_t{BSensorStateMachine::GetInstance().GetDataTime()}; })
{
    s_instance = this;
    // A network category chosen in the device pane shows here too.
    DevicePaneLinks::Installed().applyNetworkCategory = [this](const Bss& record, int category) {
        ApplyNetworkCategory(record, category);
    };
    // Each start takes the session's sources; until then the list knows none.
    m_list = std::make_unique<DeviceRowList>(m_settings, DeviceRowContext{DeviceTextSources{}, ListModeOf(m_mode), 0, QByteArray()});
    m_list->SetInterfererTap([](const Interferer& record) {
        if (DeviceTrapPort* traps = DeviceTrapPort::Installed())
            traps->OnInterfererUpdate(record);
    });
    // The model refers to the list, so the list has to exist first.
    m_model = std::make_unique<DevicesTableModel>(*m_list, StringTable::Instance().Text(kPlaceholderText));
    m_panel = std::make_unique<CDevicesViewControl>(*this, m_settings);
    if (CSpectrumControlBar* host = CSpectrumControlBar::GetInstance())
        host->AddControl(m_panel.get());
    // The layout comes first: BuildColumns works on the header and delegate made there, and needs
    // the model already set on the table.
    BuildLayout();
    BuildColumns();

    // The rows' texts are made on the merge's own thread; a plain posted event brings the merge
    // back here.
    m_merge.SetRowsMadeNotice(
        [this] { QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kRowsMadeNotice))); });
    m_mergeTimer.setSingleShot(true);
    m_mergeTimer.setInterval(kMergeIntervalMs);
    connect(&m_mergeTimer, &QTimer::timeout, this, &CDevicesView::MergePosted);
    m_ageOutTimer.setInterval(kAgeOutIntervalMs);
    connect(&m_ageOutTimer, &QTimer::timeout, this, &CDevicesView::AgeOutDevices);
    m_upTimeTimer.setInterval(kUpTimeIntervalMs);
    connect(&m_upTimeTimer, &QTimer::timeout, this, &CDevicesView::UpdateUpTimes);
    m_focusTimer.setSingleShot(true);
    m_focusTimer.setInterval(kFocusDelayMs);
    connect(&m_focusTimer, &QTimer::timeout, this, [this] {
        // Only while the view is still the active one: focus would activate its frame again.
        if (IsActiveFrameView(*this))
            m_table->setFocus(Qt::OtherFocusReason);
    });
    // Registered once the list, table and timers exist, because OnRunningChanged may start or stop
    // the view and uses them all.
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
    // A session may already be running when the view opens; without one this returns at once and
    // OnRunningChanged starts the view later.
    StartView();
}

CDevicesView::~CDevicesView()
{
    // The registration goes first, so that no running change starts the view again while it is
    // being taken down.
    m_registration = {};
    CSpectrumControlBar* host = CSpectrumControlBar::GetInstance();
    if (host != nullptr && IsActiveFrameView(*this))
        host->HideControl();
    // Saved while the model is still on the table: without a model the header has no sections, and
    // the order and widths would be lost.
    SaveColumnLayout();
    m_settings.SetDefaultViewMode(m_mode);
    StopView();
    // The table is a child widget, deleted by the QWidget base after the members are gone, so it
    // lets go of m_model here.
    m_table->setModel(nullptr);
    // If another view has since become the instance, its pointer and its category callback are
    // left alone.
    if (s_instance == this) {
        s_instance = nullptr;
        DevicePaneLinks::Installed().applyNetworkCategory = nullptr;
    }
}

CDevicesView* CDevicesView::GetInstance()
{
    return s_instance;
}

void CDevicesView::BuildLayout()
{
    // The form or either control may be missing; a plain widget with the control's object name
    // then takes its place, so the code below can rely on both pointers.
    QWidget* form = FormLoader::Load(kTemplateId, this);
    m_title = form != nullptr ? FormLoader::Control<QLabel>(*form, kTitleLabel) : nullptr;
    m_table = form != nullptr ? FormLoader::Control<QTableView>(*form, kListControl) : nullptr;
    if (m_title == nullptr) {
        m_title = new QLabel();
        m_title->setObjectName(FormLoader::ControlName(kTitleLabel));
    }
    if (m_table == nullptr) {
        m_table = new QTableView();
        m_table->setObjectName(FormLoader::ControlName(kListControl));
    }
    // Must come before the form is deleted, since a QWidget deletes its children with it.
    m_title->setParent(this);
    m_table->setParent(this);
    // The controls now belong to the view; the form's empty shell goes.
    delete form;

    QFont titleFont(StringTable::Instance().Text(kTitleFaceText));
    titleFont.setPixelSize(kTitlePixelHeight);
    titleFont.setWeight(static_cast<QFont::Weight>(kTitleWeight));
    titleFont.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    m_title->setFont(titleFont);

    m_header = new CDevicesHeader(m_table);
    m_table->setHorizontalHeader(m_header);
    m_delegate = new DevicesItemDelegate(m_table);
    m_table->setItemDelegate(m_delegate);
    m_table->setModel(m_model.get());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height taken from the font: a font 16 pixels high gives rows of 20.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    // Two filters are needed: mouse presses go to the viewport, while keys and the keyboard's menu
    // request go to the table itself.
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    // The placeholder's text runs across the whole row.
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] {
        // Spans belong to the table and outlast a reset, so the placeholder's old span would
        // otherwise cover the first real row. With a single column no span is set, as Qt refuses a
        // span of one cell.
        m_table->clearSpans();
        if (m_list->IsPlaceholderShown() && m_model->columnCount() > 1)
            m_table->setSpan(0, 0, 1, m_model->columnCount());
    });
    connect(m_header, &QHeaderView::sectionClicked, this, &CDevicesView::OnColumnClicked);
    connect(m_header, &CDevicesHeader::ColumnMenuRequested, this, &CDevicesView::ShowColumnMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) {
                // For a scroll area the position is in viewport coordinates, so the viewport maps
                // it to the screen.
                ShowRowMenu(m_table->indexAt(position), m_table->viewport()->mapToGlobal(position));
            });
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const DeviceRow* row = RowAt(index);
        if (row != nullptr && !DeviceRowList::IsGroup(*row))
            OpenSummary(*row);
    });

    auto* layout = new QVBoxLayout(this);
    const int margin = UIUtilities::IsSmallScreen() ? 0 : kMargin;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(UIUtilities::IsSmallScreen() ? 0 : kSpacing);
    layout->addWidget(m_title);
    layout->addWidget(m_table, 1);
}

// --- Columns

int CDevicesView::ColumnIdAt(int logicalIndex) const
{
    // A logical index is a place in the model's column list and does not change when the user
    // drags a header section. An index outside the list gives -1.
    const std::vector<int>& ids = m_model->Columns();
    return logicalIndex >= 0 && logicalIndex < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(logicalIndex)]
                                                                            : -1;
}

std::vector<int> CDevicesView::DisplayedColumns() const
{
    // Walks the visual places: with model columns 5, 7, 9 and the third dragged to the front, the
    // result is 9, 5, 7.
    std::vector<int> ids;
    for (int visual = 0; visual < m_header->count(); ++visual)
        ids.push_back(ColumnIdAt(m_header->logicalIndex(visual)));
    return ids;
}

void CDevicesView::BuildColumns()
{
    // Taken before the columns and the order change, so that the view scrolls to the selected row
    // afterwards only if the user could see it before.
    const bool selectionVisible = IsSelectionVisible();
    const std::vector<int>& ids = m_settings.GetColumns(m_mode);
    m_model->SetColumns(ids);
    m_header->SetTreeMode(m_mode == CDevicesViewSettings::kTreeMode);
    m_delegate->SetTreeMode(m_mode == CDevicesViewSettings::kTreeMode);
    for (int logical = 0; logical < m_header->count(); ++logical) {
        // Undoes earlier drags by moving each section to its own logical place, from left to
        // right. From the order 2, 0, 1, moving 0 gives 0, 2, 1 and moving 1 gives 0, 1, 2; places
        // already settled are not disturbed.
        m_header->moveSection(m_header->visualIndex(logical), logical);
        m_header->resizeSection(logical, m_settings.GetColumnWidth(ColumnIdAt(logical)));
    }
    m_keys = devicescolumns::KeysFromSettings(m_settings, ids);
    ApplySortKeys();
    if (selectionVisible)
        EnsureSelectionVisible();
}

void CDevicesView::SaveColumnLayout()
{
    std::vector<int> widths;
    // The live keys hold logical positions, but the columns are saved in display order and become
    // the logical order when they are next built. The copy therefore takes visual positions: a key
    // on logical column 2 that was dragged to the front is saved as 0. m_keys itself stays
    // unchanged.
    DevicesSortKeys shownKeys = m_keys;
    for (int key : {DevicesSortKeys::kPrimary, DevicesSortKeys::kSecondary})
        shownKeys[key].position = m_header->visualIndex(m_keys[key].position);
    for (int visual = 0; visual < m_header->count(); ++visual)
        widths.push_back(m_header->sectionSize(m_header->logicalIndex(visual)));
    devicescolumns::SaveLayout(m_settings, m_mode, DisplayedColumns(), widths, shownKeys);
}

void CDevicesView::ApplySortKeys()
{
    // The running merge is ended under the old order before the list is given a new one.
    CompleteMerge();
    KeepSelectionThrough([this] {
        m_header->SetSortKeys(m_keys);
        m_list->SetOrder(DeviceRowOrder(m_mode == CDevicesViewSettings::kTreeMode, m_keys,
                                        [this](int position) { return ColumnIdAt(position); }));
        // Reports a change each time, so the selection is put back by key even if the new order
        // happens to match the old.
        return true;
    });
}

void CDevicesView::OnColumnClicked(int logicalIndex)
{
    // A user who has scrolled away from the selected row is not pulled back to it by a sort.
    const bool selectionVisible = IsSelectionVisible();
    m_keys.Click(logicalIndex, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    ApplySortKeys();
    if (selectionVisible)
        EnsureSelectionVisible();
}

void CDevicesView::AddColumn(int columnId, int logicalIndex)
{
    std::vector<int> ids = m_model->Columns();
    // The new column goes to the right of the given one, or to the end for a negative index: with
    // five columns, 1 gives place 2 and -1 gives place 5.
    const int at = logicalIndex < 0 ? static_cast<int>(ids.size()) : logicalIndex + 1;
    std::vector<int> widths;
    for (int logical = 0; logical < m_header->count(); ++logical)
        widths.push_back(m_header->sectionSize(logical));
    ids.insert(ids.begin() + at, columnId);
    // The width goes in at the same place as the id, so both lists still match by logical index
    // when the widths are written back after SetColumns.
    widths.insert(widths.begin() + at, m_settings.GetColumnWidth(columnId));
    m_model->SetColumns(ids);
    for (int logical = 0; logical < m_header->count(); ++logical)
        m_header->resizeSection(logical, widths[static_cast<std::size_t>(logical)]);
    // Sort keys name columns by logical position, so an insertion can shift them; the header is
    // told only when they report a change.
    if (m_keys.ColumnInserted(at))
        m_header->SetSortKeys(m_keys);
}

void CDevicesView::RemoveColumn(int logicalIndex)
{
    std::vector<int> ids = m_model->Columns();
    // The first column cannot be removed, and -1 or an index past the end is ignored.
    if (logicalIndex < 1 || logicalIndex >= static_cast<int>(ids.size()))
        return;
    std::vector<int> widths;
    for (int logical = 0; logical < m_header->count(); ++logical)
        widths.push_back(m_header->sectionSize(logical));
    ids.erase(ids.begin() + logicalIndex);
    widths.erase(widths.begin() + logicalIndex);
    m_model->SetColumns(ids);
    for (int logical = 0; logical < m_header->count(); ++logical)
        m_header->resizeSection(logical, widths[static_cast<std::size_t>(logical)]);
    // The rows keep their order until the next sort.
    if (m_keys.ColumnRemoved(logicalIndex))
        m_header->SetSortKeys(m_keys);
}

// --- Start and stop

void CDevicesView::UpdateTitle()
{
    // Only the first line of the text is used, without its ampersands: "&A\nB" becomes "A".
    const QString name = StringTable::Instance().Text(kTitleText).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('&'));
    UIUtilities::SetWindowTextRefresh(m_title, name + QStringLiteral(": ") + m_settings.GetAgeOutText()
                                                   + QStringLiteral(", ") + m_settings.GetChannelFilterText());
}

void CDevicesView::StartView()
{
    // Without a running session nothing is touched, neither the title nor the timers.
    if (!BSensorStateMachine::GetInstance().IsSessionRunning())
        return;
    UpdateTitle();
    // A view already started keeps its timers and is only filled again. The age-out timer stays
    // off when the age-out time is 0; a changed time takes effect through Restart, which stops the
    // timers first.
    if (!m_started) {
        if (m_settings.GetAgeOutSeconds() != 0 && !m_ageOutTimer.isActive())
            m_ageOutTimer.start();
        if (!m_upTimeTimer.isActive())
            m_upTimeTimer.start();
    }
    BKestorPtr session;
    if (!session || !m_feed.Open(*session.Get())) {
        // Stops the timers started above and clears the list before the prompt comes up.
        StopView();
        ShellPrompts::AskString(viewtext::kDeviceBuffersRefused, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return;
    }
    m_started = true;
    // This session's classifiers, categories and channels, and the date format of now.
    m_list->Context() = DeviceRowContext::Current(ListModeOf(m_mode));
    // The clearing and the whole fill reach the table as one notice instead of one per record.
    m_model->BeginBatch();
    // The fill holds whatever a running merge was placing.
    m_merge.Clear();
    m_list->Clear();
    m_list->BeginFill();
    for (PostedDeviceRecord& posted : m_feed.CopyAll())
        m_list->OnDeviceRecord(std::move(posted.record), posted.kind);
    m_list->EndFill();
    m_model->EndBatch();
}

void CDevicesView::StopView()
{
    // This may run on a view that never started or is already stopped: StartView calls it on
    // failure, and the destructor calls it in either state.
    m_ageOutTimer.stop();
    m_upTimeTimer.stop();
    m_mergeTimer.stop();
    // m_mergeStepPosted is not reset here: a step event already in the queue still arrives, clears
    // the flag and finds no merge to continue.
    m_merge.Clear();
    m_followed.reset();
    m_ageOutDue = false;
    m_upTimesDue = false;
    // The buffers close before anything they post to goes; what they posted is freed.
    m_feed.Close();
    m_list->Clear();
    m_channelText.Forget();
    m_started = false;
}

void CDevicesView::Restart()
{
    // The stop clears m_started, which makes the start go through the timer setup again with the
    // current settings.
    StopView();
    StartView();
}

void CDevicesView::SetViewMode(int mode)
{
    mode = mode == CDevicesViewSettings::kListMode ? CDevicesViewSettings::kListMode : CDevicesViewSettings::kTreeMode;
    if (mode == m_mode)
        return;
    // The order matters: the layout is saved under the old m_mode, the stop ends any merge before
    // the columns change, and the new columns and sort keys are in place before StartView fills
    // the list.
    SaveColumnLayout();
    StopView();
    m_mode = mode;
    m_list->Context().mode = ListModeOf(mode);
    BuildColumns();
    StartView();
}

void CDevicesView::OnRunningChanged(bool running)
{
    // Told before StartView, which can already hand interferers to the tap.
    if (DeviceTrapPort* traps = DeviceTrapPort::Installed())
        traps->OnSessionRunning(running);
    if (running)
        StartView();
    else
        StopView();
}

bool CDevicesView::ShowControlPanel()
{
    CSpectrumControlBar* host = CSpectrumControlBar::GetInstance();
    return host != nullptr && host->ShowControl(m_panel.get());
}

void CDevicesView::OnViewActivated()
{
    // A second activation within the delay does not push the focus back further.
    if (!m_focusTimer.isActive())
        m_focusTimer.start();
    if (BSensorStateMachine::GetInstance().GetState() != BSensorStateMachine::kIdle)
        ShowControlPanel();
}

void CDevicesView::OnDateFormatChanged()
{
    // Ended first, so that the merge's rows are in the list when the start times are written anew.
    CompleteMerge();
    m_list->FormatStartTimes(BLocalSettings::GetInstance().GetDateFormats().toUtf8());
    // Only the texts change and no row moves, so a repaint is enough and the selection needs no
    // care.
    m_table->viewport()->update();
}

void CDevicesView::FilterByChannel(const BBCChannelizationID& channel)
{
    m_panel->SelectChannel(channel);
}

QString CDevicesView::GetChannelDevicesText(const BBCChannelizationID& channel, std::int64_t time, int sortKind)
{
    CDevicesView* view = GetInstance();
    if (view == nullptr)
        return {};
    // A stopped view has no buffers open: the text says that no device is on the channel.
    return view->m_channelText.Text(channel, time, sortKind, DeviceTextSources::Current());
}

// --- Records

void CDevicesView::OnRecordsPosted()
{
    // The timer is not restarted while it runs: the wait counts from the first record, so a steady
    // stream cannot keep putting the merge off.
    if (!m_mergeTimer.isActive())
        m_mergeTimer.start();
}

void CDevicesView::RefreshSessionTime()
{
    // Called before each merge, age-out and up-time refresh, so that they work with the session's
    // time of now.
    m_list->Context().sessionTime = BKestorPtr().GetSessionTime();
}

void CDevicesView::MergePosted()
{
    // The end of a running merge looks at the inbox again.
    if (m_merge.IsRunning())
        return;
    // The inbox is emptied before m_started is checked, so records that reach a stopped view are
    // dropped rather than kept for the next start.
    std::vector<PostedDeviceRecord> posted = m_feed.TakePosted();
    if (!m_started || posted.empty())
        return;
    RefreshSessionTime();
    m_merge.Start(std::move(posted));
    PostMergeStep();
}

void CDevicesView::PostMergeStep()
{
    // A plain event to ourselves: the steps between let the thread paint and handle input.
    if (m_mergeStepPosted)
        return;
    // Keeps at most one step event in the queue, though both ContinueMerge and the rows-made
    // notice ask for one.
    m_mergeStepPosted = true;
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kMergeStepNotice)));
}

void CDevicesView::ContinueMerge()
{
    // A step event can outlive its merge, when StopView or CompleteMerge ended it after the event
    // was posted.
    if (!m_merge.IsRunning())
        return;
    // A step returns false while work is left. The next one then comes from an event posted here
    // or, while the row texts are being made, from the rows-made notice.
    if (!m_merge.Step(*m_list, DeviceMergeSteps::kStepBudget,
                      [this](const PreparedDevice& device) { FollowFinderDevice(device); })) {
        // While the rows are being made the made notice brings the next step.
        if (!m_merge.IsWaitingForRows())
            PostMergeStep();
        return;
    }
    EndMerge();
}

void CDevicesView::FollowFinderDevice(const PreparedDevice& device)
{
    CDevFinderView* finder = CDevFinderView::GetInstance();
    // Matches only if this view opened the finder, the device passes and its id is the finder's.
    // The unique id is kept rather than the row, because the name is looked up in the list after
    // the merge has ended.
    if (finder != nullptr && finder->GetRequester() == this && device.passes
        && static_cast<std::int64_t>(device.rows.front()->record->geigerId()) == finder->GetDeviceId())
        m_followed = device.uniqueId;
}

void CDevicesView::EndMerge()
{
    // The staged rows go in within one batch, so the table gets a single notice and the selection
    // is restored by key.
    ChangeListInBatch([this] { m_merge.Finish(m_list->EndStagedMerge()); });
    // The finder shows the followed device under its name of now.
    CDevFinderView* finder = CDevFinderView::GetInstance();
    // Checked again, since the finder may have closed or gone to another requester while the merge
    // ran.
    if (m_followed && finder != nullptr && finder->GetRequester() == this) {
        if (const DeviceRow* row = m_list->Find(*m_followed, finder->GetTransmitterIndex()))
            finder->SetDeviceName(GetFinderName(*row));
    }
    m_followed.reset();
    // What waited for the merge runs as events of its own.
    if (std::exchange(m_ageOutDue, false))
        QTimer::singleShot(0, this, &CDevicesView::AgeOutDevices);
    // The flag is cleared as it is read, and the zero timer lets this function return first;
    // further ticks during the placing therefore cost one run, not several.
    if (std::exchange(m_upTimesDue, false))
        QTimer::singleShot(0, this, &CDevicesView::UpdateUpTimes);
    // What came in meanwhile waits in the inbox for the next merge.
    if (!m_mergeTimer.isActive())
        m_mergeTimer.start();
}

void CDevicesView::CompleteMerge()
{
    if (!m_merge.IsRunning())
        return;
    // Does the remaining steps in one go on the calling thread. Rows may move, so callers look up
    // their row after this call, not before.
    m_merge.Complete(*m_list, [this](const PreparedDevice& device) { FollowFinderDevice(device); });
    EndMerge();
}

void CDevicesView::AgeOutDevices()
{
    // Only the placing phase puts this off; while records are still being screened the list can
    // change at once.
    if (m_merge.IsPlacing()) {
        m_ageOutDue = true;
        return;
    }
    RefreshSessionTime();
    ChangeListInBatch([this] { m_list->AgeOutDevices(); });
}

void CDevicesView::UpdateUpTimes()
{
    if (m_merge.IsPlacing()) {
        m_upTimesDue = true;
        return;
    }
    RefreshSessionTime();
    // New up times can move rows, so a selected row that was in sight is brought back into sight
    // afterwards.
    const bool selectionVisible = IsSelectionVisible();
    bool changed = false;
    ChangeListInBatch([&] { changed = m_list->UpdateUpTimes(); });
    if (changed && selectionVisible)
        EnsureSelectionVisible();
}

// --- Selection

const DeviceRow* CDevicesView::RowAt(const QModelIndex& index) const
{
    // The placeholder is a row of the model but not of the list, so it yields null, as does empty
    // space.
    if (!index.isValid() || m_list->IsPlaceholderShown() || index.row() >= m_list->Count())
        return nullptr;
    return &m_list->At(index.row());
}

const DeviceRow* CDevicesView::SelectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : RowAt(rows.front());
}

CDevicesView::SelectionMark CDevicesView::MarkSelection() const
{
    SelectionMark mark;
    // Rows are marked by key because a reset can move or drop them. At most one of device and
    // group is set, and neither when nothing is selected.
    mark.scroll = m_table->verticalScrollBar()->value();
    if (const DeviceRow* row = SelectedRow()) {
        if (DeviceRowList::IsGroup(*row))
            mark.group = DeviceRowList::GroupKey(row->groupPath);
        else
            mark.device = DeviceRowKey{row->record->uniqueId(), row->transmitterIndex};
    }
    return mark;
}

void CDevicesView::RestoreSelection(const SelectionMark& mark)
{
    // Selecting through the selection model does not move the current index and so does not
    // scroll, which leaves the restored place as it is.
    m_table->verticalScrollBar()->setValue(mark.scroll);
    const DeviceRow* row = nullptr;
    if (mark.device) {
        row = m_list->Find(mark.device->uniqueId, mark.device->transmitterIndex);
    } else if (!mark.group.isEmpty()) {
        row = m_list->FindGroup(mark.group);
    }
    // A row that has left the list gives -1, and the selection then stays empty.
    const int index = row != nullptr ? m_list->IndexOf(row) : -1;
    if (index >= 0)
        m_table->selectionModel()->select(m_model->index(index, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CDevicesView::KeepSelectionThrough(const std::function<bool()>& change)
{
    const SelectionMark mark = MarkSelection();
    // False means that no row moved, so the selection and the scroll place are left as they are.
    if (!change())
        return false;
    RestoreSelection(mark);
    return true;
}

void CDevicesView::ChangeListInBatch(const std::function<void()>& change)
{
    KeepSelectionThrough([&] {
        m_model->BeginBatch();
        change();
        // True when the batch ended in a reset, which clears the table's selection and calls for
        // restoring it.
        return m_model->EndBatch();
    });
}

bool CDevicesView::IsSelectionVisible() const
{
    const QModelIndexList rows = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty())
        return false;
    // The row must fit from top to bottom: in a viewport 300 pixels high, a row 20 pixels high at
    // 290 does not count as visible. A first cell scrolled out to the left does not count either.
    const QRect place = m_table->visualRect(rows.front());
    return place.isValid() && m_table->viewport()->rect().contains(place.topLeft())
           && m_table->viewport()->rect().contains(place.bottomLeft());
}

void CDevicesView::EnsureSelectionVisible()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        m_table->scrollTo(rows.front(), QAbstractItemView::EnsureVisible);
}

// --- Mouse and keys of the list

bool CDevicesView::event(QEvent* event)
{
    if (static_cast<int>(event->type()) == kRecordsNotice) {
        OnRecordsPosted();
        return true;
    }
    if (static_cast<int>(event->type()) == kRowsMadeNotice) {
        // The notice may arrive after its merge was completed or cleared, and then asks for
        // nothing.
        if (m_merge.IsRunning())
            PostMergeStep();
        return true;
    }
    if (static_cast<int>(event->type()) == kMergeStepNotice) {
        // Cleared before the step runs; otherwise PostMergeStep would refuse the next event and
        // the merge would stop after one step.
        m_mergeStepPosted = false;
        ContinueMerge();
        return true;
    }
    return CBaseView::event(event);
}

bool CDevicesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && OnListClick(press->position().toPoint()))
            return true;
    }
    // The keyboard asks for the current row's menu, opened at that row.
    if (watched == m_table && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        ShowRowMenu(m_table->currentIndex(), KeyboardMenuPoint(*m_table));
        return true;
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        if (OnListKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return CBaseView::eventFilter(watched, event);
}

bool CDevicesView::OnListClick(const QPoint& position)
{
    if (m_mode != CDevicesViewSettings::kTreeMode)
        return false;
    const QModelIndex index = m_table->indexAt(position);
    const DeviceRow* row = RowAt(index);
    if (row == nullptr || !DeviceRowList::IsGroup(*row) || ColumnIdAt(index.column()) != devicecolumn::kName)
        return false;
    // Measured from the cell's left edge, so horizontal scrolling makes no difference. The glyph
    // starts further in with the depth of the group: if GlyphLeft gives 20 and the width is 12, x
    // from 20 to 31 hits it.
    const int x = position.x() - m_table->visualRect(index).left();
    const int left = DevicesItemDelegate::GlyphLeft(static_cast<int>(row->groupPath.size()));
    if (x < left || x >= left + DevicesItemDelegate::kGlyphWidth)
        return false;
    // The group clicked, found again once a merge being placed has ended.
    const QString group = DeviceRowList::GroupKey(row->groupPath);
    CompleteMerge();
    KeepSelectionThrough([&] { return m_list->ToggleGroup(m_list->IndexOf(m_list->FindGroup(group))); });
    // The press goes on to the table, which handles it as an ordinary click.
    return false;
}

bool CDevicesView::OnListKey(int key)
{
    if (m_mode != CDevicesViewSettings::kTreeMode || (key != Qt::Key_Left && key != Qt::Key_Right))
        return false;
    // While the table is scrolled to the right, Left belongs to the table and scrolls it back; it
    // collapses groups only at the left edge.
    if (key == Qt::Key_Left && m_table->horizontalScrollBar()->value() != 0)
        return false;
    // Comes before SelectedRow, since ending the merge can replace or move the rows that the
    // pointer would refer to.
    CompleteMerge();
    const DeviceRow* row = SelectedRow();
    if (row == nullptr || !DeviceRowList::IsGroup(*row))
        return false;
    // If the group reports no change, the key is left to the table.
    if (!KeepSelectionThrough([&] { return m_list->SetGroupExpanded(m_list->IndexOf(row), key == Qt::Key_Right); }))
        return false;
    EnsureSelectionVisible();
    return true;
}

void CDevicesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // This colour shows in the margins and the gap around the title and table, both of which are 0
    // on a small screen.
    painter.fillRect(rect(), UIUtilities::BlendColors(UIUtilities::GetThemeColor(0), Qt::white, 500));
}

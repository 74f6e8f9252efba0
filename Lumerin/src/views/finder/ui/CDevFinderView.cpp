/*
 * Follows one device through a session buffer and shows its selected transmitter as level labels,
 * a meter, a chart and status texts. FindDevice opens the buffer with a callback object; notices
 * then reach event() as Qt events, and OnNewReadings copies the buffer's readings into m_state.
 * The labels, the chooser and the chart are drawn from m_state, not from the buffer. StopFinding
 * closes the buffer but leaves m_state alone, so the last readings stay on show until another
 * device is followed. The constructor loads the form first, because the rest of the set-up works
 * on the controls found in it.
 */
#include "finder/ui/CDevFinderView.h"

#include "finder/FinderChart.h"
#include "finder/FinderLayout.h"
#include "finder/FinderStringIds.h"
#include "finder/FinderTexts.h"
#include "finder/ui/CLevelMeter_LumerDirFinder.h"
#include "finder/ui/CRotatedLabel.h"
#include "finder/ui/MyDeviceFinderCallback.h"

#include "format/DisplayTimeZone.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "ui/CDblBufferList.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/chart/ChartWidget.h"
#include "ui/controls/CLabel.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/ActiveView.h"
#include "ui/frames/CSpectrumControlBar.h"

#include <Kestor/KestorBuffers.h>
#include <Kestor/KestorDevices.h>

#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <ctime>

namespace {

CDevFinderView* g_instance = nullptr;

constexpr int kMeterInset = 10;
constexpr int kSmallScreenMeterInset = 5;
constexpr int kBackgroundBlendWeight = 500;  // half theme colour, half white
constexpr int kCurrentLevelFontSize = 26;
constexpr QColor kCurrentLevelColour(0, 250, 0);
constexpr QColor kPeakLevelColour(0xA8, 0xA8, 0xA8);
constexpr std::size_t kDateTextBytes = 128;

// Whole seconds on the PC clock, the scale of TransmitterRecord::lastTime. The stamps in a
// record's history are on the sensor's clock and must not be compared with this value.
std::int64_t PcNow()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The form names the console's own controls; they are built as themselves.
void RegisterFinderFormClasses()
{
    FormLoader::RegisterClass<CLabel>(QStringLiteral("CLabel"));
    FormLoader::RegisterClass<CDblBufferList>(QStringLiteral("CDblBufferList"));
    FormLoader::RegisterClass<CRotatedLabel>(QStringLiteral("CRotatedLabel"));
    FormLoader::RegisterClass<chart::ChartWidget>(QStringLiteral("ChartWidget"));
}

// Handed to finderchart as a function. It asks the settings at each call, so applying the colours
// again after a change of setting picks up the new ones.
chart::Argb MapPlotColour(chart::Argb colour)
{
    return BLocalSettings::GetInstance().MapPlotColor(colour);
}

}  // namespace

CDevFinderView::CDevFinderView(QWidget* parent) : CBaseView(parent)
{
    if (g_instance == nullptr)
        g_instance = this;
    setWindowTitle(StringTable::Instance().Text(findertext::kViewTitle));
    // The panel must exist before the StopFinding call below, which reaches it through
    // EnableControls without a null check.
    m_panel = std::make_unique<CDevFinderViewControl>(*this);
    if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance())
        bar->AddControl(m_panel.get());

    RegisterFinderFormClasses();
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The form keeps the size that Layout gives it. A resizable widget would be sized by the
    // scroll area itself.
    m_scroll->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_form = FormLoader::Load(kTemplateId, nullptr);
    // An empty widget stands in for a form that did not load, so the code after this can use
    // m_form without a check.
    if (m_form == nullptr)
        m_form = new QWidget;
    // The scroll area takes ownership of the form, so the view never deletes it.
    m_scroll->setWidget(m_form);
    // Must come before the steps below: connecting, colouring and StopFinding use the pointers it
    // fills without testing them.
    FindControls();
    CreateMeter();
    ConnectControls();
    ApplyBackground();
    // Idle as after a stop: controls off, the status texts of no readings.
    StopFinding(false);

    // The log's right and bottom edges plus its left offset.
    const QRect log = m_log->geometry();
    // A log at x 10 and y 200, 400 wide and 150 high, gives 420 by 360: the right edge 410 and the
    // bottom edge 350, each plus the left offset of 10.
    m_initialSize = QSize(log.x() + log.width() + log.x(), log.y() + log.height() + log.x());
    m_lastSize = m_initialSize;
    m_form->resize(m_initialSize);
    // Layout works out each new geometry from the places noted here. Rules whose control is not on
    // the form are left out, and the QPointer turns null if a control is deleted later.
    for (const finderlayout::ControlRule& rule : finderlayout::Rules()) {
        if (QWidget* control = m_form->findChild<QWidget*>(FormLoader::ControlName(rule.id)))
            m_initialPlaces.push_back({control, {&rule, control->geometry()}});
    }

    // 900 ms is shorter than the one-second step of PcNow, so the age on show keeps pace with the
    // clock without skipping seconds, as long as the event loop is not held up.
    m_statusTimer.setInterval(kStatusTimerMs);
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        // After a stop the age of the last reading still counts up.
        if (m_deviceId != kNoDevice || HasReading())
            UpdateStatusLabels();
    });
    m_statusTimer.start();
    // Registered last, so that a change of running state finds the controls and the panel in
    // place.
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
}

CDevFinderView::~CDevFinderView()
{
    // Dropped first, so that no state change calls into a view that is being taken down.
    m_registration = {};
    // True releases the buffer and the callback and skips the updates of texts, buttons and focus,
    // which have no use in a view about to go.
    StopFinding(true);
    m_statusTimer.stop();
    // The bar can be showing another view's panel, so it is hidden only if this view is in the
    // active frame and the bar's current control is this panel.
    if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance()) {
        if (IsActiveFrameView(*this) && bar->CurrentControl() == m_panel.get())
            bar->HideControl();
    }
    m_panel.reset();
    // A view made while another was the instance never took the pointer, so it must not clear it
    // either.
    if (g_instance == this)
        g_instance = nullptr;
}

CDevFinderView* CDevFinderView::GetInstance()
{
    return g_instance;
}

// --- Set-up

template <typename T>
T* CDevFinderView::Take(int id)
{
    // Callers use the result without a null check, whereas results of FormLoader::Control are
    // tested first. Use this for controls the view cannot work without.
    return FormLoader::ControlOrStandIn<T>(*m_form, id);
}

void CDevFinderView::FindControls()
{
    m_deviceName = Take<CLabel>(kDeviceName);
    m_currentLevel = Take<CLabel>(kCurrentLevel);
    m_peakLevel = Take<CLabel>(kPeakLevel);
    m_sinceLast = Take<CLabel>(kSinceLast);
    m_lastReadingTime = Take<CLabel>(kLastReadingTime);
    m_chooser = Take<QComboBox>(kChooser);
    m_log = Take<CDblBufferList>(kLog);
    m_chart = Take<chart::ChartWidget>(kChart);
    m_yCaption = Take<CRotatedLabel>(kYCaption);

    for (CLabel* label : {m_deviceName, m_sinceLast, m_lastReadingTime})
        label->SetAlignment(CLabel::kAlignLeft);
    m_deviceName->SetTextById(findertext::kNoDevice);
    m_currentLevel->SetBkColor(kCurrentLevelColour);
    m_currentLevel->SetFontSize(kCurrentLevelFontSize);
    m_currentLevel->SetBold(true);
    m_currentLevel->ClearText();
    m_peakLevel->SetBkColor(kPeakLevelColour);
    m_peakLevel->ClearText();
    m_chooser->hide();
    {
        const StringTable& strings = StringTable::Instance();
        m_log->setColumnCount(3);
        // The labels must stand in the order of kTimeColumn, kNoteColumn and kLevelColumn, that is
        // 0, 1 and 2.
        m_log->setHeaderLabels({strings.Text(findertext::kTimeColumn), strings.Text(findertext::kNoteColumn),
                                strings.Text(findertext::kLevelColumn)});
        m_log->setColumnWidth(kTimeColumn, 85);
        m_log->setColumnWidth(kNoteColumn, 250);
        m_log->setColumnWidth(kLevelColumn, 80);
        m_log->headerItem()->setTextAlignment(kLevelColumn, Qt::AlignRight | Qt::AlignVCenter);
        m_log->setRootIsDecorated(false);
        m_log->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_log->setSelectionMode(QAbstractItemView::SingleSelection);
        // The tree's own editing is off because EditNote places a separate editor over the note
        // cell.
        m_log->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // With this policy a right click emits customContextMenuRequested, which ConnectControls
        // leads to ExportLog.
        m_log->setContextMenuPolicy(Qt::CustomContextMenu);
        // Lets eventFilter see the Delete key before the list does.
        m_log->installEventFilter(this);
    }
    finderchart::SetUp(m_chart->model(), MapPlotColour);
}

void CDevFinderView::CreateMeter()
{
    m_meter = new CLevelMeter_LumerDirFinder(m_form);
    // Named like a control of the form, so that a search by id finds it. The constructor's loop
    // over the layout rules looks controls up this way, so the meter has to be made before it.
    m_meter->setObjectName(FormLoader::ControlName(kMeter));
    m_meter->setWindowTitle(QStringLiteral("Signal Level"));
    const QWidget* frame = FormLoader::Control<QWidget>(*m_form, kMeterFrame);
    const int inset = UIUtilities::IsSmallScreen() ? kSmallScreenMeterInset : kMeterInset;
    // Lines the meter up with the frame's right edge: a frame at x 300 and 100 wide, an inset of
    // 10 and a meter 60 wide put it at x 330. Without the frame it stays where it was created.
    if (frame != nullptr)
        m_meter->move(frame->x() + frame->width() - inset - m_meter->width(), frame->y() + inset);
    m_meter->show();
}

void CDevFinderView::ConnectControls()
{
    const auto button = [this](int id) { return FormLoader::Control<QPushButton>(*m_form, id); };
    if (QPushButton* peak = button(kPeakToCurrent))
        connect(peak, &QPushButton::clicked, this, &CDevFinderView::OnPeakToCurrent);
    if (QPushButton* record = button(kRecordReading))
        connect(record, &QPushButton::clicked, this, &CDevFinderView::RecordReading);
    if (QPushButton* clear = button(kClearLog))
        connect(clear, &QPushButton::clicked, this, &CDevFinderView::ClearLog);
    if (QPushButton* clear = button(kClearHistory))
        connect(clear, &QPushButton::clicked, this, &CDevFinderView::OnClearHistory);
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &CDevFinderView::OnChooserChanged);
    connect(m_log, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { OnLogClicked(row); });
    // The signal brings a row and a column but no position, so the cursor is mapped into the
    // viewport, the coordinates OnLogDoubleClicked compares with.
    connect(m_log, &QTreeWidget::itemDoubleClicked, this,
            [this] { OnLogDoubleClicked(m_log->viewport()->mapFromGlobal(QCursor::pos())); });
    connect(m_log, &QWidget::customContextMenuRequested, this, &CDevFinderView::ExportLog);
    connect(m_chart, &chart::ChartWidget::rightClicked, this, &CDevFinderView::ExportHistory);
}

QColor CDevFinderView::BackgroundColour() const
{
    return UIUtilities::BlendColors(UIUtilities::GetThemeColor(0), Qt::white, kBackgroundBlendWeight);
}

void CDevFinderView::ApplyBackground()
{
    const QColor background = BackgroundColour();
    QPalette colours = m_form->palette();
    colours.setColor(QPalette::Window, background);
    for (QWidget* widget : {m_scroll->viewport(), m_form}) {
        widget->setPalette(colours);
        // A child widget fills itself with the palette's Window colour only when auto-fill is on.
        widget->setAutoFillBackground(true);
    }
    // The current and peak level labels are left out, as their backgrounds carry level colours
    // that a theme change must not overwrite.
    for (CLabel* label : {m_deviceName, m_sinceLast, m_lastReadingTime})
        label->SetBkColor(background);
}

void CDevFinderView::EnableControls(bool enable)
{
    for (const int id : {kPeakToCurrent, kRecordReading, kClearLog, kClearHistory}) {
        if (QPushButton* button = FormLoader::Control<QPushButton>(*m_form, id))
            button->setEnabled(enable);
    }
    // With one entry or none there is nothing to choose, so the chooser stays off even during a
    // search. SyncChooser applies the same test when the entries change.
    m_chooser->setEnabled(enable && m_chooser->count() > 1);
    m_panel->EnableStreamControls(enable);
}

// --- Following a device

void CDevFinderView::FindDevice(QObject* requester, const QString& name, kestor::DeviceType kind,
                                const NetworkDevice* device, int transmitterIndex)
{
    // These tests come before the running search is stopped, so a refused request leaves that
    // search going.
    const int state = BSensorStateMachine::GetInstance().GetState();
    BKestorPtr session;
    if (state == BSensorStateMachine::kPlayback || state == BSensorStateMachine::kIdle || !session || device == nullptr)
        return;
    if (m_deviceId != kNoDevice || m_buffer != nullptr)
        StopFinding(false);
    m_state.BeginSearch(transmitterIndex, session.GetSessionTime());
    // The buffer receives a plain pointer, so the callback has to exist before the buffer opens
    // and must outlive it.
    m_callback = std::make_unique<MyDeviceFinderCallback>(this);
    m_deviceId = static_cast<std::int64_t>(device->geigerId());
    m_buffer = session->openDeviceFinderBuffer(m_callback.get(), kind, m_deviceId);
    if (m_buffer == nullptr) {
        // Nothing was opened, so the callback and the device id return to their stopped values.
        // m_lastTarget keeps the device that was last followed successfully, to which the records
        // and the log belong.
        ShellPrompts::AskString(findertext::kCannotStart, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        m_callback.reset();
        m_deviceId = kNoDevice;
        return;
    }
    // m_lastTarget survives StopFinding, which has already set m_deviceId to kNoDevice. Following
    // the same device again therefore goes on with its records and its log.
    if (m_deviceId != m_lastTarget)
        StartNewTarget();
    m_lastTarget = m_deviceId;
    // Held in a QPointer, so GetRequester returns null once the requester has been destroyed.
    m_requester = requester;
    SetDeviceName(name);
    EnableControls(true);
    if (QPushButton* record = FormLoader::Control<QPushButton>(*m_form, kRecordReading)) {
        record->setDefault(true);
        record->setFocus();
    }
    RedrawChart();
}

void CDevFinderView::StartNewTarget()
{
    // The records go before SyncChooser(true), which builds its entries from what m_state holds.
    m_state.ForgetRecords();
    SyncChooser(true);
    ClearLevels();
    ClearLog();
}

void CDevFinderView::ClearLevels()
{
    // ShowCurrent leaves the zone colour of the last level on the label, so the colour has to be
    // put back along with the text.
    m_currentLevel->SetBkColor(kCurrentLevelColour);
    m_currentLevel->ClearText();
    m_peakLevel->SetBkColor(kPeakLevelColour);
    m_peakLevel->ClearText();
    // No level is shown as the floor of -120, the value a new record starts with.
    m_meter->SetLevel(static_cast<int>(kFinderFloorDbm));
    m_meter->ResetPeak();
}

bool CDevFinderView::HasReading() const
{
    const TransmitterRecord* selected = m_state.Selected();
    return selected != nullptr && selected->hasReading;
}

void CDevFinderView::SetDeviceName(const QString& name)
{
    m_deviceName->SetText(name);
}

// Also works with nothing open: the constructor calls it to set up the idle look. It touches
// neither m_state nor m_lastTarget, which the status texts and the next FindDevice rely on.
void CDevFinderView::StopFinding(bool keepControls)
{
    // The buffer returns from close once no notification is in flight: then the sink can go.
    if (m_buffer != nullptr) {
        m_buffer->close();
        // Null marks the search as over: IsFinding turns false, and OnNewReadings, OnStreamEnded
        // and RestartReadings return without doing anything.
        m_buffer = nullptr;
    }
    m_callback.reset();
    m_deviceId = kNoDevice;
    if (keepControls)
        return;
    EnableControls(false);
    // The texts say what the search read: its last reading, or that there was none.
    if (HasReading()) {
        UpdateStatusLabels();
    } else {
        m_sinceLast->SetTextById(findertext::kNoReadings);
        m_lastReadingTime->SetTextById(findertext::kNoLastReading);
    }
    // Focus in a view behind another would bring its frame forward over the user's choice (a
    // session that ends stops the finding of a finder nobody looks at).
    if (IsActiveFrameView(*this))
        m_log->setFocus();
}

// Acts on the buffer alone; m_state, the chart and the log stay as they are. ResetAll may call it
// after a stop, when there is no buffer.
void CDevFinderView::RestartReadings()
{
    if (m_buffer != nullptr)
        m_buffer->resetDeviceTxValues();
}

void CDevFinderView::ResetAll()
{
    ClearLog();
    if (m_state.Selected() != nullptr) {
        // The state is reset before the redraw, because the chart takes its history from it.
        m_state.ResetSelected();
        RedrawChart();
    }
    ClearLevels();
    RestartReadings();
}

bool CDevFinderView::event(QEvent* event)
{
    // The type is tested before the cast below, which checks nothing itself. Other events go on to
    // CBaseView.
    if (event->type() != static_cast<QEvent::Type>(FinderNotice::kType))
        return CBaseView::event(event);
    const auto* notice = static_cast<const FinderNotice*>(event);
    if (notice->What() == FinderNotice::kStreamEnded)
        OnStreamEnded();
    else
        OnNewReadings();
    return true;
}

void CDevFinderView::OnNewReadings()
{
    // A notice that arrives after the search stopped has nothing to read.
    if (m_buffer == nullptr || m_callback == nullptr)
        return;
    m_callback->NoticeTaken();
    const std::vector<DeviceTxValue> readings = CopyReadings(*m_buffer);
    const std::int64_t now = PcNow();
    const FinderUpdate update = m_state.TakeReadings(readings, now);
    // The chooser is brought in line even when the records were not rebuilt, so that its current
    // entry follows the state's selection.
    SyncChooser(update.recordsRebuilt);
    if (const TransmitterRecord* selected = m_state.Selected()) {
        if (update.selectedChanged)
            ShowCurrent(selected->last);
        if (update.selectedPeakChanged)
            ShowPeak(selected->peak);
    }
    // Drawn whether or not the selected record changed, since the age of the last reading and the
    // chart both depend on the present time.
    UpdateStatusLabels();
    RedrawChart();
    m_panel->EnableResetAll();
}

void CDevFinderView::OnStreamEnded()
{
    // Once StopFinding has run there is no buffer, so a late notice brings up no message.
    if (m_buffer == nullptr)
        return;
    ShellPrompts::AskString(findertext::kStreamEnded, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Information);
    StopFinding(false);
}

void CDevFinderView::SyncChooser(bool rebuilt)
{
    // Clearing, filling and setting the index would emit currentIndexChanged, and OnChooserChanged
    // would then change the selection while the entries are half built.
    const QSignalBlocker quiet(m_chooser);
    if (rebuilt) {
        m_chooser->clear();
        // Each entry carries its record index as data; OnChooserChanged and findData below go by
        // that, not by the text.
        for (int index = 0; index < m_state.RecordCount(); ++index)
            m_chooser->addItem(TransmitterLabelText(m_state.Labels()[static_cast<std::size_t>(index)]), index);
    }
    m_chooser->setEnabled(m_chooser->count() > 1);
    // findData returns -1 if no entry has the selected index, which leaves the chooser without a
    // current entry.
    m_chooser->setCurrentIndex(m_chooser->findData(m_state.SelectedIndex()));
}

void CDevFinderView::OnChooserChanged(int entry)
{
    // The entry is -1 when the chooser has no current item. If Select returns false, the levels
    // and the chart stay as they are.
    if (entry < 0 || !m_state.Select(m_chooser->itemData(entry).toInt()))
        return;
    if (const TransmitterRecord* selected = m_state.Selected()) {
        ShowCurrent(selected->last);
        ShowPeak(selected->peak);
    }
    RedrawChart();
}

// The meter returns the colour of the zone the level falls in, and the label takes the same one.
// The cast drops the fraction towards zero, so -67.8 reaches the meter as -67, while the text is
// made from the uncut value.
void CDevFinderView::ShowCurrent(const DeviceTxValue& value)
{
    const QColor zone = m_meter->SetLevel(static_cast<int>(value.first));
    m_currentLevel->SetBkColor(zone, false);
    m_currentLevel->SetText(FinderLevelText(value));
}

void CDevFinderView::ShowPeak(const DeviceTxValue& value)
{
    m_meter->SetPeak(static_cast<int>(value.first));
    m_peakLevel->SetText(FinderLevelText(value));
}

void CDevFinderView::OnPeakToCurrent()
{
    if (m_state.PeakToCurrent()) {
        // Selected() is used unchecked, so PeakToCurrent may return true only when a record is
        // selected.
        ShowPeak(m_state.Selected()->peak);
        return;
    }
    m_meter->ResetPeak();
    m_peakLevel->ClearText();
}

void CDevFinderView::UpdateStatusLabels()
{
    const StringTable& strings = StringTable::Instance();
    const TransmitterRecord* selected = m_state.Selected();
    if (selected == nullptr) {
        m_sinceLast->SetTextById(findertext::kNoReadings);
        m_lastReadingTime->SetTextById(findertext::kNoLastReading);
        return;
    }
    m_sinceLast->SetText(strings.Format(findertext::kSecondsSinceReading, *m_state.SecondsSinceLast(PcNow())));
    const QByteArray pattern = BLocalSettings::GetInstance().GetDateFormats().toUtf8();
    // lastTime is already on the PC clock and needs no conversion, unlike the reading stamps that
    // RecordReading passes through OnPcClock.
    const QString when = format::DisplayTimeZone::GetInstance().Format(pattern.constData(), selected->lastTime, kDateTextBytes);
    m_lastReadingTime->SetText(strings.Format(findertext::kLastReadingAt, when));
}

void CDevFinderView::RedrawChart()
{
    finderchart::ShowHistory(m_chart->model(), m_state, PcNow());
}

void CDevFinderView::OnClearHistory()
{
    m_state.ClearSelectedHistory();
    RedrawChart();
}

void CDevFinderView::ExportHistory()
{
    // The menu comes last in the test, so with no history to export it does not open at all.
    if (m_state.Selected() == nullptr || m_state.Selected()->history.empty() || !UIUtilities::TrackCopyMenu(this))
        return;
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (!file)
        return;
    // The titles are read from the form, so the export carries the captions seen on screen; a
    // missing label gives an empty text.
    const auto text = [this](int id) {
        const QLabel* label = FormLoader::Control<QLabel>(*m_form, id);
        return label != nullptr ? label->text() : QString();
    };
    file->WriteString(FinderHistoryExport(text(kChartTitle), text(kXCaption), m_yCaption->text(), m_state, PcNow()));
    // The file is moved away here and must not be used afterwards.
    UIUtilities::SaveCapturedDisplay(std::move(file), kHelpTopic);
}

// --- The view's hooks

void CDevFinderView::StopView()
{
    StopFinding(false);
}

bool CDevFinderView::ShowControlPanel()
{
    CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance();
    if (bar == nullptr)
        return false;
    bar->ShowControl(m_panel.get());
    return true;
}

void CDevFinderView::OnViewActivated()
{
    // While idle the bar keeps whatever it shows.
    if (BSensorStateMachine::GetInstance().GetState() != BSensorStateMachine::kIdle)
        ShowControlPanel();
}

void CDevFinderView::OnThemeChanged()
{
    ApplyBackground();
    m_meter->RedrawFace();
}

void CDevFinderView::OnWhitePlotChanged()
{
    finderchart::ApplyColours(m_chart->model(), MapPlotColour);
}

void CDevFinderView::OnDateFormatChanged()
{
    // After a stop the status timer brings in the new format at its next tick, provided there is a
    // reading.
    if (m_deviceId != kNoDevice)
        UpdateStatusLabels();
}

void CDevFinderView::OnRunningChanged(bool running)
{
    // A start needs no answer, since a search begins only with FindDevice.
    if (!running)
        StopView();
}

// --- Layout

void CDevFinderView::resizeEvent(QResizeEvent* event)
{
    CBaseView::resizeEvent(event);
    Layout();
}

void CDevFinderView::Layout()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const QSize next = finderlayout::ScrollSize(size(), m_initialSize, extent);
    // m_lastSize starts out as m_initialSize, so no control moves until the computed size differs
    // from the form's own. Resizes that lead to the same size cost nothing more.
    if (next == m_lastSize)
        return;
    // From the form's own places each time, so that odd halves never add up.
    for (const auto& [control, initial] : m_initialPlaces) {
        if (control)
            control->setGeometry(finderlayout::Apply(*initial.rule, initial.rect, m_initialSize, next));
    }
    m_form->resize(next);
    m_lastSize = next;
}

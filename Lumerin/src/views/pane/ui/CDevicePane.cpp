/*
 * Feeds the records of a running session into a device tree and carries out the user's commands on
 * its items. The feed's callback and the first fill both post kRecordsNotice; event() answers it
 * with TakeRecords, which hands records in order to the model and then sets pictures and
 * backgrounds. The tree's signals bring item ids, which the model turns into devices; after the
 * menu or the finder view has opened, the device is looked up again by key. OpenBuffers and
 * CloseBuffers follow the session's running state, and m_waiting with m_next holds what one step
 * leaves for the next.
 */
#include "pane/ui/CDevicePane.h"

#include "alerts/CAlertSettings.h"
#include "classifier/ui/CClassifierSummaryDialog.h"
#include "finder/ui/CDevFinderView.h"
#include "pane/DeviceAlerts.h"
#include "pane/DevicePaneLinks.h"
#include "pane/ui/CDeviceTreeCtrl.h"
#include "ports/CNetworkFilterSettings.h"
#include "ports/FrameHost.h"
#include "session/BKestorPtr.h"
#include "session/DeviceFinderAvailability.h"
#include "settings/BLocalSettings.h"
#include "support/StringTable.h"
#include "texts/ViewStringIds.h"
#include "ui/ShellPrompts.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/frames/CBaseView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <cstddef>

namespace {

// The first pane built while none is set; a second pane leaves it alone, and the destructor clears
// it only when it points at the pane being destroyed.
CDevicePane* g_pane = nullptr;

// The form's tree when the language brings one, else one of ours.
CDeviceTreeCtrl* MakeTree()
{
    FormLoader::RegisterClass<CDeviceTreeCtrl>(QStringLiteral("CDeviceTreeCtrl"));
    CDeviceTreeCtrl* tree = nullptr;
    if (QWidget* form = FormLoader::Load(CDevicePane::kTemplateId, nullptr)) {
        tree = FormLoader::Control<CDeviceTreeCtrl>(*form, CDeviceTreeCtrl::kControlId);
        // Detached before the form is deleted, because a QWidget deletes its children and would
        // take the tree with it.
        if (tree != nullptr)
            tree->setParent(nullptr);
        delete form;
    }
    return tree != nullptr ? tree : new CDeviceTreeCtrl();
}

// Keeps the part of the command's string before the first line break: "Find\nFinds a device" gives
// "Find", and a string without a break comes back whole.
QString MenuText(int command)
{
    return StringTable::Instance().Text(command).section(QLatin1Char('\n'), 0, 0);
}

}  // namespace

// Members initialise in declaration order, so the tree exists before m_model is given a reference
// to it. The feed's callback does no more than post an event, which Qt allows from any thread, so
// records are handled on the pane's own thread.
CDevicePane::CDevicePane(QWidget* parent)
    : QWidget(parent), m_tree(MakeTree()), m_model(*m_tree), m_feed([this] {
          QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kRecordsNotice)));
      })
{
    if (g_pane == nullptr)
        g_pane = this;
    setObjectName(QStringLiteral("CDevicePane%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Makes the tree a child of the pane, which owns it from here on; MakeTree returned it without
    // a parent.
    layout->addWidget(m_tree);
    setAutoFillBackground(true);
    QPalette panel = palette();
    panel.setColor(QPalette::Window, UIUtilities::GetThemeColor(2));
    setPalette(panel);

    m_tree->SetToolTipSource([this](TreeItemId item) { return ToolTipOf(item); });
    connect(m_tree, &CDeviceTreeCtrl::RightClicked, this, &CDevicePane::OnRightClicked);
    connect(m_tree, &CDeviceTreeCtrl::DoubleClicked, this, &CDevicePane::OnDoubleClicked);

    DevicePanePort::Install(this);
    BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    m_registration = BSensorStateMachine::Registration(machine, this);
    // A session already running when the pane is built would bring no change to react to, so it is
    // opened here. OpenBuffers returns at once if the model is open already.
    if (machine.IsSessionRunning())
        OpenBuffers();
}

CDevicePane::~CDevicePane()
{
    // Unregistered first, so that a state change cannot open the buffers again during teardown.
    // The tree outlives the members, as QWidget deletes its children after them, so the model's
    // reference to it holds until the model is gone.
    m_registration = {};
    CloseBuffers();
    // The port is cleared only while it still names this pane; one installed since stays.
    if (DevicePanePort::Installed() == this)
        DevicePanePort::Install(nullptr);
    if (g_pane == this)
        g_pane = nullptr;
}

CDevicePane* CDevicePane::GetInstance()
{
    return g_pane;
}

// --- Buffers and records

void CDevicePane::OnRunningChanged(bool running)
{
    if (running)
        OpenBuffers();
    else
        CloseBuffers();
}

void CDevicePane::OpenBuffers()
{
    if (m_model.IsOpen())
        return;
    BKestorPtr session;
    // The feed opens before the copy is taken, so records delivered from then on wait in its
    // inbox. Only TakeRecords empties that inbox, and it appends behind the copy.
    if (!session || !m_feed.Open(*session.Get())) {
        CloseBuffers();
        ShellPrompts::AskString(viewtext::kDeviceBuffersRefused, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Warning);
        return;
    }
    m_model.Open(DeviceTextSources::Current());
    // Like every later record, the first fill is handled from the event loop, in order.
    m_waiting = m_feed.CopyAll();
    m_next = 0;
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kRecordsNotice)));
}

void CDevicePane::CloseBuffers()
{
    // Nothing waiting is dispatched here: records that come later find the pane closed and
    // are freed; the buffers' close returns once no delivery is in flight.
    m_model.Close();
    // Frees the records not yet handled. m_next is an index into this vector and must go back to 0
    // with it, or HasWaitingRecords and the next erase would work from a stale position.
    m_waiting.clear();
    m_next = 0;
    m_feed.Close();
}

bool CDevicePane::event(QEvent* event)
{
    // 0x80C9 is 32969, inside Qt's range for user events (1000 to 65535), so it cannot be taken
    // for a built-in event.
    if (static_cast<int>(event->type()) == kRecordsNotice) {
        TakeRecords();
        return true;
    }
    return QWidget::event(event);
}

// Runs one step: drops the records the last step handled, appends the inbox and handles records
// until the budget is spent. With 10 waiting and 6 handled, the next step erases those 6, keeps
// the other 4 in front and puts new ones behind them, so order is kept and the vector is shifted
// once a step instead of once a record.
void CDevicePane::TakeRecords()
{
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(m_next));
    m_next = 0;
    for (PostedDeviceRecord& posted : m_feed.TakePosted())
        m_waiting.push_back(std::move(posted));
    // m_next is 0 here, so this means an empty list. Several notices can be queued for the same
    // records, and the later ones end here without touching the tree.
    if (m_next == m_waiting.size())
        return;
    QElapsedTimer clock;
    clock.start();
    // Painting is off for the whole step, so the tree repaints once and not after each record.
    m_tree->setUpdatesEnabled(false);
    while (m_next < m_waiting.size()) {
        // The index moves on as the record is taken; what the move below leaves behind stays in
        // the vector until the next step erases it.
        PostedDeviceRecord& posted = m_waiting[m_next++];
        const DisplayDevice* device = m_model.OnRecord(std::move(posted.record), posted.kind);
        if (device != nullptr && device->InTree()) {
            RefreshLook(*device);
            if (device->Kind() == DeviceKind::Interferer)
                UpdateFinderTitle(*device);
        }
        // Checked after a record has been handled, so each step gets at least one done even if
        // that one takes longer than the 4000 microseconds; checking first could leave a step
        // without progress.
        if (clock.nsecsElapsed() >= std::chrono::nanoseconds(kStepBudget).count())
            break;
    }
    m_tree->setUpdatesEnabled(true);
    // The rest in a later step, after the thread has painted and handled input.
    if (m_next < m_waiting.size())
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kRecordsNotice)));
}

// Leaves the finder alone when another requester opened it or it follows another device. The name
// is made for the transmitter the finder is following, which it reports itself.
void CDevicePane::UpdateFinderTitle(const DisplayDevice& device)
{
    CDevFinderView* finder = CDevFinderView::GetInstance();
    if (finder == nullptr || finder->GetRequester() != this ||
        finder->GetDeviceId() != static_cast<std::int64_t>(device.Record().geigerId()))
        return;
    finder->SetDeviceName(device.GetFinderTitle(finder->GetTransmitterIndex()));
}

void CDevicePane::ChangeDeviceCategory(const Bss& record, int category)
{
    // The record serves only for its key; the model files its own device under the new category.
    // The look is set again afterwards because the security level is rated from the category.
    m_model.ChangeDeviceCategory(record.uniqueId(), category);
    if (const DisplayDevice* device = m_model.Find(record.uniqueId()); device != nullptr && device->InTree())
        RefreshLook(*device);
}

// --- Alerts

int CDevicePane::DeviceAlertLevel(const DisplayDevice& device, int index, QString& text) const
{
    // Without an installed rating function the level is 0 and text stays as the caller passed it,
    // so callers pass an empty string.
    const auto& rate = DevicePaneLinks::Installed().deviceAlertLevel;
    return rate ? rate(device.Record(), device.Kind(), index, text) : 0;
}

int CDevicePane::SecurityAlertLevel(const DisplayDevice& device) const
{
    const CAlertSettings* alerts = CAlertSettings::GetInstance();
    return alerts != nullptr ? alerts->GetSecurityAlertLevel(device.Record().category) : 0;
}

void CDevicePane::RefreshLook(const DisplayDevice& device)
{
    const bool rated = static_cast<bool>(DevicePaneLinks::Installed().deviceAlertLevel);
    const int security = SecurityAlertLevel(device);
    for (int i = 0; i < device.ItemCount(); ++i) {
        const TreeItemId item = device.ItemAt(i).handle;
        // Without the channels view the items keep their pictures and show no alert colours.
        if (!rated) {
            m_tree->SetLook(item, m_tree->StateImageOf(item), std::nullopt);
            continue;
        }
        QString text;
        // The security level is one for the whole device, this one is per item: a network of three
        // transmitters asks for indexes 0, 1 and 2, while a device without a network node asks for
        // 0.
        const int level = DeviceAlertLevel(device, device.IsNetwork() ? i : 0, text);
        m_tree->SetLook(item, devicealerts::StateImage(level, security), devicealerts::AlertBackground(level, security));
    }
}

void CDevicePane::RedrawTree()
{
    if (m_model.IsOpen()) {
        m_model.ForEachDevice([this](const DisplayDevice& device) {
            if (device.InTree())
                RefreshLook(device);
        });
    }
    // SetLook skips values that have not changed, so the repaint is requested separately, also
    // when the model is closed.
    m_tree->viewport()->update();
}

QString CDevicePane::ToolTipOf(TreeItemId item) const
{
    const DisplayDevice* device = m_model.LeafDevice(item);
    if (device == nullptr || !DevicePaneLinks::Installed().deviceAlertLevel)
        return QString();
    QString text;
    // Called for the text it fills in; the level it returns is not needed for a tooltip.
    DeviceAlertLevel(*device, IndexOf(*device, item), text);
    return devicealerts::ToolTipText(text, SecurityAlertLevel(*device));
}

int CDevicePane::IndexOf(const DisplayDevice& device, TreeItemId item) const
{
    return device.IsNetwork() ? device.ItemIndex(item) : 0;
}

// --- Commands

std::vector<devicemenu::Entry> CDevicePane::MenuFor(const DisplayDevice& device) const
{
    // Collects the state of the device, session and settings at this moment and leaves the choice
    // of entries to devicemenu::Build. The result is a snapshot and does not follow later records.
    const BSensorStateMachine& machine = BSensorStateMachine::GetInstance();
    devicemenu::Input input;
    input.kind = device.Kind();
    input.category = device.Record().category;
    input.active = device.Record().active == 1;
    input.canFind = device.CanFind(m_model.Sources());
    input.finderAvailable = IsDeviceFinderAvailable();
    input.remoteSensor = BLocalSettings::GetInstance().IsRemoteSensor();
    input.slaveSession = machine.IsSlave();
    input.playback = machine.IsState(BSensorStateMachine::kPlayback);
    return devicemenu::Build(input);
}

void CDevicePane::OnRightClicked(TreeItemId item, const QPoint& globalPos)
{
    const DisplayDevice* device = m_model.LeafDevice(item);
    if (device == nullptr) {
        // Group nodes and empty space have no device and offer just the copy menu, and that only
        // while the tree shows real content.
        if (m_model.IsOpen() && !m_model.PlaceholderShown() && UIUtilities::TrackCopyMenu(this, globalPos))
            ExportTree();
        return;
    }
    QMenu menu(this);
    for (const devicemenu::Entry& entry : MenuFor(*device)) {
        if (entry.command == devicemenu::kSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(MenuText(entry.command));
        action->setData(entry.command);
        action->setEnabled(entry.enabled);
        // An entry is made checkable only when it is checked, so the others do not appear as
        // unticked boxes.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
    }
    // The menu's loop may handle records that replace or forget the device: find it again after.
    const std::uint64_t key = device->GetKey();
    QPointer<CDevicePane> alive(this);
    const QAction* chosen = menu.exec(globalPos);
    if (alive == nullptr || chosen == nullptr)
        return;
    RunCommand(chosen->data().toInt(), key, item);
}

void CDevicePane::RunCommand(int command, std::uint64_t key, TreeItemId item)
{
    // The export concerns the whole tree, so it runs even if the clicked device has gone
    // meanwhile.
    if (command == devicemenu::kExportData) {
        ExportTree();
        return;
    }
    const DisplayDevice* device = m_model.Find(key);
    // The right click made the item current. If the device was forgotten, the selection moved or
    // the item no longer belongs to this device while the menu was open, the command is dropped
    // instead of reaching another device.
    if (device == nullptr || m_tree->IdOf(m_tree->currentItem()) != item || m_model.LeafDevice(item) != device)
        return;
    const int index = IndexOf(*device, item);
    // Anything but the two named commands goes through CategoryOf, where 0 stands for no category
    // command and ends without effect.
    if (command == devicemenu::kFindDevice)
        FindDevice(*device, index);
    else if (command == devicemenu::kClassifierSummary)
        ShowClassifierSummary(*device, index);
    else if (const int category = devicemenu::CategoryOf(command); category != 0)
        SetNetworkCategory(*device, category);
}

void CDevicePane::OnDoubleClicked(TreeItemId item)
{
    if (const DisplayDevice* device = m_model.LeafDevice(item))
        ShowClassifierSummary(*device, IndexOf(*device, item));
}

// The kind decides which type the record is cast to, so a device's kind and its record's type must
// agree.
void CDevicePane::ShowClassifierSummary(const DisplayDevice& device, int index)
{
    // A copy: the device may go while the dialog runs.
    const ClassifiedDevice copy = device.Kind() == DeviceKind::Bss
                                      ? ClassifiedDevice(static_cast<const Bss&>(device.Record()))
                                      : ClassifiedDevice(static_cast<const Interferer&>(device.Record()));
    CClassifierSummaryDialog dialog(copy, index, nullptr, m_model.Sources());
    dialog.exec();
}

bool CDevicePane::MapViewIsActive() const
{
    // Goes from the top-level window to its central MDI area and the active sub-window; a step
    // that does not find the expected type makes the answer false.
    const auto* frame = qobject_cast<const QMainWindow*>(window());
    const QMdiArea* area = frame != nullptr ? qobject_cast<const QMdiArea*>(frame->centralWidget()) : nullptr;
    const auto* active = area != nullptr ? qobject_cast<const CBaseFrame*>(area->activeSubWindow()) : nullptr;
    return active != nullptr && active->GetViewId() == kMapViewCommand;
}

void CDevicePane::FindDevice(const DisplayDevice& device, int index)
{
    // Made while the device is certain to exist; after the view has opened, only this title, the
    // index and the key are still used.
    const QString title = device.GetFinderTitle(index);
    const auto& addToMap = DevicePaneLinks::Installed().addDeviceToMap;
    if (addToMap && MapViewIsActive()) {
        addToMap(title, device.GetKey(), index, device.Kind());
        return;
    }
    const std::uint64_t key = device.GetKey();
    // A window that is no FrameHost opens nothing, but a finder that is already open is still
    // given the device below.
    if (auto* host = dynamic_cast<FrameHost*>(window()))
        host->ActivateView(kDeviceFinderCommand);
    // Opening the view runs the event loop's work: the device may have gone meanwhile.
    const DisplayDevice* still = m_model.Find(key);
    CDevFinderView* finder = CDevFinderView::GetInstance();
    if (still != nullptr && finder != nullptr)
        finder->FindDevice(this, title, static_cast<kestor::DeviceType>(still->Kind()), &still->Record(), index);
}

void CDevicePane::SetNetworkCategory(const DisplayDevice& device, int category)
{
    if (device.Kind() != DeviceKind::Bss || device.Record().category == devicemenu::kAdHocCategory)
        return;
    // A copy, so the settings, the pane and the linked view are all given the same record with its
    // former category, whatever the model does to its own.
    const Bss record = static_cast<const Bss&>(device.Record());
    CNetworkFilterSettings::GetInstance(BLocalSettings::GetInstance()).SetNetworkCategory(record, category);
    ChangeDeviceCategory(record, category);
    if (const auto& apply = DevicePaneLinks::Installed().applyNetworkCategory)
        apply(record, category);
}

void CDevicePane::ExportTree()
{
    // Checked here as well as before the copy menu, since the session may have ended while a menu
    // was open.
    if (!m_model.IsOpen() || m_model.PlaceholderShown())
        return;
    std::unique_ptr<ExportFile> file = UIUtilities::CreateTempExportFile();
    if (file == nullptr)
        return;
    file->WriteString(m_model.ExportText());
    UIUtilities::SaveCapturedDisplay(std::move(file), CBaseView::kHelpTopic);
}

void CDevicePane::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape do nothing in the pane.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Accepting the key keeps Qt from passing it on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

/*
 * Edits alert settings: threshold tables for devices, spectrum and channels with their switches,
 * and a list of security categories. Load copies CAlertSettings into the models and check boxes,
 * edits stay there and mark the page modified, and Apply writes everything back before the frame
 * takes it up. followSwitches makes the lists and dependent boxes follow the switches, so code
 * that ticks a switch has to call it afterwards. Cell edits arrive through a queued signal, which
 * Apply must flush before it stores the tables.
 */
#include "settings/CSettingsAlert.h"

#include "format/ValueText.h"
#include "session/BKestorPtr.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorControl.h"
#include "settings/AlertThresholdModel.h"
#include "settings/CSettings.h"
#include "settings/CSettingsAlertList.h"
#include "settings/PageCheckBoxes.h"
#include "settings/SettingsFrame.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"
#include "ui/controls/MaskedImages.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/LanguageResources.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
constexpr int kChannelOnBss = 1245;
constexpr int kDeviceOnBss = 1262;
constexpr int kSecurity = 1256;
// The tab labels: the devices, then the first lines of the spectrum and channels view commands.
constexpr std::array<int, 3> kTabLabels = {587, 32807, 32810};

using pagecheckboxes::SetTicked;
using pagecheckboxes::Ticked;

// The enumerator's value is the position in m_lists, so the constructor has to name the three
// lists in the order of the enumeration.
std::size_t ListSlot(AlertThresholdList list)
{
    return static_cast<std::size_t>(list);
}
}  // namespace

CSettingsAlert::CSettingsAlert(CSettings& dialog)
    : CSettingsBaseDlg(kTemplate, kTitle, kHelpTopic, dialog),
      m_lists{{{AlertThresholdList::Device, 1252, 1253},
               {AlertThresholdList::Spectrum, 1260, 1257},
               {AlertThresholdList::Channel, 1254, 1251}}}
{
    // The form is built after construction, in Create, and the class has to be known to the loader
    // by then.
    FormLoader::RegisterClass<CSettingsAlertList>(QStringLiteral("CSettingsAlertList"));
    for (ListControls& list : m_lists) {
        // Made here rather than with the controls, because Load, Apply and Thresholds use the
        // models without a null test, whether or not the form has the matching view.
        list.model = new AlertThresholdModel(list.list, this);
    }
}

CSettingsAlert::ListControls& CSettingsAlert::controls(AlertThresholdList list)
{
    return m_lists[ListSlot(list)];
}

const AlertThresholdModel& CSettingsAlert::Thresholds(AlertThresholdList list) const
{
    return *m_lists[ListSlot(list)].model;
}

void CSettingsAlert::OnInitDialog()
{
    const QList<QPixmap> icons =
        CutMaskedImages(QImage(LanguageResources::Current().BitmapPath(kIconBitmap)), kIconWidth);
    for (const auto& [id, image] : {std::pair{kHighIcon, 1}, std::pair{kLowIcon, 2}}) {
        // If the bitmap yields too few images, the label is left without a picture.
        if (auto* icon = Control<QLabel>(id); icon != nullptr && image < icons.size()) {
            icon->setPixmap(icons[image]);
        }
    }
    m_tabs = Control<QTabWidget>(kTabs);
    if (m_tabs != nullptr) {
        // Bounded by both counts, so a form with more or fewer tabs than there are labels stays
        // within range.
        for (int tab = 0; tab < m_tabs->count() && tab < static_cast<int>(kTabLabels.size()); ++tab) {
            m_tabs->setTabText(tab, StringTable::Instance().Text(kTabLabels[static_cast<std::size_t>(tab)]).section(
                                        QLatin1Char('\n'), 0, 0));
        }
    }
    for (ListControls& list : m_lists) {
        bindList(list);
    }
    m_channelOnBss = Control<QCheckBox>(kChannelOnBss);
    m_deviceOnBss = Control<QCheckBox>(kDeviceOnBss);
    for (QCheckBox* box : {m_channelOnBss, m_deviceOnBss}) {
        if (box != nullptr) {
            // clicked comes only from the user, not from a tick set in code, so Load and
            // onDefaults do not set the modified flag through it.
            connect(box, &QCheckBox::clicked, this, [this] { SetModified(true); });
        }
    }
    m_security = Control<QCheckBox>(kSecurity);
    if (m_security != nullptr) {
        connect(m_security, &QCheckBox::clicked, this, &CSettingsAlert::onSwitchClicked);
    }
    m_categoryList = Control<QTreeWidget>(kCategories);
    if (m_categoryList != nullptr) {
        m_categoryList->setColumnCount(1);
        m_categoryList->setRootIsDecorated(false);
        m_categoryList->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_categoryList->setHeaderLabels({StringTable::Instance().Text(kCategoryCaption)});
        m_categoryList->headerItem()->setTextAlignment(0, Qt::AlignCenter);
        // The last column stretches by default, which would override the width set next.
        m_categoryList->header()->setStretchLastSection(false);
        m_categoryList->header()->resizeSection(0, kCategoryWidth);
        // Unlike clicked, itemChanged also reports changes made by code, colours included.
        // m_filling tells the two apart.
        connect(m_categoryList, &QTreeWidget::itemChanged, this, &CSettingsAlert::onCategoryChanged);
    }
    if (auto* defaults = Control<QPushButton>(kDefaults)) {
        connect(defaults, &QPushButton::clicked, this, &CSettingsAlert::onDefaults);
    }
    if (m_tabs != nullptr) {
        m_tabs->setCurrentIndex(0);
    }
}

void CSettingsAlert::bindList(ListControls& list)
{
    list.view = Control<CSettingsAlertList>(list.listId);
    if (list.view != nullptr) {
        list.view->SetThresholds(list.model);
    }
    // Checked after the editor has closed, so that no message box opens inside its focus change.
    const AlertThresholdList which = list.list;
    // The queued call waits as a posted event for this page, which is what lets finishEdits
    // deliver it early.
    connect(
        list.model, &AlertThresholdModel::CellEdited, this,
        [this, which](int row, int column, const QString& text) { checkEdit(which, row, column, text); },
        Qt::QueuedConnection);
    list.alertSwitch = Control<QCheckBox>(list.switchId);
    if (list.alertSwitch != nullptr) {
        connect(list.alertSwitch, &QCheckBox::clicked, this, &CSettingsAlert::onSwitchClicked);
    }
}

void CSettingsAlert::onSwitchClicked()
{
    followSwitches();
    SetModified(true);
}

// Brings the models, the lists and the dependent boxes in line with the switches. It only reads
// ticks and sets no modified flag, so Load can use it too.
void CSettingsAlert::followSwitches()
{
    for (ListControls& list : m_lists) {
        const bool on = Ticked(list.alertSwitch);
        list.model->SetAlertSwitch(on);
        if (list.view != nullptr) {
            list.view->setEnabled(on);
        }
    }
    // Disabling the box keeps its tick, so the tick is still there when the switch comes back on,
    // and Apply stores it either way.
    if (m_channelOnBss != nullptr) {
        m_channelOnBss->setEnabled(Ticked(controls(AlertThresholdList::Channel).alertSwitch));
    }
    if (m_deviceOnBss != nullptr) {
        m_deviceOnBss->setEnabled(Ticked(controls(AlertThresholdList::Device).alertSwitch));
    }
    if (m_categoryList != nullptr) {
        m_categoryList->setEnabled(Ticked(m_security));
    }
    // The category colours depend on the security box as well as on each category's own tick.
    colourCategories();
}

// The ticks have to be set before followSwitches reads them, and the modified flag is cleared
// last, when the page matches the settings.
void CSettingsAlert::Load()
{
    const CAlertSettings* settings = CAlertSettings::GetInstance();
    if (settings == nullptr) {
        BTraceLog(true, kTraceApplication).Trace("Settings: the alert settings group does not exist.\n");
        // With nothing loaded there is nothing to apply, so leaving the page must not ask about
        // changes.
        SetModified(false);
        return;
    }
    for (ListControls& list : m_lists) {
        list.model->Table().Load(*settings);
        list.model->Refresh();
    }
    SetTicked(controls(AlertThresholdList::Channel).alertSwitch, settings->IsChannelAlertEnabled());
    SetTicked(m_channelOnBss, settings->IsChannelAlertOnBssEnabled());
    SetTicked(controls(AlertThresholdList::Device).alertSwitch, settings->IsDeviceAlertEnabled());
    SetTicked(m_deviceOnBss, settings->IsDeviceAlertOnBssEnabled());
    SetTicked(controls(AlertThresholdList::Spectrum).alertSwitch, settings->IsSpectrumAlertEnabled());
    SetTicked(m_security, settings->IsSecurityAlertEnabled());
    // While idle, or without a session, the categories shown before stay.
    if (Context().sensor.GetState() != BSensorStateMachine::kIdle) {
        // The session is held only for this block.
        if (BKestorPtr session; session) {
            m_categories.Rebuild(*session.Get(), *settings);
        }
    }
    // Also runs when nothing was rebuilt, and then lists the categories kept from before.
    fillCategories();
    followSwitches();
    SetModified(false);
}

// Builds the list afresh with one row per category in the same order. onCategoryChanged and
// colourCategories use the row as the index into the categories, so the list must not be sorted.
void CSettingsAlert::fillCategories()
{
    if (m_categoryList == nullptr) {
        return;
    }
    // The items are already in the list when their flags and ticks are set, so each change is
    // signalled. Without the flag they would count as the user's edits.
    m_filling = true;
    m_categoryList->clear();
    for (const AlertCategory& category : m_categories.Categories()) {
        auto* item = new QTreeWidgetItem(m_categoryList, {category.Name()});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, category.selected ? Qt::Checked : Qt::Unchecked);
    }
    // Lowered before colourCategories, which raises and lowers the same flag itself: the flag does
    // not nest.
    m_filling = false;
    colourCategories();
}

// Marks the selected categories while the security box is ticked. An empty brush takes the colour
// off the others, and off all of them when the box is not ticked.
void CSettingsAlert::colourCategories()
{
    if (m_categoryList == nullptr) {
        return;
    }
    // Setting a background raises itemChanged, whose handler colours again; the flag breaks that
    // circle.
    m_filling = true;
    const bool on = Ticked(m_security);
    const auto& categories = m_categories.Categories();
    for (int i = 0; i < m_categoryList->topLevelItemCount() && i < static_cast<int>(categories.size()); ++i) {
        const bool chosen = on && categories[static_cast<std::size_t>(i)].selected;
        m_categoryList->topLevelItem(i)->setBackground(0, chosen ? QBrush(QColor::fromRgb(kChosenCategoryColor))
                                                                 : QBrush());
    }
    m_filling = false;
}

void CSettingsAlert::onCategoryChanged(QTreeWidgetItem* item)
{
    if (m_filling || m_categoryList == nullptr) {
        return;
    }
    // Stored before the colouring, which reads the selection from m_categories and not from the
    // list.
    m_categories.SetSelected(m_categoryList->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    colourCategories();
    SetModified(true);
}

// Resets only what belongs to the open tab; the first tab covers the devices and the security
// categories together. Nothing reaches the stored settings until Apply.
void CSettingsAlert::onDefaults()
{
    // Without a tab control the first tab's defaults are meant.
    const int tab = m_tabs != nullptr ? m_tabs->currentIndex() : 0;
    switch (tab) {
    case 0:
        controls(AlertThresholdList::Device).model->Table().RestoreDefaults();
        SetTicked(controls(AlertThresholdList::Device).alertSwitch, true);
        SetTicked(m_deviceOnBss, true);
        m_categories.SelectDefaults();
        fillCategories();
        SetTicked(m_security, true);
        break;
    case 1:
        controls(AlertThresholdList::Spectrum).model->Table().RestoreDefaults();
        SetTicked(controls(AlertThresholdList::Spectrum).alertSwitch, true);
        break;
    case 2:
        controls(AlertThresholdList::Channel).model->Table().RestoreDefaults();
        SetTicked(controls(AlertThresholdList::Channel).alertSwitch, true);
        SetTicked(m_channelOnBss, true);
        break;
    default:
        // A tab control without tabs reports -1; the page then stays unmodified.
        return;
    }
    for (ListControls& list : m_lists) {
        list.model->Refresh();
    }
    // Ticking a box from code sends no click, so the lists have to be enabled and the categories
    // coloured from here.
    followSwitches();
    SetModified(true);
}

void CSettingsAlert::checkEdit(AlertThresholdList list, int row, int column, const QString& text)
{
    AlertThresholdModel& model = *controls(list).model;
    // Read before Edit, which may replace the value. The two texts are compared, so typing in the
    // value already shown does not mark the page as modified.
    const QString before = model.Table().CellText(row, column);
    // Edit returns something only when it refuses the text: the message to show and the values to
    // insert into it.
    if (const auto refusal = model.Table().Edit(row, column, text)) {
        ShellPrompts::Request request;
        request.stringId = refusal->messageId;
        request.text = FormatResourceMessage(refusal->messageId, refusal->inserts);
        request.buttons = ShellPrompts::Buttons::Ok;
        request.icon = ShellPrompts::Icon::Warning;
        ShellPrompts::Installed().Ask(request);
    } else if (model.Table().CellText(row, column) != before) {
        SetModified(true);
    }
    // The cell shows the stored value, the new one or the old one.
    model.Refresh();
}

// Closing an editor only queues checkEdit. Sending the page's waiting calls at once makes the
// check happen now; otherwise Apply would store the old value and the edit would arrive after the
// page was marked unmodified.
void CSettingsAlert::finishEdits()
{
    for (ListControls& list : m_lists) {
        if (list.view != nullptr) {
            list.view->FinishEdit();
        }
    }
    // Limited to queued calls for this page, so its other posted events keep waiting.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// Fails only when the settings group does not exist. A refused value does not stop it: checkEdit
// shows the message, the table keeps the old value, and that one is stored.
bool CSettingsAlert::Apply()
{
    CAlertSettings* settings = CAlertSettings::GetInstance();
    if (settings == nullptr) {
        BTraceLog(true, kTraceApplication).Trace("Settings: the alert settings group does not exist.\n");
        return false;
    }
    // A value still in its editor counts as edited: it is checked before anything is written.
    finishEdits();
    settings->SetValue(AlertValue::ChannelAlertEnabled, Ticked(controls(AlertThresholdList::Channel).alertSwitch));
    settings->SetValue(AlertValue::ChannelAlertOnBssEnabled, Ticked(m_channelOnBss));
    controls(AlertThresholdList::Channel).model->Table().Store(*settings);
    settings->SetValue(AlertValue::DeviceAlertEnabled, Ticked(controls(AlertThresholdList::Device).alertSwitch));
    settings->SetValue(AlertValue::DeviceAlertOnBssEnabled, Ticked(m_deviceOnBss));
    controls(AlertThresholdList::Device).model->Table().Store(*settings);
    settings->SetValue(AlertValue::SecurityAlertEnabled, Ticked(m_security));
    m_categories.Store(*settings);
    settings->SetValue(AlertValue::SpectrumAlertEnabled, Ticked(controls(AlertThresholdList::Spectrum).alertSwitch));
    controls(AlertThresholdList::Spectrum).model->Table().Store(*settings);
    // Has to follow finishEdits, since an edit accepted there sets the flag again.
    SetModified(false);
    // Called last, when all switches, tables and categories have been written.
    Context().frame.ApplyAlertSettings();
    return true;
}

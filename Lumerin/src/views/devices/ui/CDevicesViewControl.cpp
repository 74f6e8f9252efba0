/*
 * Builds the control bar panel, keeps its two combos in step with the stored settings and turns
 * user choices into view restarts. The constructor loads the form, fills the combos and then
 * connects them; the connected signals fire for user actions alone, so selections made in code do
 * not come back through the handlers. Each handler compares the chosen text with the one kept in
 * the settings, stores the new choice first and restarts the view last, because the view reads the
 * settings as it starts. The channel combo is refilled when a session leaves the idle state.
 */
#include "devices/ui/CDevicesViewControl.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCExtendedChannelWrpr.h"
#include "bbc/BBCManager.h"
#include "settings/CDevicesViewSettings.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"
#include "ui/frames/ControlPanelForm.h"

#include <QComboBox>
#include <QRadioButton>

CDevicesViewControl::CDevicesViewControl(DevicesPanelActions& view, CDevicesViewSettings& settings, QWidget* parent)
    : QWidget(parent), m_view(view), m_settings(settings)
{
    // A form that fails to load leaves the control pointers null, which is why later code tests
    // them before use.
    m_form = LoadControlPanelForm(*this, kTemplateId);
    if (m_form != nullptr) {
        m_ageOut = FormLoader::Control<QComboBox>(*m_form, kAgeOutCombo);
        m_channels = FormLoader::Control<QComboBox>(*m_form, kChannelCombo);
    }

    FillAgeOutCombo();
    if (m_ageOut != nullptr)
        connect(m_ageOut, &QComboBox::activated, this, &CDevicesViewControl::OnAgeOutChanged);
    if (m_channels != nullptr)
        connect(m_channels, &QComboBox::activated, this, &CDevicesViewControl::OnChannelChanged);
    for (const int mode : {CDevicesViewSettings::kTreeMode, CDevicesViewSettings::kListMode}) {
        if (QRadioButton* button = ModeButton(mode))
            connect(button, &QRadioButton::clicked, this, [this, mode] { m_view.SetViewMode(mode); });
    }
    // setChecked does not emit clicked, so showing the stored mode does not call SetViewMode.
    if (QRadioButton* checked = ModeButton(m_settings.GetDefaultViewMode()))
        checked->setChecked(true);
    // A panel made while a session runs lists its bands at once, not at the next session.
    if (BSensorStateMachine::GetInstance().GetState() != BSensorStateMachine::kIdle)
        FillChannelCombo();
    m_registration = BSensorStateMachine::Registration(BSensorStateMachine::GetInstance(), this);
}

CDevicesViewControl::~CDevicesViewControl() = default;

QRadioButton* CDevicesViewControl::ModeButton(int mode) const
{
    // The mode is an offset from the tree button's id: an offset of 1 gives 1149 + 1 = 1150, the
    // list button.
    return m_form != nullptr ? FormLoader::Control<QRadioButton>(*m_form, kTreeModeButton + mode) : nullptr;
}

void CDevicesViewControl::FillAgeOutCombo()
{
    if (m_ageOut == nullptr)
        return;
    const StringTable& strings = StringTable::Instance();
    for (const AgeOutEntry& entry : kAgeOutEntries)
        m_ageOut->addItem(strings.Text(entry.stringId), entry.seconds);
    // findData gives -1 for a stored time that no entry has, and max turns that into entry 0. A
    // stored 3600 selects entry 2.
    const int selected = std::max(0, m_ageOut->findData(m_settings.GetAgeOutSeconds()));
    m_ageOut->setCurrentIndex(selected);
    m_settings.SetAgeOutText(m_ageOut->itemText(selected));
}

void CDevicesViewControl::FillChannelCombo()
{
    if (m_channels == nullptr)
        return;
    const BBCManager* manager = BBCManager::GetInstance();
    const QString allChannels = StringTable::Instance().Text(kAllChannelsText);
    m_channels->clear();
    m_channels->addItem(allChannels);
    QString selected = allChannels;
    if (!m_settings.IsAllChannels() && manager != nullptr) {
        if (!manager->IsMonitored(m_settings.GetChannelFilterId())) {
            m_settings.SetAllChannels();
        } else {
            m_settings.RebuildChannelFilter(*manager);
            BBCExtendedChannelWrpr filter(*manager);
            filter.SetId(m_settings.GetChannelFilterId());
            selected = filter.GetName();
        }
    }
    // OnChannelChanged compares against this text, so it has to match the entry selected below.
    m_settings.SetChannelFilterText(selected);
    if (manager != nullptr) {
        for (const BBCBand* band : manager->GetMonitoredBands())
            m_channels->addItem(band->GetName());
        for (const BBCChannel* channel : manager->GetMonitoredChannels())
            m_channels->addItem(channel->GetName());
    }
    // Names are matched whole and with case, so a name that is merely part of another one is not
    // picked; no match selects entry 0.
    m_channels->setCurrentIndex(std::max(0, m_channels->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive)));
}

void CDevicesViewControl::OnAgeOutChanged(int entry)
{
    const QString text = m_ageOut->itemText(entry);
    // activated also fires when the current entry is picked again; that must not restart the view.
    if (text == m_settings.GetAgeOutText())
        return;
    m_settings.SetAgeOutSeconds(m_ageOut->itemData(entry).toInt());
    m_settings.SetAgeOutText(text);
    m_view.Restart();
}

void CDevicesViewControl::OnChannelChanged(int entry)
{
    const QString text = m_channels->itemText(entry);
    const BBCManager* manager = BBCManager::GetInstance();
    if (text == m_settings.GetChannelFilterText() || manager == nullptr)
        return;
    m_settings.SetChannelFilterText(text);
    // All channels is recognised by its position, not by its text.
    if (entry == 0) {
        m_settings.SetAllChannels();
    } else {
        // The wrapper turns the shown name into the id that the settings keep. The id is stored
        // before the filter is rebuilt, as in SelectChannel.
        BBCExtendedChannelWrpr filter(*manager);
        filter.SetByName(text);
        m_settings.SetChannelFilterId(filter.GetId());
        m_settings.RebuildChannelFilter(*manager);
    }
    m_view.Restart();
}

void CDevicesViewControl::SelectChannel(const BBCChannelizationID& id)
{
    bool changed = false;
    // Entry 0 has 0 seconds, so a stored 3600 becomes 0 here, while a stored 0 needs no change.
    if (m_settings.GetAgeOutSeconds() != 0 && m_ageOut != nullptr && m_ageOut->count() > 0) {
        m_ageOut->setCurrentIndex(0);
        m_settings.SetAgeOutSeconds(m_ageOut->itemData(0).toInt());
        m_settings.SetAgeOutText(m_ageOut->itemText(0));
        changed = true;
    }
    const BBCManager* manager = BBCManager::GetInstance();
    if ((m_settings.IsAllChannels() || m_settings.GetChannelFilterId() != id) && manager != nullptr
        && m_channels != nullptr) {
        BBCExtendedChannelWrpr filter(*manager);
        filter.SetId(id);
        const QString name = filter.GetName();
        const int entry = m_channels->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // findText gives -1 for an unlisted name, and entry 0 stands for all channels, so neither
        // counts as a match.
        if (entry > 0) {
            m_channels->setCurrentIndex(entry);
            m_settings.SetChannelFilterText(name);
            m_settings.SetChannelFilterId(id);
            m_settings.RebuildChannelFilter(*manager);
            changed = true;
        }
    }
    if (changed)
        m_view.Restart();
}

void CDevicesViewControl::OnStateChanged(int oldState, int newState)
{
    // A change between live and playback does not pass here, as the old state must be idle.
    if (oldState == BSensorStateMachine::kIdle
        && (newState == BSensorStateMachine::kLive || newState == BSensorStateMachine::kPlayback))
        FillChannelCombo();
}

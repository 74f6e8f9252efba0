/*
 * Fills the plan combo, range boxes and band selectors from the loaded manager's selected plans,
 * and hands the user's choice back to it through ApplyWifi. OnInitDialog binds the controls and
 * gives the selectors their channels, so it has to run before Load. A user's change goes through
 * onChoiceChanged to updateControls, which works out ticks and enabled states afresh from the
 * combo row and the range boxes. The band index is the shared key: kWifiBandControls, kWifiBands,
 * Bands() and the bands of WifiControls are read in step by it.
 */
#include "settings/CSettingsBandsChannels_WIFI.h"

#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "settings/CChannelSelector.h"
#include "ui/forms/FormLoader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QLabel>

#include <algorithm>

namespace {

// Ties a band's check box to its selector. A selector id of 0 goes with a null name, which
// OnInitDialog turns into an empty string for AddBand.
struct WifiBand {
    int check;
    int selector;  // 0: none
    const char* name;
};
// In the order of band_choices::kWifiBands.
constexpr WifiBand kWifiBandControls[band_choices::kWifiBandCount] = {
    {1123, 390, "2.4 Channel Selector"},
    {1124, 0, nullptr},
    {1125, 392, "5.15 Channel Selector"},
    {1127, 393, "5.47 Channel Selector"},
    {1128, 394, "5.725 Channel Selector"},
};
// The 2.4 GHz selector loads plan 17 whole; a 5 GHz selector loads from plan 23 the channels of
// its own band.
constexpr int kAllChannels24Plan = 17;
constexpr int kAllChannels5Plan = 23;

// A box the form lacks counts as not ticked, so callers can pass a null member.
bool rangeTicked(const QCheckBox* box)
{
    return box != nullptr && box->isChecked();
}

}  // namespace

CSettingsBandsChannels_WIFI::CSettingsBandsChannels_WIFI(CSettings& dialog)
    : CSettingsBandsChannels(kTemplate, kHelpTopic, dialog)
{
}

// Listens to activated and clicked, which Qt emits for user actions but not for setChecked or a
// row set by code. Load and updateControls can therefore set the controls without marking the page
// modified.
void CSettingsBandsChannels_WIFI::OnInitDialog()
{
    using namespace band_choices;
    m_combo = Control<QComboBox>(kCombo);
    if (m_combo != nullptr) {
        connect(m_combo, &QComboBox::activated, this, &CSettingsBandsChannels_WIFI::onChoiceChanged);
    }
    m_range24 = Control<QCheckBox>(kRange24);
    m_range5 = Control<QCheckBox>(kRange5);
    for (QCheckBox* range : {m_range24, m_range5}) {
        if (range != nullptr) {
            connect(range, &QCheckBox::clicked, this, &CSettingsBandsChannels_WIFI::onChoiceChanged);
        }
    }
    const BBCManager* manager = LoadedManager();
    // AddBand also runs for the band without a selector. Skipping that row would shift the later
    // ones, and Bands()[index] would no longer match kWifiBands[index].
    for (std::size_t index = 0; index < std::size(kWifiBandControls); ++index) {
        const WifiBand& band = kWifiBandControls[index];
        AddBand(band.check, band.selector, QString::fromLatin1(band.name != nullptr ? band.name : ""), kCellsPerRow);
        CChannelSelector* selector = Bands().back().selector;
        if (selector == nullptr) {
            continue;
        }
        selector->SetCount(0);
        if (manager == nullptr) {
            continue;
        }
        if (kWifiBands[index] == kWifiBands[0]) {
            // The 2.4 GHz selector shows every channel of the range.
            if (const BBCChannelPlan* all = manager->FindChannelPlan(PlanId(kAllChannels24Plan))) {
                selector->LoadPlanChannels(*manager, *all);
            }
        } else {
            selector->LoadPlanChannelsInBand(*manager, PlanId(kAllChannels5Plan), BandId(kWifiBands[index]), QString());
        }
    }
}

// The combo row and range ticks must be set before updateControls, which reads them back from the
// widgets. Without a loaded manager a default WifiChoice is shown.
void CSettingsBandsChannels_WIFI::Load()
{
    using namespace band_choices;
    if (m_combo != nullptr) {
        std::vector<int> texts;
        for (const WifiRow& row : kWifiRows) {
            texts.push_back(row.textId);
        }
        FillCombo(*m_combo, texts);
    }
    WifiChoice choice;
    if (BBCManager* manager = LoadedManager()) {
        choice = FindWifiChoice(manager->GetSelectedChannelPlanIds());
    }
    SelectComboRow(m_combo, choice.row);
    if (m_range5 != nullptr) {
        m_range5->setChecked(choice.use5);
    }
    if (m_range24 != nullptr) {
        m_range24->setChecked(choice.use24);
    }
    updateControls();
    SetModified(false);
    // Must follow updateControls, which sets the enabled state of the range boxes itself and could
    // undo this.
    if (!IsEditable()) {
        disableForReading();
    }
}

void CSettingsBandsChannels_WIFI::onChoiceChanged()
{
    updateControls();
    SetModified(true);
}

void CSettingsBandsChannels_WIFI::updateControls()
{
    using namespace band_choices;
    BBCManager* manager = LoadedManager();
    const bool editable = IsEditable();
    WifiControls controls;
    if (manager != nullptr) {
        controls = WifiControlsFor(*manager, ComboRow(m_combo, static_cast<int>(kWifiRows.size())), editable,
                                   rangeTicked(m_range24), rangeTicked(m_range5));
    }
    if (m_combo != nullptr) {
        m_combo->setEnabled(editable);
    }
    // WifiControlsFor received the current ticks and returns the ones to show, which may differ,
    // so the boxes are written back. Without a manager the defaults of WifiControls apply.
    for (auto [range, ticked] : {std::pair{m_range24, controls.ticked24}, std::pair{m_range5, controls.ticked5}}) {
        if (range != nullptr) {
            range->setEnabled(controls.rangesEnabled);
            range->setChecked(ticked);
        }
    }
    for (std::size_t index = 0; index < Bands().size() && index < controls.bands.size(); ++index) {
        ShowBand(Bands()[index], controls.bands[index], manager);
    }
}

// Check boxes are QAbstractButtons, so the range and band boxes are disabled here, and so is
// Apply. The combo is neither button nor label; updateControls has already disabled it.
void CSettingsBandsChannels_WIFI::disableForReading()
{
    const QStringList usable = {FormLoader::ControlName(kOk), FormLoader::ControlName(kCancel), FormLoader::ControlName(kHelp)};
    for (QWidget* child : findChildren<QWidget*>()) {
        const bool buttonOrLabel = qobject_cast<QAbstractButton*>(child) != nullptr || qobject_cast<QLabel*>(child) != nullptr;
        if (buttonOrLabel && !usable.contains(child->objectName())) {
            child->setEnabled(false);
        }
    }
}

bool CSettingsBandsChannels_WIFI::Apply()
{
    using namespace band_choices;
    BBCManager* manager = LoadedManager();
    if (manager == nullptr) {
        return Finish(ApplyResult::Unchanged);
    }
    const std::vector<bool> ticks = BandTicks();
    std::array<bool, kWifiBandCount> bandTicks{};
    // Copies no more than both sides hold: with three ticks, the last two of the five entries stay
    // false.
    std::copy_n(ticks.begin(), std::min(ticks.size(), bandTicks.size()), bandTicks.begin());
    BBCChannelIDList channels24;
    BBCChannelIDList channels5;
    for (std::size_t index = 0; index < Bands().size(); ++index) {
        if (const CChannelSelector* selector = Bands()[index].selector) {
            // Index 0 is the 2.4 GHz band and fills channels24; the selectors at index 2, 3 and 4
            // are all handed channels5.
            selector->GetSelectedIds(kWifiBands[index] == kWifiBands[0] ? channels24 : channels5);
        }
    }
    return Finish(ApplyWifi(*manager, ComboRow(m_combo, static_cast<int>(kWifiRows.size())), rangeTicked(m_range24),
                            rangeTicked(m_range5), bandTicks, channels24, channels5));
}

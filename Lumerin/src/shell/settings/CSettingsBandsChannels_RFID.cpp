/*
 * Lets the user choose an RFID plan line and, for each region, a band tick and channels.
 * OnInitDialog() builds the controls, Load() selects the combo line that matches the manager's
 * settings, and updateControls() derives the region rows from the chosen line. Apply() reads line,
 * ticks and channels back and hands them to ApplyRfid(). A session that goes live or stops being
 * live runs Load() again.
 */
#include "settings/CSettingsBandsChannels_RFID.h"

#include "bbc/BBCManager.h"
#include "settings/CChannelSelector.h"
#include "support/StringTable.h"
#include "ui/ShellPrompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStandardItemModel>

#include <algorithm>

namespace {

struct RfidRegion {
    int check;
    int selector;
    const char* name;
};
// The position is the region's index everywhere on this page: it pairs each entry with its band in
// kRfidBands, its plan, its row and its channel list. Reordering this table alone would fill
// selectors with another region's channels.
constexpr RfidRegion kRegions[band_choices::kRfidRegions] = {
    {2071, 3053, "US RFID Channel Selector"},
    {1245, 3054, "Europe RFID Channel Selector"},
    {2072, 3055, "Japan RFID Channel Selector"},
};

}  // namespace

CSettingsBandsChannels_RFID::CSettingsBandsChannels_RFID(CSettings& dialog)
    : CSettingsBandsChannels(kTemplate, kHelpTopic, dialog)
{
}

void CSettingsBandsChannels_RFID::OnInitDialog()
{
    using namespace band_choices;
    m_combo = Control<QComboBox>(kCombo);
    if (m_combo != nullptr) {
        std::vector<int> texts;
        for (const RfidRow& row : kRfidRows) {
            texts.push_back(row.textId);
        }
        FillCombo(*m_combo, texts);
        connect(m_combo, &QComboBox::activated, this, &CSettingsBandsChannels_RFID::onComboChanged);
    }
    const BBCManager* manager = LoadedManager();
    const std::array<int, kRfidRegions> builtIn = kRfidRows[3].plans;
    for (std::size_t region = 0; region < std::size(kRegions); ++region) {
        AddBand(kRegions[region].check, kRegions[region].selector, QString::fromLatin1(kRegions[region].name), kCellsPerRow);
        // The row just added is the last one, and its selector exists because the table gives no
        // selector id of 0.
        CChannelSelector* selector = Bands().back().selector;
        if (manager != nullptr) {
            selector->LoadPlanChannelsInBand(*manager, PlanId(builtIn[region]), BandId(kRfidBands[region]), QString());
        } else {
            selector->SetCount(0);
        }
        selector->AutoSize();
    }
    // Registering comes after the rows are built, so a state change that calls Load() finds them
    // complete. If no state machine exists yet, the page is not registered.
    if (BSensorStateMachine* machine = BSensorStateMachine::Existing()) {
        m_registration = BSensorStateMachine::Registration(*machine, this);
    }
}

void CSettingsBandsChannels_RFID::OnStateChanged(int oldState, int newState)
{
    // Changes between two other states are passed over, because Load() replaces choices the user
    // has made but not applied.
    if (oldState == BSensorStateMachine::kLive || newState == BSensorStateMachine::kLive) {
        Load();
    }
}

void CSettingsBandsChannels_RFID::Load()
{
    int row = band_choices::kRfidUserRow;
    if (BBCManager* manager = LoadedManager()) {
        row = band_choices::FindRfidChoice(*manager).row;
    }
    markLines();
    // Setting the line from code does not emit activated(), so the region rows have to be updated
    // by the explicit call that follows.
    SelectComboRow(m_combo, row);
    updateControls();
    SetModified(false);
}

void CSettingsBandsChannels_RFID::markLines()
{
    using namespace band_choices;
    // Single lines can be disabled only through the item model, so the marking is skipped if the
    // combo uses another kind of model.
    auto* lines = m_combo != nullptr ? qobject_cast<QStandardItemModel*>(m_combo->model()) : nullptr;
    if (lines == nullptr) {
        return;
    }
    const BBCManager* manager = LoadedManager();
    const StringTable& strings = StringTable::Instance();
    for (int line = 0; line < lines->rowCount(); ++line) {
        QStandardItem* item = lines->item(line);
        const int row = item->data(Qt::UserRole).toInt();
        const QString text = strings.Text(kRfidRows[static_cast<std::size_t>(row)].textId);
        const int missing = manager != nullptr ? UnreceivedRfidPlanCount(*manager, row) : 0;
        // With 3 plans in a line, 1 missing gives the partly received mark and 3 missing give the
        // not received mark and a disabled line. The test for missing > 0 keeps a line without
        // plans selectable, since 0 == 0 would otherwise disable it.
        const bool nothingReceived = missing > 0 && missing == RfidLinePlanCount(row);
        if (missing == 0) {
            // The text is taken fresh from the string table each time, so a mark from an earlier
            // load disappears when it no longer applies.
            item->setText(text);
        } else {
            item->setText(strings.Format(nothingReceived ? kNotReceivedMark : kPartlyReceivedMark, text));
        }
        item->setEnabled(!nothingReceived);
    }
}

void CSettingsBandsChannels_RFID::onComboChanged()
{
    updateControls();
    SetModified(true);
}

void CSettingsBandsChannels_RFID::updateControls()
{
    using namespace band_choices;
    BBCManager* manager = LoadedManager();
    const bool editable = IsEditable();
    if (m_combo != nullptr) {
        m_combo->setEnabled(editable);
    }
    if (manager == nullptr) {
        for (const BandRow& band : Bands()) {
            // A default state and no manager put the row's controls in their initial state without
            // touching the selected cells.
            ShowBand(band, BandControl{}, nullptr);
        }
        return;
    }
    const RfidControls controls = RfidControlsFor(*manager, ComboRow(m_combo, static_cast<int>(kRfidRows.size())), editable);
    for (std::size_t region = 0; region < Bands().size() && region < controls.bands.size(); ++region) {
        ShowBand(Bands()[region], controls.bands[region], manager);
    }
}

bool CSettingsBandsChannels_RFID::Apply()
{
    using namespace band_choices;
    BBCManager* manager = LoadedManager();
    if (manager == nullptr) {
        // With no definitions loaded there is nothing to write, so the apply counts as successful
        // and asks for no restart.
        return Finish(ApplyResult::Unchanged);
    }
    const std::vector<bool> ticks = BandTicks();
    std::array<bool, kRfidRegions> ticked{};
    std::array<BBCChannelIDList, kRfidRegions> channels;
    for (std::size_t region = 0; region < ticks.size() && region < ticked.size(); ++region) {
        ticked[region] = ticks[region];
        // Channels are collected for unticked regions too; the ticks passed along tell ApplyRfid()
        // which regions are chosen.
        Bands()[region].selector->GetSelectedIds(channels[region]);
    }
    const int row = ComboRow(m_combo, static_cast<int>(kRfidRows.size()));
    // A plan the sensor cannot receive would leave its band unmonitored without a word: name it,
    // and refuse a line of which the sensor receives nothing.
    const QStringList unreceivable = UnreceivableRfidPlans(*manager, row, ticked);
    const auto tickedCount = std::count(ticked.begin(), ticked.end(), true);
    // With 2 regions ticked and both plans unreceivable the page refuses; with only 1 of them
    // unreceivable it applies and warns afterwards. The check for an empty list lets an apply
    // without ticks through to ApplyRfid() instead of showing a message that names no plans.
    if (!unreceivable.isEmpty() && unreceivable.size() == tickedCount) {
        TellUnreceivable(kNothingReceivableMessage, unreceivable, ShellPrompts::Icon::Error);
        return false;
    }
    const bool applied = Finish(ApplyRfid(*manager, row, ticked, channels));
    // The warning waits for Finish(), so it does not appear for values that were refused.
    if (applied && !unreceivable.isEmpty()) {
        TellUnreceivable(kSomeUnreceivableMessage, unreceivable, ShellPrompts::Icon::Warning);
    }
    return applied;
}

void CSettingsBandsChannels_RFID::TellUnreceivable(int stringId, const QStringList& plans, ShellPrompts::Icon icon)
{
    // The request carries its own text because the message has the plan names, separated by
    // commas, formatted into it.
    ShellPrompts::Request request;
    request.stringId = stringId;
    request.text = StringTable::Instance().Format(stringId, plans.join(QStringLiteral(", ")));
    request.icon = icon;
    ShellPrompts::Installed().Ask(request);
}

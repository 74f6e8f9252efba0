/*
 * Fills a property grid with a category for each monitored band that has channels, and turns the
 * choices made there into the settings' channel selection. Build makes the rows from the manager's
 * flat list of names, and ApplyItemChange reacts to edits. Both end in ApplyToSettings, which
 * rewrites the selection and has the window restart. The rows are kept as plain pointers in two
 * parallel lists, band b owning channel items 2b and 2b + 1, so the rows must live as long as the
 * editor uses them.
 */
#include "panels/CChannelSetEditor.h"

#include "bbc/BBCManager.h"
#include "format/ValueText.h"
#include "panels/ChannelSetRows.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelStringIds.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CChannelSetSettings.h"

#include <algorithm>
#include <iterator>

namespace {

QStringList ModeEntries()
{
    // In the order of the modes: whole band, a range of channels, left out.
    return {LoadResString(panelstring::kWholeBand), LoadResString(panelstring::kChannelRange),
            LoadResString(panelstring::kBandLeftOut)};
}

// Compares addresses, so a row of the other kind simply gives -1 and no cast is needed.
template <typename Row>
std::ptrdiff_t IndexOf(const std::vector<Row*>& rows, const ChannelSetRow* row)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [row](const Row* own) { return own == row; });
    return found == rows.end() ? -1 : std::distance(rows.begin(), found);
}

}  // namespace

CChannelSetEditor::CChannelSetEditor(GraphPanelTarget& window, CChannelSetSettings& settings)
    : m_window(window), m_settings(settings)
{
}

void CChannelSetEditor::Build(ChannelSetGrid& grid)
{
    const BBCManager& manager = *BBCManager::GetInstance();
    const QStringList modes = ModeEntries();
    m_channelItems.clear();
    m_bandCategories.clear();
    // A band name waits here until its first channel turns up, so a band without channels gets no
    // category.
    QString pendingBand;
    bool open = false;  // a category takes the channel names that follow
    bool firstFound = false;
    std::uint32_t mode = CChannelSetSettings::kBandLeftOut;
    for (const QString& name : manager.AddMonitoredNameConstraints()) {
        if (manager.GetMonitoredBandByName(name) != nullptr) {
            if (open)
                CloseCategory(m_bandCategories.size() - 1, firstFound);
            open = false;
            pendingBand = name;
            continue;
        }
        if (!pendingBand.isEmpty()) {
            // The band's first channel: its category and rows.
            mode = m_settings.GetBandModeByName(pendingBand);
            // Each band takes two ids, as two channel rows are added for it: the second band
            // starts at kFirstRowId + 2. The category shares the id of its first row.
            const unsigned id = kFirstRowId + static_cast<unsigned>(m_channelItems.size());
            ChannelSetBandRow& category = grid.AddBandCategory(pendingBand, static_cast<int>(mode), modes, id);
            m_bandCategories.push_back(&category);
            pendingBand.clear();
            ChannelSetChannelRow& first = grid.AddChannelRow(category, panelstring::kFirstChannel, id);
            ChannelSetChannelRow& last = grid.AddChannelRow(category, panelstring::kLastChannel, id + 1);
            m_channelItems.push_back(&first);
            m_channelItems.push_back(&last);
            if (mode == CChannelSetSettings::kPartOfBand) {
                category.SetExpanded(true);
            } else {
                first.SetReadOnly(true);
                last.SetReadOnly(true);
            }
            open = true;
            firstFound = false;
        }
        if (!open)
            continue;
        // Rows are added in pairs, so the second from the end is the first-channel row of the open
        // category.
        ChannelSetChannelRow& first = *m_channelItems[m_channelItems.size() - 2];
        first.SetEntries(first.GetEntries() << name);
        std::int32_t position = 0;
        // A whole band starts at its first listed channel; a range starts at the first channel the
        // settings have selected. With A, B, C listed and B, C selected, the row shows B.
        if (mode != CChannelSetSettings::kBandLeftOut && !firstFound &&
            (mode == CChannelSetSettings::kWholeBand || m_settings.GetChannelPositionByName(name, position))) {
            first.SetValue(name);
            firstFound = true;
        }
    }
    // No band name follows the last band, so its category is closed here.
    if (open)
        CloseCategory(m_bandCategories.size() - 1, firstFound);
    // This has to wait until the entry lists are complete, and must come before ApplyToSettings,
    // which clears the selection that RefillLastChannel looks up.
    for (std::size_t band = 0; band < m_bandCategories.size(); ++band)
        RefillLastChannel(band);
    ApplyToSettings();
}

// Ends a band once its channels are all listed. A range of which the settings have no channel
// selected is switched to left out, and ApplyToSettings then stores that mode, since it reads the
// mode from the category.
void CChannelSetEditor::CloseCategory(std::size_t band, bool firstFound)
{
    ChannelSetBandRow& category = *m_bandCategories[band];
    if (firstFound || category.GetSelection() == static_cast<int>(CChannelSetSettings::kBandLeftOut))
        return;
    // Nothing of the band is selected: it comes up left out.
    FirstChannel(band).SetReadOnly(true);
    LastChannel(band).SetReadOnly(true);
    category.SetSelection(static_cast<int>(CChannelSetSettings::kBandLeftOut));
    category.SetExpanded(false);
}

// Offers as last channel only those from the first one on, so a range can't end before it starts.
// Among them it picks the last channel still selected in the settings, else the end of the band.
// With A to D listed, B first and B, C selected, the row offers B, C, D and shows C.
void CChannelSetEditor::RefillLastChannel(std::size_t band)
{
    const ChannelSetChannelRow& first = FirstChannel(band);
    const QString firstName = first.GetValue();
    // A band that is left out has no first channel, and its last row stays as it is.
    if (firstName.isEmpty())
        return;
    const QStringList entries = first.GetEntries();
    // A name that isn't in the list gives -1, which becomes 0, so the whole list is offered.
    const qsizetype from = std::max<qsizetype>(entries.indexOf(firstName), 0);
    const QStringList names = entries.mid(from);
    ChannelSetChannelRow& last = LastChannel(band);
    last.SetEntries(names);
    std::int32_t position = 0;
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        if (m_settings.GetChannelPositionByName(*name, position)) {
            last.SetValue(*name);
            return;
        }
    }
    last.SetValue(names.isEmpty() ? QString() : names.back());
}

void CChannelSetEditor::ApplyMode(std::size_t band)
{
    ChannelSetBandRow& category = *m_bandCategories[band];
    ChannelSetChannelRow& first = FirstChannel(band);
    ChannelSetChannelRow& last = LastChannel(band);
    const auto mode = static_cast<std::uint32_t>(category.GetSelection());
    if (mode == CChannelSetSettings::kWholeBand || mode == CChannelSetSettings::kPartOfBand) {
        const bool readOnly = mode == CChannelSetSettings::kWholeBand;
        const QStringList entries = first.GetEntries();
        first.SetReadOnly(readOnly);
        // Both modes begin with the full band; a range is then narrowed by hand.
        first.SetValue(entries.isEmpty() ? QString() : entries.front());
        // Called for the entries it fills in. The value it picks may come from the old selection
        // and is replaced below by the last entry.
        RefillLastChannel(band);
        const QStringList lastEntries = last.GetEntries();
        last.SetReadOnly(readOnly);
        last.SetValue(lastEntries.isEmpty() ? QString() : lastEntries.back());
        category.SetExpanded(!readOnly);
        return;
    }
    first.SetReadOnly(true);
    // Only the values are emptied. The entries stay, so choosing another mode later can fill the
    // rows again.
    first.SetValue(QString());
    last.SetReadOnly(true);
    last.SetValue(QString());
    category.SetExpanded(false);
}

// Takes a mode change of a category or a new value of a channel row. False means the code or the
// row isn't one of this editor's, and the settings are left untouched.
bool CChannelSetEditor::ApplyItemChange(int code, const ChannelSetRow* row)
{
    if (code == propgrid::kEditorChanged) {
        const std::ptrdiff_t band = IndexOf(m_bandCategories, row);
        if (band < 0)
            return false;
        ApplyMode(static_cast<std::size_t>(band));
    } else if (code == propgrid::kValueChanged) {
        const std::ptrdiff_t item = IndexOf(m_channelItems, row);
        if (item < 0)
            return false;
        // Even items are first-channel rows: item 4 is the first row of band 2 and item 5 its
        // last. A new last channel needs no refill. The settings still hold the old selection
        // here, so the old end of the range is kept where possible.
        if (item % 2 == 0)
            RefillLastChannel(static_cast<std::size_t>(item / 2));
    } else {
        return false;
    }
    ApplyToSettings();
    return true;
}

void CChannelSetEditor::ApplyToSettings()
{
    m_settings.ClearChannels();
    m_settings.ClearDisplayItems();
    // Counts through all bands without a restart. If the first band selects three channels at 0 to
    // 2, the next band's display item and first channel both get 3.
    std::int32_t position = 0;
    for (std::size_t band = 0; band < m_bandCategories.size(); ++band) {
        const ChannelSetBandRow& category = *m_bandCategories[band];
        const auto mode = static_cast<std::uint32_t>(category.GetSelection());
        const QString name = category.GetCaption();
        // Stored for left-out bands too, so Build finds the mode again.
        m_settings.SetBandModeByName(name, mode);
        if (mode != CChannelSetSettings::kWholeBand && mode != CChannelSetSettings::kPartOfBand)
            continue;
        m_settings.AddDisplayItem(name, position);
        const ChannelSetChannelRow& first = FirstChannel(band);
        const QString firstName = first.GetValue();
        const QString lastName = LastChannel(band).GetValue();
        // A whole band is in range from the start, so the values in its two rows don't matter.
        bool inRange = mode == CChannelSetSettings::kWholeBand;
        for (const QString& channel : first.GetEntries()) {
            inRange = inRange || channel == firstName;
            if (!inRange)
                continue;
            m_settings.SelectChannelByName(channel, position++);
            // Checked after the channel is selected, so the last one belongs to the range; with
            // the same name in both rows exactly one channel is taken.
            if (mode == CChannelSetSettings::kPartOfBand && channel == lastName)
                break;
        }
    }
    // Comes last, so the restart finds the finished selection.
    m_window.ApplySettingChange(settingchange::RestartAll, 0);
}

/*
 * Gathers the check boxes and channel selectors of a band page into rows and carries their state
 * both ways. A page calls AddBand() for each band while it sets itself up, and ShowBand() later
 * puts a computed state on a row. BandTicks() and ComboRow() read the user's choices back, and
 * Finish() turns the outcome of an apply into messages and a restart request. Rows keep the order
 * of the AddBand() calls, and callers match ticks and states to bands by that index.
 */
#include "settings/CSettingsBandsChannels.h"

#include "bbc/BBCManager.h"
#include "session/SensorControl.h"
#include "settings/BLocalSettings.h"
#include "settings/CChannelSelector.h"
#include "settings/SettingsContext.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/ShellPrompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLayout>

CSettingsBandsChannels::CSettingsBandsChannels(int templateId, int helpTopic, CSettings& dialog)
    : CSettingsBaseDlg(templateId, kTitle, helpTopic, dialog)
{
}

BBCManager* CSettingsBandsChannels::LoadedManager()
{
    BBCManager* manager = BBCManager::GetInstance();
    // A manager that exists but is not initialized counts as none, so callers have a single null
    // check to make.
    return manager != nullptr && manager->IsInitialized() ? manager : nullptr;
}

bool CSettingsBandsChannels::IsEditable() const
{
    const SensorControl& sensor = Context().sensor;
    return band_choices::IsEditable(sensor.GetState(), sensor.IsSlave(), LoadedManager() != nullptr);
}

void CSettingsBandsChannels::AddBand(int checkId, int selectorId, const QString& selectorName, int cellsPerRow)
{
    BandRow row;
    row.check = Control<QAbstractButton>(checkId);
    if (row.check != nullptr) {
        connect(row.check, &QAbstractButton::clicked, this, &CSettingsBandsChannels::onBandClicked);
        // Kept before any mark is added, so that ShowBand() can mark the text repeatedly without
        // the marks piling up.
        row.text = row.check->text();
    }
    if (selectorId != 0) {
        QWidget* placeholder = Control<QWidget>(selectorId);
        QLayout* layout = placeholder != nullptr && placeholder->parentWidget() != nullptr
                              ? placeholder->parentWidget()->layout()
                              : nullptr;
        row.selector = new CChannelSelector(selectorName, selectorId, placeholder != nullptr ? placeholder->parentWidget() : this);
        row.selector->SetCellsPerRow(cellsPerRow);
        // replaceWidget() hands the old layout item to the caller, or returns null if the
        // placeholder is not in that layout. Deleting the item does not delete its widget, which
        // is why the placeholder is deleted separately below.
        QLayoutItem* replaced = layout != nullptr ? layout->replaceWidget(placeholder, row.selector) : nullptr;
        if (replaced == nullptr) {
            BTraceLog(true, kTraceApplication).Trace("Settings page form %d has no place for selector %d.\n", TemplateId(), selectorId);
            // The selector stays in the row, so code that reads or fills it still works; it is
            // hidden because it has no position in the form.
            row.selector->hide();
        }
        delete replaced;
        delete placeholder;
        // The owner hears of a toggle before the cell changes.
        connect(row.selector, &CChannelSelector::aboutToToggle, this, [this] { SetModified(true); }, Qt::DirectConnection);
        if (row.check != nullptr) {
            QWidget::setTabOrder(row.check, row.selector);
        }
    }
    // The row is added even when its check box was not found, which keeps the indexes of the later
    // bands right.
    m_bands.push_back(row);
}

std::vector<bool> CSettingsBandsChannels::BandTicks() const
{
    std::vector<bool> ticks;
    for (const BandRow& row : m_bands) {
        // A row without a check box counts as unticked, so the result has one entry for each row.
        ticks.push_back(row.check != nullptr && row.check->isChecked());
    }
    return ticks;
}

void CSettingsBandsChannels::ShowBand(const BandRow& row, const band_choices::BandControl& state,
                                      const BBCManager* manager) const
{
    if (row.check != nullptr) {
        row.check->setChecked(state.ticked);
        row.check->setEnabled(state.enabled);
        row.check->setText(state.received ? row.text : StringTable::Instance().Format(kNotReceivedMark, row.text));
    }
    if (row.selector != nullptr) {
        row.selector->SetLocked(!state.ticked);
        // Without a manager the selector keeps its present cells; only its lock and enabled state
        // follow the given state.
        if (manager != nullptr) {
            row.selector->SelectFromPlan(*manager, state.selection);
        }
        row.selector->setEnabled(state.selectorEnabled);
    }
}

void CSettingsBandsChannels::onBandClicked()
{
    // Goes by the present tick of each row instead of the button that was clicked, so the rows
    // agree with their check boxes afterwards.
    for (const BandRow& row : m_bands) {
        if (row.selector != nullptr) {
            const bool ticked = row.check != nullptr && row.check->isChecked();
            row.selector->SetLocked(!ticked);
            row.selector->setEnabled(ticked);
        }
    }
    SetModified(true);
}

void CSettingsBandsChannels::FillCombo(QComboBox& combo, const std::vector<int>& textIds)
{
    combo.clear();
    for (std::size_t row = 0; row < textIds.size(); ++row) {
        combo.addItem(StringTable::Instance().Text(textIds[row]), static_cast<int>(row));
    }
}

int CSettingsBandsChannels::ComboRow(const QComboBox* combo, int rows)
{
    if (combo == nullptr || combo->currentIndex() < 0) {
        return band_choices::kNoRow;
    }
    bool isNumber = false;
    const int row = combo->currentData().toInt(&isNumber);
    // The upper bound protects callers that use the result as an index: with 4 rows, 0 to 3 pass,
    // while 4 or data that is not a number gives kNoRow.
    return isNumber && row >= 0 && row < rows ? row : band_choices::kNoRow;
}

void CSettingsBandsChannels::SelectComboRow(QComboBox* combo, int row)
{
    if (combo != nullptr) {
        // findData() returns -1 for a row that has no line, so an unknown row clears the choice
        // just as kNoRow does.
        combo->setCurrentIndex(row == band_choices::kNoRow ? -1 : combo->findData(row));
    }
}

bool CSettingsBandsChannels::Finish(band_choices::ApplyResult result)
{
    using band_choices::ApplyResult;
    // Only the two applied results reach the restart request after the switch. A refusal returns
    // false and an unchanged page returns true, both without a restart.
    switch (result) {
    case ApplyResult::NoBandTicked:
        ShellPrompts::AskString(kNoBandMessage, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Error);
        return false;
    case ApplyResult::Unchanged:
        return true;
    case ApplyResult::AppliedWithoutChannels:
        ShellPrompts::AskString(kNoChannelMessage, ShellPrompts::Buttons::Ok, ShellPrompts::Icon::Information);
        break;
    case ApplyResult::Applied:
        break;
    }
    BLocalSettings::GetInstance().SetRestartRequired(true);
    return true;
}

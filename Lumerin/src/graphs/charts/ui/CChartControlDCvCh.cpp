/*
 * Offers a type choice ahead of the channel-set rows on a Wi-Fi sensor, and turns a pick there
 * into a stored setting and a restart of the window. Build and ApplyItemChange are tied by the
 * order of the choices, as the position of the chosen text is what gets stored.
 */
#include "charts/ui/CChartControlDCvCh.h"

#include "charts/CChartSettingsDCvCh.h"
#include "charts/ChartTexts.h"

#include "panels/GraphPanelTarget.h"
#include "propgrid/PropGridCodes.h"
#include "session/BSensorStateMachine.h"
#include "support/StringTable.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"
#include "window/SettingChange.h"

#include <array>

namespace {

// The order matters: choosing the second text stores 1, so moving an entry changes what a pick
// means to the settings.
constexpr std::array<int, 3> kTypeChoices{charttext::kTypeAll, charttext::kTypeInterferers, charttext::kTypeTotal};

bool IsWifiSensor()
{
    return BSensorStateMachine::GetInstance().GetSensorType() == BSensorStateMachine::kSensorTypeWifi;
}

}  // namespace

CChartControlDCvCh::CChartControlDCvCh(GraphPanelTarget& window, CChartSettingsDCvCh& settings, QWidget* parent)
    : CChartControlDvCh(window, settings, parent), m_dutyCycle(settings)
{
}

void CChartControlDCvCh::Build()
{
    if (IsWifiSensor()) {
        auto* category = new CPropGridItem(charttext::kTypeCategory);
        Grid().AddCategory(category);
        auto* type = new CPropGridItem(charttext::kTypeCaption);
        type->SetDropDown(true);
        type->SetID(kTypeItem);
        QStringList choices;
        for (const int id : kTypeChoices)
            choices.append(StringTable::Instance().Text(id));
        type->SetConstraints(choices);
        category->AddChildItem(type);
        const std::int32_t chosen = m_dutyCycle.GetStoredTypeDutyCycle();
        // A stored value that is neither of the two tested constants shows as the total.
        type->SetValueFromId(chosen == CChartSettingsDCvCh::kAllCategories      ? charttext::kTypeAll
                             : chosen == CChartSettingsDCvCh::kInterferersOnly ? charttext::kTypeInterferers
                                                                               : charttext::kTypeTotal);
        category->setExpanded(true);
    }
    // Outside the sensor test, so other sensors get the channel-set rows alone.
    BuildChannelSet();
}

bool CChartControlDCvCh::ApplyItemChange(int code, CPropGridItem* item)
{
    // Comes first because the type row's branch returns before the later handlers run.
    MarkViewModified(code, item);
    if (code == propgrid::kValueChanged && item != nullptr && item->GetID() == kTypeItem && IsWifiSensor()) {
        // The type is the index of the chosen text among the row's choices.
        const int chosen = static_cast<int>(item->GetConstraints().indexOf(item->GetValue()));
        // A text that is not among the choices gives -1: the setting stays and nothing restarts,
        // yet the change counts as handled.
        if (chosen >= 0) {
            m_dutyCycle.SetTypeDutyCycle(chosen);
            Window().ApplySettingChange(settingchange::RestartAll, 0);
        }
        return true;
    }
    return ApplyChannelSetChange(code, item) || CGraphControl::ApplyItemChange(code, item);
}

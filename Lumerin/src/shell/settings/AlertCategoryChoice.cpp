/*
 * Carries the alert page's category ticks between the session's records, the settings and the
 * caller. Rebuild copies the records and takes each tick from the settings; SetSelected and
 * SelectDefaults then change only that copy, and the settings learn of it when Store runs. The
 * ticks live by list position, so an index counts only until the next Rebuild.
 */
#include "settings/AlertCategoryChoice.h"

#include "alerts/CAlertSettings.h"
#include "session/SessionRecords.h"

#include <Kestor/Kestor.h>

#include <algorithm>

QString AlertCategory::Name() const
{
    return RecordText(record.name);
}

void AlertCategoryChoice::Rebuild(Kestor& session, const CAlertSettings& settings)
{
    m_categories.clear();
    for (const kestor::DeviceCategory& record : CopyDeviceCategories(session)) {
        AlertCategory category{record, false};
        category.selected = settings.IsCategorySelected(category.Id());
        m_categories.push_back(category);
    }
}

void AlertCategoryChoice::SelectDefaults()
{
    const std::vector<std::int32_t> defaults = CAlertSettings::DefaultCategoryIds();
    for (AlertCategory& category : m_categories) {
        category.selected = std::find(defaults.begin(), defaults.end(), category.Id()) != defaults.end();
    }
}

void AlertCategoryChoice::SetSelected(int index, bool selected)
{
    if (index >= 0 && index < static_cast<int>(m_categories.size())) {
        m_categories[static_cast<std::size_t>(index)].selected = selected;
    }
}

void AlertCategoryChoice::Store(CAlertSettings& settings) const
{
    // Without records (no session has shown any) the user chose nothing: the choice stays.
    if (m_categories.empty()) {
        return;
    }
    // Cleared first, so that a category unticked since the last load does not stay selected.
    settings.ClearSelectedCategories();
    for (const AlertCategory& category : m_categories) {
        if (category.selected) {
            settings.AddSelectedCategory(category.Id());
        }
    }
}

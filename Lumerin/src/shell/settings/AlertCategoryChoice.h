#pragma once
// The device categories of the alert page without a window: the session's category records,
// each with whether it raises a security alert. Kept between loads while no session runs.
#include <Kestor/KestorSensorRecords.h>

#include <QString>

#include <cstdint>
#include <vector>

class CAlertSettings;
class Kestor;

struct AlertCategory {
    kestor::DeviceCategory record;
    bool selected = false;

    std::int32_t Id() const { return static_cast<std::int32_t>(record.id); }
    QString Name() const;
};

class AlertCategoryChoice {
public:
    // The session's categories in its order, chosen as the settings choose them.
    void Rebuild(Kestor& session, const CAlertSettings& settings);
    // Chooses exactly the default categories (-2 and the session's jammers).
    void SelectDefaults();
    void SetSelected(int index, bool selected);
    // Replaces the settings' choice with the chosen categories, in list order; without any
    // records the settings keep theirs.
    void Store(CAlertSettings& settings) const;

    const std::vector<AlertCategory>& Categories() const { return m_categories; }

private:
    std::vector<AlertCategory> m_categories;
};

#pragma once
// The devices vs time chart's panel: the range and the band or channel (251) under the general
// category, then per trace its on/off category with the device category (300 + i) and the
// statistic.
//
// The category rows list "all categories" (-100) first, then the session's categories sorted by
// name (UTF-16 code units); each entry keeps its id, so equal names stay apart (they show
// with their id) and the first entry means -100 with or without a session. The list is read
// from the session again whenever the rows are filled.

#include "charts/ui/CTimeChartControl.h"

#include <QString>

#include <vector>

class CChartSettingsDvT;

namespace timecharts {

struct CategoryChoice {
    int id = 0;
    QString text;  // as the row shows it
};

// "All categories" and the session's table (none without a session), sorted, equal names
// followed by their id.
std::vector<CategoryChoice> ReadCategoryChoices();

}  // namespace timecharts

class CChartControlDvT : public CTimeChartControl {
    Q_OBJECT

public:
    static constexpr unsigned kChannelItem = 251;
    static constexpr unsigned kCategoryItems = 300;

    CChartControlDvT(GraphPanelTarget& window, CChartSettingsDvT& settings, QWidget* parent = nullptr);

    bool RefreshAllItems(bool notifyWindow) override;
    bool FillGrid(unsigned id, bool repaint) override;

    const std::vector<timecharts::CategoryChoice>& Categories() const { return m_categories; }

protected:
    void BuildGeneralRows(CPropGridItem& general) override;
    void FillSubjects() override;
    bool ApplyOwnChange(CPropGridItem& item) override;

private:
    void FillChannel();

    CChartSettingsDvT& m_devices;
    std::vector<timecharts::CategoryChoice> m_categories;
};

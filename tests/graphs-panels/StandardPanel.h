#pragma once
// A control panel with every standard category (frequency in three modes, amplitude in power
// units, resolution bandwidth, traces with type rows and colour buttons, marker with tools,
// channel identifier, hover tip), and a window that records what the panel tells it. Header
// only: the tests and the panel benchmark share them.

#include "format/ValueText.h"
#include "panels/GraphPanelTarget.h"
#include "panels/PanelItemIds.h"
#include "panels/ui/CGraphControl.h"
#include "settings/CGraphSettings.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"

#include <QTreeWidgetItemIterator>

#include <vector>

namespace paneltest {

// A window that records the setting changes and, as a graph window does, ignores those that
// arrive while its panel fills.
class RecordingTarget : public GraphPanelTarget {
public:
    struct Call {
        unsigned id = 0;
        int value = 0;
        bool operator==(const Call&) const = default;
    };

    int ApplySettingChange(unsigned id, int value) override
    {
        (filling ? ignored : calls).push_back({id, value});
        return 1;
    }
    void SetPanelFilling(bool on) override { filling = on; }
    void MarkViewModified() override { ++modified; }
    void ShowBandWarning() override { ++bandWarnings; }

    std::vector<Call> calls;
    std::vector<Call> ignored;
    bool filling = false;
    int modified = 0;
    int bandWarnings = 0;
};

class StandardPanel : public CGraphControl {
public:
    using CGraphControl::CGraphControl;

    void Build() override
    {
        BuildFrequencyCategory(true);
        BuildAmplitudeCategory(true);
        BuildResolutionCategory();
        BuildTraceCategories(true, true);
        BuildMarkerCategory(true, unitkind::kFrequencyHz);
        BuildChannelIdentifierCategory();
        BuildHoverCategory();
    }

    bool RefreshAllItems(bool) override
    {
        FillGrid(panelitem::kBandOrChannel, false);
        FillGrid(panelitem::kAmplitude, false);
        FillGrid(panelitem::kResolution, false);
        for (int i = 0; i < Settings().GetTraceCapacity(); ++i)
            FillGrid(panelitem::kFirstTrace + static_cast<unsigned>(i), false);
        FillGrid(panelitem::kMarker, false);
        FillGrid(panelitem::kChannelPowerTrace, false);
        FillGrid(panelitem::kHover, false);
        return true;
    }

    bool ApplyItemChange(int code, CPropGridItem* item) override
    {
        MarkViewModified(code, item);
        return CGraphControl::ApplyItemChange(code, item);
    }
};

// The grid's row with that id; null when there is none.
inline CPropGridItem* RowWithId(const PropGrid& grid, unsigned id)
{
    for (QTreeWidgetItemIterator it(const_cast<PropGrid*>(&grid)); *it != nullptr; ++it) {
        auto* row = dynamic_cast<CPropGridItem*>(*it);
        if (row != nullptr && row->GetID() == id)
            return row;
    }
    return nullptr;
}

// The first row of that class.
template <typename Row>
Row* RowOfType(const PropGrid& grid)
{
    for (QTreeWidgetItemIterator it(const_cast<PropGrid*>(&grid)); *it != nullptr; ++it) {
        if (auto* row = dynamic_cast<Row*>(*it))
            return row;
    }
    return nullptr;
}

}  // namespace paneltest

#pragma once
// What the time charts' panels share: the general category with the range (200) and the kind's
// rows under it, then per trace i its on/off category (220 + i) with the kind's subject row
// (its first id + i) and the statistic (230 + i, editable only for ranges over 14400 s). The
// range and the statistics are filled and applied here; a kind fills and applies its own rows.

#include "panels/ui/CGraphControl.h"

class CTimeChartSettings;

class CTimeChartControl : public CGraphControl {
    Q_OBJECT

public:
    static constexpr unsigned kRangeItem = 200;
    static constexpr unsigned kTraceItems = 220;
    static constexpr unsigned kStatisticItems = 230;

    void Build() override;
    bool IsTimeChart() const override { return true; }
    bool FillGrid(unsigned id, bool repaint) override;
    bool ApplyItemChange(int code, CPropGridItem* item) override;

protected:
    // subjectCaption, firstSubjectItem: the row each trace category starts with.
    CTimeChartControl(GraphPanelTarget& window, CTimeChartSettings& settings, int subjectCaption,
                      unsigned firstSubjectItem, QWidget* parent);

    // The kind's rows under the general category, after the range.
    virtual void BuildGeneralRows(CPropGridItem&) {}
    // The trace categories' subject rows (their first id).
    virtual void FillSubjects() = 0;
    // A value change of the kind's own rows; false when not one of them.
    virtual bool ApplyOwnChange(CPropGridItem& item) = 0;

    // The subject row's trace (0 .. 3), -1 for another row.
    int SubjectTrace(const CPropGridItem& item) const;
    bool PanelExists() const;

private:
    void FillStatistics();

    CTimeChartSettings& m_time;
    int m_subjectCaption;
    unsigned m_firstSubjectItem;
};

#pragma once
// The state and rules of the channel selector, without a window: a grid of equal cells, one per
// channel of a plan, each with a tick, the channel's short name and its id text. Measures are
// kept in 96-dpi units and scaled one by one (truncated) by the screen's factors, so every
// position the widget draws or hit-tests comes from here.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class BBCChannelIDList;
class BBCChannelPlan;
class BBCManager;

class ChannelSelectorModel {
public:
    // Cell geometry in 96-dpi units.
    static constexpr int kCellWidth = 18;
    static constexpr int kCellHeight = 28;
    static constexpr int kRowGap = 3;
    static constexpr int kColumnGap = 3;
    static constexpr int kTopMargin = 3;
    static constexpr int kLeftMargin = 3;
    static constexpr int kBoxSize = 13;
    static constexpr int kBoxTop = 2;
    static constexpr int kDefaultCount = 50;
    static constexpr int kDefaultCellsPerRow = 20;

    ChannelSelectorModel();

    // Screen pixels per 96-dpi unit.
    void SetScale(double sx, double sy);
    double ScaleX() const { return m_sx; }
    double ScaleY() const { return m_sy; }
    // A horizontal or vertical measure in pixels, truncated toward zero.
    int X(int units) const { return static_cast<int>(units * m_sx); }
    int Y(int units) const { return static_cast<int>(units * m_sy); }

    int Count() const { return m_count; }
    int CellsPerRow() const { return m_cellsPerRow; }
    void SetCellsPerRow(int cells);
    // Cells within both counts keep their values; new cells are unticked and empty. Cells
    // beyond the count keep their arrays but are neither drawn nor hit.
    void SetCount(int count);
    // An index beyond the arrays grows them to index + 1; the count stays.
    void SetLabel(int cell, const QString& text);
    void SetSelected(int cell, bool selected);
    QString Label(int cell) const;
    QString Id(int cell) const;
    bool IsSelected(int cell) const;
    // Ticked as drawn: selected and not locked.
    bool IsDrawnTicked(int cell) const { return !m_locked && IsSelected(cell); }

    // Every channel of the plan, none ticked; an id without a channel leaves an empty cell.
    void LoadPlanChannels(const BBCManager& manager, const BBCChannelPlan& plan);
    // The plan's channels that lie within the band, ticked when the selection plan (if its text
    // names one) holds them. An unknown plan or band gives no cells.
    void LoadPlanChannelsInBand(const BBCManager& manager, const QString& planId, const QString& bandId,
                                const QString& selectionPlanId);
    // Ticks exactly the cells of that plan; a text that names no plan unticks every cell.
    void SelectFromPlan(const BBCManager& manager, const QString& planId);
    // True when the value changed.
    bool SetLocked(bool locked);
    bool IsLocked() const { return m_locked; }
    // Appends the ids of the ticked cells in cell order, each once; nothing while locked.
    void GetSelectedIds(BBCChannelIDList& ids) const;

    int FocusCell() const { return m_focus; }
    // True when the focus moved.
    bool SetFocusCell(int cell);
    // The arrow keys: forward wraps to cell 0, back from cell 0 goes to the last. False with no
    // cells.
    bool FocusNext();
    bool FocusPrevious();
    // Inverts the cell; false (nothing changed) while locked or outside the count.
    bool Toggle(int cell);

    QRect CellRect(int cell) const;
    // The check box inside a cell.
    QRect BoxRect(int cell) const;
    // The cell under the point, or nullopt (a margin, a gap, past the last cell).
    std::optional<int> HitTest(QPoint point) const;
    // The size of the content; nullopt with no cells (the window keeps its size).
    std::optional<QSize> AutoSize() const;

private:
    void grow(int cell);
    // count unticked, empty cells.
    void clearCells(int count);

    int m_count = 0;
    int m_cellsPerRow = kDefaultCellsPerRow;
    std::vector<bool> m_selected;
    std::vector<QString> m_labels;
    std::vector<QString> m_ids;
    int m_focus = 0;
    bool m_locked = false;
    double m_sx = 1.0;
    double m_sy = 1.0;
};

/*
 * Keeps the channel cells in three parallel arrays (tick, label, id) and works out where each cell
 * lies in pixels. The loaders rebuild all three arrays through clearCells, while later ticking
 * changes only the first, and GetSelectedIds turns ticks and ids back into a channel list. The
 * arrays have equal lengths, never shorter than the count, so an index below the count may be used
 * on them directly. Hit-testing and the box position both build on CellRect, which keeps clicks
 * and drawing in step.
 */
#include "settings/ChannelSelectorModel.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCChannel.h"
#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"

#include <algorithm>

namespace {

// The pointer borrows the string's own buffer, so it is valid only while that string lives
// unchanged.
const char16_t* Utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

ChannelSelectorModel::ChannelSelectorModel()
{
    SetCount(kDefaultCount);
}

void ChannelSelectorModel::SetScale(double sx, double sy)
{
    m_sx = sx;
    m_sy = sy;
}

void ChannelSelectorModel::SetCellsPerRow(int cells)
{
    // At least one, because CellRect, HitTest and AutoSize divide by this value.
    m_cellsPerRow = std::max(1, cells);
}

void ChannelSelectorModel::SetCount(int count)
{
    m_count = std::max(0, count);
    const auto size = static_cast<std::size_t>(m_count);
    m_selected.resize(size, false);
    m_labels.resize(size);
    m_ids.resize(size);
    // A focus past the new end returns to cell 0. With no cells it is also 0, so the focus alone
    // does not prove that a cell exists.
    if (m_focus >= m_count) {
        m_focus = 0;
    }
}

void ChannelSelectorModel::clearCells(int count)
{
    // Emptying comes first, since the resize in SetCount would keep the old values of the cells
    // that remain.
    m_selected.clear();
    m_labels.clear();
    m_ids.clear();
    SetCount(count);
}

void ChannelSelectorModel::grow(int cell)
{
    // Cell 5 needs six entries. The three arrays grow together, so that an index valid in one is
    // valid in the others.
    const auto size = static_cast<std::size_t>(cell) + 1;
    if (size > m_selected.size()) {
        m_selected.resize(size, false);
        m_labels.resize(size);
        m_ids.resize(size);
    }
}

void ChannelSelectorModel::SetLabel(int cell, const QString& text)
{
    if (cell < 0) {
        return;
    }
    grow(cell);
    m_labels[static_cast<std::size_t>(cell)] = text;
}

void ChannelSelectorModel::SetSelected(int cell, bool selected)
{
    if (cell < 0) {
        return;
    }
    grow(cell);
    m_selected[static_cast<std::size_t>(cell)] = selected;
}

QString ChannelSelectorModel::Label(int cell) const
{
    return cell >= 0 && static_cast<std::size_t>(cell) < m_labels.size() ? m_labels[static_cast<std::size_t>(cell)] : QString();
}

QString ChannelSelectorModel::Id(int cell) const
{
    return cell >= 0 && static_cast<std::size_t>(cell) < m_ids.size() ? m_ids[static_cast<std::size_t>(cell)] : QString();
}

bool ChannelSelectorModel::IsSelected(int cell) const
{
    return cell >= 0 && static_cast<std::size_t>(cell) < m_selected.size() && m_selected[static_cast<std::size_t>(cell)];
}

void ChannelSelectorModel::LoadPlanChannels(const BBCManager& manager, const BBCChannelPlan& plan)
{
    const BBCChannelIDList& ids = plan.GetChannelIds();
    clearCells(static_cast<int>(ids.size()));
    for (std::size_t cell = 0; cell < ids.size(); ++cell) {
        if (const BBCChannel* channel = manager.GetChannel(ids[cell])) {
            m_labels[cell] = channel->GetLeastName();
            m_ids[cell] = channel->GetId().Text();
        }
    }
}

void ChannelSelectorModel::LoadPlanChannelsInBand(const BBCManager& manager, const QString& planId,
                                                  const QString& bandId, const QString& selectionPlanId)
{
    const BBCChannelPlan* plan = manager.FindChannelPlan(planId);
    const BBCBand* band = manager.FindBand(bandId);
    const BBCChannelPlan* selection = selectionPlanId.isEmpty() ? nullptr : manager.FindChannelPlan(selectionPlanId);
    // The matches are gathered first because clearCells needs their number. Unlike in
    // LoadPlanChannels, an id without a channel takes no cell, so cell numbers here are not
    // positions in the plan.
    std::vector<const BBCChannel*> within;
    if (plan != nullptr && band != nullptr) {
        for (const BBCChannelizationID& id : plan->GetChannelIds()) {
            const BBCChannel* channel = manager.GetChannel(id);
            if (channel != nullptr && channel->GetRFRange().IsWithin(band->GetRFRange())) {
                within.push_back(channel);
            }
        }
    }
    clearCells(static_cast<int>(within.size()));
    for (std::size_t cell = 0; cell < within.size(); ++cell) {
        m_labels[cell] = within[cell]->GetLeastName();
        m_ids[cell] = within[cell]->GetId().Text();
        m_selected[cell] = selection != nullptr && selection->GetChannelIds().Contains(within[cell]->GetId());
    }
}

void ChannelSelectorModel::SelectFromPlan(const BBCManager& manager, const QString& planId)
{
    const BBCChannelPlan* plan = planId.isEmpty() ? nullptr : manager.FindChannelPlan(planId);
    // The lock is not consulted: ticks may change while locked and show once the lock is lifted. A
    // cell without an id is unticked.
    for (std::size_t cell = 0; cell < m_selected.size(); ++cell) {
        m_selected[cell] = plan != nullptr && !m_ids[cell].isEmpty() && plan->GetChannelIds().Contains(Utf16(m_ids[cell]));
    }
}

bool ChannelSelectorModel::SetLocked(bool locked)
{
    if (locked == m_locked) {
        return false;
    }
    // The ticks themselves are left alone, so unlocking brings them back.
    m_locked = locked;
    return true;
}

void ChannelSelectorModel::GetSelectedIds(BBCChannelIDList& ids) const
{
    if (m_locked) {
        return;
    }
    for (int cell = 0; cell < m_count; ++cell) {
        if (IsSelected(cell) && !Id(cell).isEmpty()) {
            ids.AddUnique(Id(cell));
        }
    }
}

bool ChannelSelectorModel::SetFocusCell(int cell)
{
    if (cell == m_focus) {
        return false;
    }
    m_focus = cell;
    return true;
}

bool ChannelSelectorModel::FocusNext()
{
    // The count is tested first so that the remainder never divides by zero. With 50 cells, focus
    // 49 gives 50 % 50 = 0; with a single cell the focus cannot move and the result is false.
    return m_count > 0 && SetFocusCell((m_focus + 1) % m_count);
}

bool ChannelSelectorModel::FocusPrevious()
{
    return m_count > 0 && SetFocusCell(m_focus <= 0 ? m_count - 1 : m_focus - 1);
}

bool ChannelSelectorModel::Toggle(int cell)
{
    if (m_locked || cell < 0 || cell >= m_count) {
        return false;
    }
    m_selected[static_cast<std::size_t>(cell)] = !m_selected[static_cast<std::size_t>(cell)];
    return true;
}

QRect ChannelSelectorModel::CellRect(int cell) const
{
    // At scale 1 with 20 cells per row, cell 25 is in row 1, column 5: left 3 + 5 * 21 = 108, top
    // 3 + 31 = 34. Width and gap are truncated separately, so at scale 1.25 the column pitch is 22
    // + 3 = 25, not 26; HitTest must form its pitch the same way.
    const int row = cell / m_cellsPerRow;
    const int column = cell % m_cellsPerRow;
    const int left = X(kLeftMargin) + column * (X(kCellWidth) + X(kColumnGap));
    const int top = Y(kTopMargin) + row * (Y(kCellHeight) + Y(kRowGap));
    return QRect(left, top, X(kCellWidth), Y(kCellHeight));
}

QRect ChannelSelectorModel::BoxRect(int cell) const
{
    const QRect rect = CellRect(cell);
    // The box is centred across the cell; at scale 1 this is (18 - 13) / 2 = 2, with the odd pixel
    // left on the right.
    const int dx = (X(kCellWidth) - X(kBoxSize)) / 2;
    return QRect(rect.left() + dx, rect.top() + Y(kBoxTop), X(kBoxSize), Y(kBoxSize));
}

std::optional<int> ChannelSelectorModel::HitTest(QPoint point) const
{
    const int x = point.x() - X(kLeftMargin);
    const int y = point.y() - Y(kTopMargin);
    const int columnPitch = X(kCellWidth) + X(kColumnGap);
    const int rowPitch = Y(kCellHeight) + Y(kRowGap);
    // Division rounds toward zero and would count a point just inside the margin as the first row
    // or column. The pitch tests prevent a division by zero at a very small scale.
    if (x < 0 || y < 0 || columnPitch <= 0 || rowPitch <= 0) {
        return std::nullopt;
    }
    const int cell = (y / rowPitch) * m_cellsPerRow + x / columnPitch;
    // The rectangle test rejects the gaps and also points right of the last column: at scale 1
    // with 20 per row, x = 430 in the first row gives column 20, which is cell 20 at the start of
    // the next row.
    if (cell >= m_count || !CellRect(cell).contains(point)) {
        return std::nullopt;
    }
    return cell;
}

std::optional<QSize> ChannelSelectorModel::AutoSize() const
{
    if (m_count <= 0) {
        return std::nullopt;
    }
    const int columns = std::min(m_cellsPerRow, m_count);
    // Rounded up, so a part-filled row counts: 50 cells at 20 per row give 69 / 20 = 3 rows. At
    // scale 1 the size is then 423 by 96.
    const int rows = (m_count + m_cellsPerRow - 1) / m_cellsPerRow;
    return QSize(2 * X(kLeftMargin) + columns * X(kCellWidth) + (columns - 1) * X(kColumnGap),
                 2 * Y(kTopMargin) + rows * Y(kCellHeight) + (rows - 1) * Y(kRowGap));
}

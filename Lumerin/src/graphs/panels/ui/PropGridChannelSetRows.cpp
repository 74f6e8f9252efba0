/*
 * Builds the channel-set editor's rows as items of a property grid. The two row classes derive
 * both from a grid item and from the editor's row interface, so one object serves the grid and the
 * editor. The add methods create an item, give it its id, hand it to the grid or to its category,
 * and return the editor's side of it. RowOf goes the other way, from a grid item to the editor's
 * row.
 */
#include "panels/ui/PropGridChannelSetRows.h"

#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/PropGrid.h"

namespace {

class BandCategoryRow final : public CPropGridItemCombo, public ChannelSetBandRow {
public:
    BandCategoryRow(const QString& bandName, int selection, const QStringList& modes)
        : CPropGridItemCombo(bandName, selection, modes)
    {
    }

    // The base class is named because an unqualified call would call this override again without
    // end.
    QString GetCaption() const override { return CPropGridItem::GetCaption(); }
    int GetSelection() const override { return GetCurSel(); }
    void SetSelection(int selection) override { SetCurSel(selection); }
    void SetExpanded(bool expanded) override { setExpanded(expanded); }
};

// Passes the editor's calls on to the grid item, whose list of constraints holds the entries.
class ChannelRow final : public CPropGridItem, public ChannelSetChannelRow {
public:
    explicit ChannelRow(int captionId) : CPropGridItem(captionId) { SetDropDown(true); }

    QString GetValue() const override { return CPropGridItem::GetValue(); }
    void SetValue(const QString& text) override { CPropGridItem::SetValue(text); }
    QStringList GetEntries() const override { return GetConstraints(); }
    void SetEntries(const QStringList& entries) override { SetConstraints(entries); }
    void SetReadOnly(bool readOnly) override { CPropGridItem::SetReadOnly(readOnly); }
};

}  // namespace

ChannelSetBandRow& PropGridChannelSetRows::AddBandCategory(const QString& bandName, int selection,
                                                           const QStringList& modes, unsigned id)
{
    auto* category = new BandCategoryRow(bandName, selection, modes);
    category->SetID(id);
    // The grid takes the new row over, so the returned reference is good only as long as the grid
    // keeps the row.
    m_grid.AddCategory(category);
    return *category;
}

ChannelSetChannelRow& PropGridChannelSetRows::AddChannelRow(ChannelSetBandRow& category, int captionId, unsigned id)
{
    auto* row = new ChannelRow(captionId);
    row->SetID(id);
    // The category must come from AddBandCategory: the cast is not checked, and another kind of
    // band row would give undefined behaviour.
    static_cast<BandCategoryRow&>(category).AddChildItem(row);
    return *row;
}

const ChannelSetRow* PropGridChannelSetRows::RowOf(const CPropGridItem* item)
{
    // Casts across from the grid side to the editor side, which works because the row classes have
    // both as bases. A null item gives null.
    return dynamic_cast<const ChannelSetRow*>(item);
}

#pragma once
// The channel-set editor's rows as rows of a control panel's property grid: band categories
// with a mode combo, and first- and last-channel drop-down rows below them.

#include "panels/ChannelSetRows.h"

class CPropGridItem;
class PropGrid;

class PropGridChannelSetRows : public ChannelSetGrid {
public:
    // Borrowed: the panel's grid, which owns the rows made here.
    explicit PropGridChannelSetRows(PropGrid& grid) : m_grid(grid) {}

    ChannelSetBandRow& AddBandCategory(const QString& bandName, int selection, const QStringList& modes,
                                       unsigned id) override;
    ChannelSetChannelRow& AddChannelRow(ChannelSetBandRow& category, int captionId, unsigned id) override;

    // The editor's side of a grid row made here; null for any other row.
    static const ChannelSetRow* RowOf(const CPropGridItem* item);

private:
    PropGrid& m_grid;
};

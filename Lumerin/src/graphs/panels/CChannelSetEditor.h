#pragma once
// The channel choice of the charts that show values per channel: per monitored band the whole
// band, a range of its channels, or nothing, as categories of the chart's control panel. The
// editor builds the categories from the monitored names and the chart's channel set, keeps the
// first- and last-channel rows consistent, and writes the choice back into the channel set,
// numbering the selected channels across the bands, then tells the window (0x806B).
//
// It knows its rows by their membership in its own lists, never by their ids: the ids (251 +
// 2 × band and the next) pass 281 from the sixteenth band on and the band categories share
// theirs with their first-channel rows.

#include <cstddef>
#include <vector>

class CChannelSetSettings;
class ChannelSetBandRow;
class ChannelSetChannelRow;
class ChannelSetGrid;
class ChannelSetRow;
class GraphPanelTarget;

class CChannelSetEditor {
public:
    static constexpr unsigned kFirstRowId = 251;

    // Both borrowed: the window and the chart's channel set outlive the editor.
    CChannelSetEditor(GraphPanelTarget& window, CChannelSetSettings& settings);
    CChannelSetEditor(const CChannelSetEditor&) = delete;
    CChannelSetEditor& operator=(const CChannelSetEditor&) = delete;

    // Builds the band categories into the grid (forgetting rows of an earlier build), fills
    // them from the channel set, then ApplyToSettings.
    void Build(ChannelSetGrid& grid);
    // A band's mode chosen (code 100) or a channel row changed (code 3); then ApplyToSettings.
    // False for any other code or a row that is not the editor's.
    bool ApplyItemChange(int code, const ChannelSetRow* row);
    // The rows into the channel set; the window is told 0x806B.
    void ApplyToSettings();

    int GetBandCount() const { return static_cast<int>(m_bandCategories.size()); }

private:
    void CloseCategory(std::size_t band, bool firstFound);
    void RefillLastChannel(std::size_t band);
    void ApplyMode(std::size_t band);
    ChannelSetChannelRow& FirstChannel(std::size_t band) const { return *m_channelItems[2 * band]; }
    ChannelSetChannelRow& LastChannel(std::size_t band) const { return *m_channelItems[2 * band + 1]; }

    GraphPanelTarget& m_window;
    CChannelSetSettings& m_settings;
    // Two per band, in band order: the first-channel row, then the last-channel row.
    std::vector<ChannelSetChannelRow*> m_channelItems;
    std::vector<ChannelSetBandRow*> m_bandCategories;
};

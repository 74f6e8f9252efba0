#pragma once
// The channels view (form 105, command 32810): one row per monitored channel with the session's
// channel summary, refreshed at most once a second after the session signals new data, cells
// coloured by the alert thresholds, columns the user chooses, orders, sizes and sorts (kept per
// sensor kind in CChannelsViewSettings), an export as comma-separated text, and two cross-view
// actions: selecting a channel for a graph window and filtering the devices view by a row's
// channel. One view at most.

#include "channels/ChannelColumns.h"
#include "channels/ChannelTable.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "ui/frames/CBaseView.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class BBCChannelizationID;
class CChannelsHeader;
class ChannelCellDelegate;
class ChannelSummaryBuffer;
class ChannelWndCallback;
class ChannelsTableModel;
class QMenu;
class QTableView;

class CChannelsView : public CBaseView, public SensorStateCallback {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 105;
    static constexpr int kListId = 1061;
    static constexpr int kHelpTopic = 26;
    static constexpr int kRefreshDelayMs = 1000;
    static constexpr int kMargin = 10;
    static constexpr int kBackgroundBlendWeight = 500;  // half theme colour, half white
    static constexpr std::uint32_t kDevicesViewCommand = 32809;

    explicit CChannelsView(QWidget* parent = nullptr);
    ~CChannelsView() override;

    // The view while it lives; null otherwise.
    static CChannelsView* GetInstance();

    // Rebuilds the rows from the buffer, keeping the selected channel.
    void RefreshChannels();
    // Selects and shows the channel's row; nothing for a channel without a row.
    void SelectChannel(const BBCChannelizationID& id);
    // The channel has a row whose summary has data.
    bool HasChannel(const BBCChannelizationID& id) const;
    // The summary shown for a runtime id (the device pane); null when none.
    const ChannelSummary* FindSummary(std::int32_t runtimeId) const;

    // --- Column bookkeeping (the header's menu)
    void BuildColumns();
    void SaveColumns();
    // Shows a hidden column right after the clicked index (at the end for -1).
    void InsertColumnAt(int columnId, int clickedIndex);
    void RemoveColumn(int index);
    void ResetColumns();
    void SortByColumn(int index);
    void ExportText();
    // The header menu (694) for the clicked section (-1 outside them); each action carries its
    // command (a column's header string id adds that column).
    std::unique_ptr<QMenu> BuildHeaderMenu(int clickedIndex);
    // The list menu (693) for a row; null when the row names no channel.
    std::unique_ptr<QMenu> BuildListMenu(int row);
    void ShowHeaderMenu(int clickedIndex, const QPoint& globalPosition);
    void ShowListMenu(const QPoint& viewportPosition, const QPoint& globalPosition);
    // Runs a command of the two menus.
    void OnCommand(int command, int clickedIndex, std::int32_t runtimeId);

    // --- CBaseView
    void StartView() override;
    void StopView() override;
    int HelpTopic() const override { return kHelpTopic; }
    void OnThemeChanged() override;

    // --- SensorStateCallback
    void OnStateChanged(int oldState, int newState) override;
    void OnRunningChanged(bool running) override;
    void OnSensorTypeChanged(int newSensorType) override;

    // What the view shows, for tests.
    const ChannelTable& Table() const { return m_table; }
    ChannelsTableModel* Model() const { return m_model; }
    QTableView* List() const { return m_list; }
    CChannelsHeader* Header() const { return m_header; }
    bool IsWifi() const { return m_isWifi; }
    bool IsRefreshArmed() const { return m_refreshTimer.isActive(); }
    int RefreshCount() const { return m_refreshCount; }

protected:
    bool event(QEvent* event) override;

private:
    void OnChannelData();
    void OnRefreshTimer();
    void OnSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void ApplyBackground();
    int Kind() const;
    std::vector<int> ColumnWidths() const;
    void ShowColumns(std::vector<int> ids, const std::vector<int>& widths);
    void ApplySort(const channelcolumn::SortKey& key);
    // The runtime id of the selected row, or 0.
    std::int32_t SelectedRuntimeId() const;
    void SelectRuntimeId(std::int32_t runtimeId);
    void RedrawDevicePane();
    std::int32_t RuntimeIdOf(const BBCChannelizationID& id) const;

    ChannelTable m_table;
    ChannelsTableModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    CChannelsHeader* m_header = nullptr;
    ChannelCellDelegate* m_delegate = nullptr;
    QWidget* m_form = nullptr;
    ChannelSummaryBuffer* m_buffer = nullptr;
    std::unique_ptr<ChannelWndCallback> m_callback;
    QTimer m_refreshTimer;
    bool m_isWifi = true;
    bool m_refreshing = false;
    int m_refreshCount = 0;
    BSensorStateMachine::Registration m_registration;
};

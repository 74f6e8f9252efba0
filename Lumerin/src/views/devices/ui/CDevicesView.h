#pragma once
// The devices view (form 174): every network and classified interferer the session knows, in
// one table, grouped by category (tree mode) or flat with a category column (list mode). It
// follows the session's two device buffers while the session runs, filters by the panel's
// age-out time and band or channel, and feeds every interferer and running change to the trap
// manager first. Records arrive in an inbox and are merged on a short timer, so the table
// hears one notice per merge, not one per record; a merge runs in short steps (the records
// screened a few at a time, their rows' texts made on a thread of the merge's own, the rows
// placed aside a few at a time, the new order made aside, then put in place at once), so the
// GUI thread never stalls on a busy site. One view at most.

#include "bbc/BBCChannelizationID.h"
#include "devices/DeviceMergeSteps.h"
#include "devices/DeviceRowList.h"
#include "devices/DevicesColumns.h"
#include "devices/DevicesFeed.h"
#include "devices/ui/CDevicesViewControl.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"
#include "texts/ChannelDevicesText.h"
#include "ui/frames/CBaseView.h"

#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Bss;
class CDevicesHeader;
class CDevicesViewSettings;
class DevicesItemDelegate;
class DevicesTableModel;
class QLabel;
class QTableView;

class CDevicesView : public CBaseView, public SensorStateCallback, public DevicesPanelActions {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 174;
    static constexpr int kHelpTopic = 37;
    static constexpr int kListControl = 1160;
    static constexpr int kTitleLabel = 1209;
    static constexpr int kPlaceholderText = 590;
    static constexpr int kTitleFaceText = 345;
    static constexpr int kTitleText = 32809;
    static constexpr int kFinderViewCommand = 32811;
    static constexpr int kAgeOutIntervalMs = 1000;
    static constexpr int kUpTimeIntervalMs = 15000;
    static constexpr int kFocusDelayMs = 250;
    // Records posted within this time are merged together.
    static constexpr int kMergeIntervalMs = 100;

    // Commands of the row menu (155) and the header menu (179).
    static constexpr int kFindDevice = 32802;
    static constexpr int kClassifierSummary = 32803;
    static constexpr int kExportData = 32854;
    static constexpr int kKnownNetwork = 32915;
    static constexpr int kInNetwork = 32916;
    static constexpr int kUnknownNetwork = 32917;
    static constexpr int kRemoveColumn = 32852;
    static constexpr int kResetColumns = 32853;
    static constexpr int kAddColumnBase = 32855;
    static constexpr int kCategoryMenuText = 595;
    static constexpr int kAddColumnMenuText = 573;

    explicit CDevicesView(QWidget* parent = nullptr);
    ~CDevicesView() override;

    // The view while it lives; null otherwise.
    static CDevicesView* GetInstance();

    // The channels view's request to show one band or channel: the panel selects it (and
    // clears the age-out time) and the view restarts when anything changed.
    void FilterByChannel(const BBCChannelizationID& channel);
    // The devices heard on a channel at a time (0: now), strongest (sortKind 1) or busiest (0)
    // first; empty unless the view is open and started.
    static QString GetChannelDevicesText(const BBCChannelizationID& channel, std::int64_t time, int sortKind);

    // --- CBaseView
    void StartView() override;
    void StopView() override;
    bool ShowControlPanel() override;
    void OnViewActivated() override;
    int HelpTopic() const override { return kHelpTopic; }
    void OnDateFormatChanged() override;

    // --- SensorStateCallback
    void OnRunningChanged(bool running) override;

    // --- DevicesPanelActions
    void Restart() override;
    // Saves the old mode's columns, rebuilds the columns of `mode` and starts again.
    void SetViewMode(int mode) override;

    int ViewMode() const { return m_mode; }
    bool IsStarted() const { return m_started; }

    // Opens the device finder on the row's device.
    void FindDevice(const DeviceRow& row);
    // The user's category for a network row (-6 in-network, -7 known, -3 unknown): kept in
    // the network filter settings, given to the session, the list and the device pane.
    void SetNetworkCategory(const DeviceRow& row, int category);
    // Moves the network's rows to the category (also the device pane's call).
    void ApplyNetworkCategory(const Bss& record, int category);
    // Writes the list as comma-separated text and runs the save-as flow.
    void ExportList();
    // "Name -- device" of a row, as the device finder shows it.
    static QString GetFinderName(const DeviceRow& row);

    // The header menu at the cursor, for the column at `logicalIndex` (-1 none).
    void ShowColumnMenu(int logicalIndex);
    void AddColumn(int columnId, int logicalIndex);
    void RemoveColumn(int logicalIndex);
    // The row menu at the cursor for the list item at `index` (invalid: empty space).
    // The menu of the row, opened at the global point.
    void ShowRowMenu(const QModelIndex& index, const QPoint& at);

    // What the view shows, for its owner's tests.
    const DeviceRowList& List() const { return *m_list; }
    QTableView* Table() const { return m_table; }
    CDevicesHeader* Header() const { return m_header; }
    QLabel* TitleLabel() const { return m_title; }
    CDevicesViewControl* Panel() const { return m_panel.get(); }
    const DevicesSortKeys& SortKeys() const { return m_keys; }
    // The shown column ids in display order.
    std::vector<int> DisplayedColumns() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Posted by the feed from the delivery thread when records wait in the inbox.
    static constexpr int kRecordsNotice = 0x80C9;
    // Posted to ourselves for the next step of a merge.
    static constexpr int kMergeStepNotice = 0x80CA;
    // Posted by the merge's row maker when the rows' texts are made.
    static constexpr int kRowsMadeNotice = 0x80CB;

    void BuildLayout();
    void BuildColumns();
    void SaveColumnLayout();
    void ApplySortKeys();
    void OnColumnClicked(int logicalIndex);
    void UpdateTitle();
    void OnRecordsPosted();
    void MergePosted();
    void PostMergeStep();
    void ContinueMerge();
    void FollowFinderDevice(const PreparedDevice& device);
    void EndMerge();
    // A running merge ends at once (its rows made, placed and put in place): whatever else
    // changes the list comes after it.
    void CompleteMerge();
    void RefreshFinderName(const NetworkDevice& record);
    void AgeOutDevices();
    void UpdateUpTimes();
    void RefreshSessionTime();
    bool OnListClick(const QPoint& position);
    bool OnListKey(int key);
    void OpenSummary(const DeviceRow& row);
    void RunRowCommand(int command, const DeviceRow& row);
    bool IsSelectionVisible() const;
    void EnsureSelectionVisible();
    const DeviceRow* RowAt(const QModelIndex& index) const;
    const DeviceRow* SelectedRow() const;
    int ColumnIdAt(int logicalIndex) const;

    // Keeps the selected row (by key) and the scroll place across a model reset.
    struct SelectionMark {
        std::optional<DeviceRowKey> device;
        QString group;
        int scroll = 0;
    };
    SelectionMark MarkSelection() const;
    void RestoreSelection(const SelectionMark& mark);
    // Runs a change of the list and puts the selection back when the change says the rows
    // moved; returns what the change said.
    bool KeepSelectionThrough(const std::function<bool()>& change);
    // A change of the list the model passes on as one notice; the selection is put back when
    // that notice was a reset.
    void ChangeListInBatch(const std::function<void()>& change);

    CDevicesViewSettings& m_settings;
    int m_mode = 0;
    std::unique_ptr<DeviceRowList> m_list;
    std::unique_ptr<DevicesTableModel> m_model;
    DevicesFeed m_feed;
    ChannelDevicesText m_channelText;
    DevicesSortKeys m_keys;
    QLabel* m_title = nullptr;
    QTableView* m_table = nullptr;
    CDevicesHeader* m_header = nullptr;
    DevicesItemDelegate* m_delegate = nullptr;
    std::unique_ptr<CDevicesViewControl> m_panel;
    QTimer m_mergeTimer;
    DeviceMergeSteps m_merge;
    bool m_mergeStepPosted = false;
    // The finder's device as the running merge placed it.
    std::optional<std::uint64_t> m_followed;
    // Age-out and up-time refreshes that came while a merge was placing its rows.
    bool m_ageOutDue = false;
    bool m_upTimesDue = false;
    QTimer m_ageOutTimer;
    QTimer m_upTimeTimer;
    QTimer m_focusTimer;
    bool m_started = false;
    BSensorStateMachine::Registration m_registration;
};

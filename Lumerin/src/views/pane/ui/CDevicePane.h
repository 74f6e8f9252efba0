#pragma once
// The docked device pane (form 175): while a session runs, every active network and interferer
// as a tree grouped by supercategory, category and network, with alert pictures, backgrounds and
// tooltips, and each device's commands: find it (map view or device finder), its classifier
// summary, a network's category, the export of the tree. One pane lives with the main window;
// it is the devices view's pane link while it lives. Records reach it through the inbox of its
// two buffers and are handled on the GUI thread, in steps of a few milliseconds.

#include "devices/DevicesFeed.h"
#include "pane/DeviceMenu.h"
#include "pane/DevicePaneModel.h"
#include "ports/DevicePanePort.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"

#include <QWidget>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

class CDeviceTreeCtrl;

class CDevicePane : public QWidget, public SensorStateCallback, public DevicePanePort {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 175;
    // The notice that records wait in the inbox.
    static constexpr int kRecordsNotice = 0x80C9;
    static constexpr std::uint32_t kMapViewCommand = 32812;
    static constexpr std::uint32_t kDeviceFinderCommand = 32811;

    explicit CDevicePane(QWidget* parent = nullptr);
    ~CDevicePane() override;

    // The pane while it lives; null otherwise.
    static CDevicePane* GetInstance();

    // --- DevicePanePort
    void ChangeDeviceCategory(const Bss& record, int category) override;
    // Re-rates every device's alerts and repaints the tree (after the channels view refreshed
    // its summaries, after the alert settings changed).
    void RedrawTree() override;

    // --- SensorStateCallback
    void OnRunningChanged(bool running) override;

    void OpenBuffers();
    void CloseBuffers();
    bool IsOpen() const { return m_model.IsOpen(); }

    // The menu a device item offers, as the pane would show it now.
    std::vector<devicemenu::Entry> MenuFor(const DisplayDevice& device) const;
    void ExportTree();

    CDeviceTreeCtrl* Tree() const { return m_tree; }
    const DevicePaneModel& Model() const { return m_model; }
    // Records taken from the inbox and not yet handled.
    bool HasWaitingRecords() const { return m_next < m_waiting.size(); }

    // The longest a step of handling records runs; what is left waits for the next.
    static constexpr std::chrono::microseconds kStepBudget{4000};

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeRecords();
    void RefreshLook(const DisplayDevice& device);
    void UpdateFinderTitle(const DisplayDevice& device);
    int DeviceAlertLevel(const DisplayDevice& device, int index, QString& text) const;
    int SecurityAlertLevel(const DisplayDevice& device) const;
    QString ToolTipOf(TreeItemId item) const;
    int IndexOf(const DisplayDevice& device, TreeItemId item) const;

    void OnRightClicked(TreeItemId item, const QPoint& globalPos);
    void OnDoubleClicked(TreeItemId item);
    void RunCommand(int command, std::uint64_t key, TreeItemId item);
    void ShowClassifierSummary(const DisplayDevice& device, int index);
    void FindDevice(const DisplayDevice& device, int index);
    void SetNetworkCategory(const DisplayDevice& device, int category);
    bool MapViewIsActive() const;

    CDeviceTreeCtrl* m_tree = nullptr;
    DevicePaneModel m_model;
    DevicesFeed m_feed;
    // The records taken (the first fill's copy, then the inbox's) and the next to handle:
    // handled in order, a time budget's worth per step, so a busy site never stalls the thread.
    std::vector<PostedDeviceRecord> m_waiting;
    std::size_t m_next = 0;
    BSensorStateMachine::Registration m_registration;
};

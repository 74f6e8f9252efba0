#pragma once
// The device pane without its window: the display records by device key, the group nodes, the
// placeholder item and what each record arriving from the session does to the tree. While
// closed it keeps nothing and frees every record it gets. GUI thread.

#include "pane/DeviceGroups.h"
#include "pane/DisplayDevice.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

class DevicePaneModel {
public:
    explicit DevicePaneModel(DeviceTreeSurface& tree);
    ~DevicePaneModel();
    DevicePaneModel(const DevicePaneModel&) = delete;
    DevicePaneModel& operator=(const DevicePaneModel&) = delete;

    // An empty tree with the placeholder, waiting for records described by `sources`.
    void Open(const DeviceTextSources& sources);
    // Empties the tree and frees every display record.
    void Close();
    bool IsOpen() const { return m_opened; }
    bool PlaceholderShown() const { return m_placeholderShown; }

    // A record of the session: a new device is entered (and placed when it is active), a known
    // one takes the record and is re-placed, taken out or forgotten. The display record the
    // record went to; null when the pane is closed or the device was forgotten.
    DisplayDevice* OnRecord(std::unique_ptr<NetworkDevice> record, DeviceKind kind);
    // The devices view filed the network under another category.
    void ChangeDeviceCategory(std::uint64_t key, int category);

    DisplayDevice* Find(std::uint64_t key) const;
    template <typename Visit>
    void ForEachDevice(Visit visit) const
    {
        for (const auto& [key, device] : m_devices)
            visit(static_cast<const DisplayDevice&>(*device));
    }
    // The display record of a device leaf (an item with a device and no children); null else.
    DisplayDevice* LeafDevice(TreeItemId item) const;
    std::size_t DeviceCount() const { return m_devices.size(); }
    const DeviceGroupTable& Groups() const { return m_groups; }
    const DeviceTextSources& Sources() const { return m_sources; }
    DeviceTreeContext Context();

    // The export: string 587, an empty line, then the tree, group lines prefixed with one "+"
    // per depth (at most six) and a space.
    QString ExportText() const;

    static bool IsListed(const NetworkDevice& record) { return record.active != 0; }

private:
    void AddDevice(DisplayDevice& device);
    void UpdateDevice(DisplayDevice& device);
    void HidePlaceholder();
    void ShowPlaceholderIfEmpty();

    DeviceTreeSurface& m_tree;
    DeviceGroupTable m_groups;
    DeviceTextSources m_sources;
    std::unordered_map<std::uint64_t, std::unique_ptr<DisplayDevice>> m_devices;
    bool m_opened = false;
    bool m_placeholderShown = false;
};

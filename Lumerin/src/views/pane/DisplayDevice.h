#pragma once
// What the device pane keeps of one device: its newest record, the texts of its leaf items (one
// for a network of the session or a single interferer, one per transmitter for an interferer
// shown as a network) and the captions of the group nodes above them: supercategory (when the
// classifier names one), category, and the network node of a multi-transmitter interferer. It
// places the device in the tree, takes it out and re-places it when its record changes. Items
// carry the device's key; the pane finds the display record through its map.

#include "pane/DeviceGroups.h"
#include "pane/DeviceTreeSurface.h"
#include "texts/DeviceRow.h"
#include "texts/DeviceTextSources.h"

#include <Kestor/KestorDevices.h>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class DisplayDevice;

// What placing a device needs: the tree, its group table, the pane's devices by key (for the
// order of device items) and the session's tables.
struct DeviceTreeContext {
    DeviceTreeSurface& tree;
    DeviceGroupTable& groups;
    std::function<const DisplayDevice*(std::uint64_t key)> findDevice;
    DeviceTextSources sources;
};

class DisplayDevice {
public:
    static constexpr int kMaxItems = Interferer::MAX_TRNSMIT_CNT;
    static constexpr int kLevels = 3;
    static constexpr int kSupercategoryLevel = 0;
    static constexpr int kCategoryLevel = 1;
    static constexpr int kNetworkLevel = 2;

    struct Item {
        TreeItemId handle = 0;
        QString text;
    };

    virtual ~DisplayDevice();
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    // A display record owning the record, with its texts built.
    static std::unique_ptr<DisplayDevice> Make(std::unique_ptr<NetworkDevice> record, DeviceKind kind,
                                               const DeviceTextSources& sources);

    DeviceKind Kind() const { return m_kind; }
    std::uint64_t GetKey() const { return m_record->uniqueId(); }
    const NetworkDevice& Record() const { return *m_record; }
    int ItemCount() const { return m_itemCount; }
    int PendingCount() const { return m_pendingCount; }
    const Item& ItemAt(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    const QString& GroupText(int level) const { return m_groupTexts[static_cast<std::size_t>(level)]; }
    bool HasGroup(int level) const { return m_hasGroup[static_cast<std::size_t>(level)]; }
    // An interferer shown as a network: a node of its own over one item per transmitter.
    bool IsNetwork() const { return m_hasGroup[kNetworkLevel]; }
    bool InTree() const { return m_inTree; }
    // Which of the device's items the handle is (0 when none).
    int ItemIndex(TreeItemId handle) const;

    // Keeps the newer record of the same device.
    void ReplaceRecord(std::unique_ptr<NetworkDevice> record);
    // Texts from the record as when the display record was made.
    void RebuildTexts(const DeviceTextSources& sources);

    void AddToTree(DeviceTreeContext& context);
    // Deletes the items; a display record in the tree also counts them out of its groups.
    void RemoveFromTree(DeviceTreeContext& context);
    // After ReplaceRecord: re-places the device when its groups or counts changed.
    void UpdateInTree(DeviceTreeContext& context);
    // Files a network under another category (not an ad-hoc one): false when it cannot.
    virtual bool ChangeCategory(DeviceTreeContext& context, int category) = 0;

    // Whether the device finder can follow the device.
    bool CanFind(const DeviceTextSources& sources) const;
    // The name the device finder shows for transmitter i.
    QString GetFinderTitle(int index) const;

    // What BuildInterfererTexts would make of the record, without changing anything: the
    // category caption (1), the network caption (2) and a single device's item text (3).
    static std::array<QString, 4> ComposeInterfererTexts(const Interferer& record, const DeviceTextSources& sources);

protected:
    DisplayDevice(std::unique_ptr<NetworkDevice> record, DeviceKind kind);

    virtual void BuildTexts(const DeviceTextSources& sources) = 0;
    // The re-placing part of UpdateInTree.
    virtual void Update(DeviceTreeContext& context) = 0;
    void Replace(DeviceTreeContext& context);
    void ClearItems();

    // The items and group captions of an interferer with a known classifier.
    void BuildInterfererTexts(Interferer& record, const DeviceTextSources& sources);

    std::unique_ptr<NetworkDevice> m_record;
    DeviceKind m_kind;
    int m_itemCount = 1;
    int m_pendingCount = 1;
    std::array<Item, kMaxItems> m_items;
    std::array<QString, kLevels> m_groupTexts;
    std::array<bool, kLevels> m_hasGroup{false, true, false};
    // The parent below which each group level was placed, for counting out of it again.
    std::array<TreeItemId, kLevels> m_groupParents{};
    bool m_inTree = false;

private:
    TreeItemId FindInsertPosition(DeviceTreeContext& context, TreeItemId parent, const QString& text) const;
};

class BssDisplayDevice final : public DisplayDevice {
public:
    BssDisplayDevice(std::unique_ptr<Bss> record, const DeviceTextSources& sources);
    bool ChangeCategory(DeviceTreeContext& context, int category) override;

private:
    Bss& Network() const { return static_cast<Bss&>(*m_record); }
    void BuildTexts(const DeviceTextSources& sources) override;
    void Update(DeviceTreeContext& context) override;
};

class InterfererDisplayDevice final : public DisplayDevice {
public:
    InterfererDisplayDevice(std::unique_ptr<Interferer> record, const DeviceTextSources& sources);
    bool ChangeCategory(DeviceTreeContext&, int) override { return false; }

private:
    Interferer& Device() const { return static_cast<Interferer&>(*m_record); }
    void BuildTexts(const DeviceTextSources& sources) override;
    void Update(DeviceTreeContext& context) override;
};

// An interferer's items: its transmitters, at least one, at most eight.
int DisplayItemCount(const Interferer& record);

/*
 * Keeps one display record for each device key and brings the tree into line with every session
 * record that arrives while the pane is open. OnRecord is the way in: a new key goes to AddDevice,
 * a known one to UpdateDevice, and the display record then places, moves or removes its own items
 * through the context it is given. The placeholder stands in an otherwise empty tree and has to go
 * before a device is placed.
 */
#include "pane/DevicePaneModel.h"

#include "pane/PaneStringIds.h"
#include "support/StringTable.h"

namespace {

constexpr char kExportDepthMarks[] = "++++++";
constexpr int kMaxExportDepth = 6;

void WriteTreeItems(const DeviceTreeSurface& tree, TreeItemId item, int level, QString& text)
{
    // Siblings are handled by the loop and children by recursion. A top group gets "+ ", a group
    // inside it "++ ", and an item without children no mark; the cap keeps the length within the
    // six characters of kExportDepthMarks.
    for (; item != 0; item = tree.NextSibling(item)) {
        const TreeItemId child = tree.FirstChild(item);
        if (child != 0)
            text += QLatin1String(kExportDepthMarks, std::min(level, kMaxExportDepth)) + u' ';
        text += tree.Text(item) + u'\n';
        if (child != 0)
            WriteTreeItems(tree, child, level + 1, text);
    }
}

}  // namespace

DevicePaneModel::DevicePaneModel(DeviceTreeSurface& tree) : m_tree(tree) {}

DevicePaneModel::~DevicePaneModel() = default;

DeviceTreeContext DevicePaneModel::Context()
{
    // The lookup captures this model, so a context must not outlive it.
    return DeviceTreeContext{m_tree, m_groups, [this](std::uint64_t key) -> const DisplayDevice* { return Find(key); },
                             m_sources};
}

void DevicePaneModel::Open(const DeviceTextSources& sources)
{
    // Opening again while open changes nothing: the sources of the first call stay until Close.
    if (m_opened)
        return;
    m_sources = sources;
    m_tree.DeleteAll();
    m_opened = true;
    m_placeholderShown = false;
    ShowPlaceholderIfEmpty();
}

void DevicePaneModel::Close()
{
    m_opened = false;
    m_placeholderShown = false;
    m_tree.DeleteAll();
    // The records can be freed without RemoveFromTree because the whole tree and all group counts
    // are dropped in this same call.
    m_devices.clear();
    m_groups.Clear();
}

DisplayDevice* DevicePaneModel::OnRecord(std::unique_ptr<NetworkDevice> record, DeviceKind kind)
{
    if (!m_opened || record == nullptr)
        return nullptr;
    // Read now, since the record is moved away below.
    const std::uint64_t key = record->uniqueId();
    if (DisplayDevice* known = Find(key)) {
        known->ReplaceRecord(std::move(record));
        UpdateDevice(*known);
        // Looked up afresh because UpdateDevice erases a device whose record is no longer active;
        // `known` would then dangle, and this gives null.
        return Find(key);
    }
    auto made = DisplayDevice::Make(std::move(record), kind, m_sources);
    DisplayDevice& device = *made;
    m_devices.emplace(key, std::move(made));
    AddDevice(device);
    return &device;
}

void DevicePaneModel::AddDevice(DisplayDevice& device)
{
    HidePlaceholder();
    // An inactive new device is still kept in m_devices; a later active record places it through
    // UpdateDevice.
    if (IsListed(device.Record())) {
        DeviceTreeContext context = Context();
        device.AddToTree(context);
    }
}

void DevicePaneModel::UpdateDevice(DisplayDevice& device)
{
    HidePlaceholder();
    DeviceTreeContext context = Context();
    if (IsListed(device.Record())) {
        if (device.InTree()) {
            device.UpdateInTree(context);
        } else {
            // ReplaceRecord leaves the texts alone, so a device outside the tree must have them
            // rebuilt from its present record before it is placed.
            device.RebuildTexts(m_sources);
            device.AddToTree(context);
        }
    } else {
        // Has to precede the erase, which destroys `device`: its items and its share of the group
        // counts can be found only through it.
        device.RemoveFromTree(context);
        m_devices.erase(device.GetKey());
    }
    ShowPlaceholderIfEmpty();
}

void DevicePaneModel::ChangeDeviceCategory(std::uint64_t key, int category)
{
    if (DisplayDevice* device = Find(key)) {
        DeviceTreeContext context = Context();
        device->ChangeCategory(context, category);
    }
}

DisplayDevice* DevicePaneModel::Find(std::uint64_t key) const
{
    const auto found = m_devices.find(key);
    return found != m_devices.end() ? found->second.get() : nullptr;
}

DisplayDevice* DevicePaneModel::LeafDevice(TreeItemId item) const
{
    // A network's group node carries a device key as well, so the test for children is what tells
    // it from a leaf.
    if (item == 0 || m_tree.HasChildren(item))
        return nullptr;
    const std::optional<std::uint64_t> key = m_tree.Device(item);
    return key ? Find(*key) : nullptr;
}

void DevicePaneModel::HidePlaceholder()
{
    if (!m_placeholderShown)
        return;
    // Clearing everything loses no device, because the placeholder is put only into an empty tree
    // and is hidden before a device is placed.
    m_tree.DeleteAll();
    m_placeholderShown = false;
}

void DevicePaneModel::ShowPlaceholderIfEmpty()
{
    if (!m_tree.IsEmpty())
        return;
    // Without a device key LeafDevice returns null for the placeholder.
    m_tree.InsertAfter(kTreeRoot, m_tree.LastChild(kTreeRoot), StringText(panetext::kPlaceholder), std::nullopt);
    m_placeholderShown = true;
}

QString DevicePaneModel::ExportText() const
{
    QString text = StringText(panetext::kTitle) + QStringLiteral("\n\n");
    WriteTreeItems(m_tree, m_tree.FirstChild(kTreeRoot), 1, text);
    return text;
}

/*
 * Builds the texts of one device, a network of the session or an interferer, and decides when a
 * new record must change its place in the tree. The constructors build the texts at once; later
 * ReplaceRecord swaps the record alone, and Update compares what the record now gives with what is
 * shown. Whatever moves a device follows one order: RemoveFromTree, then the new texts, then
 * AddToTree, because removal finds the groups by the old captions and item count.
 */
#include "pane/DisplayDevice.h"

#include "format/ValueText.h"
#include "texts/DeviceNames.h"
#include "texts/RecordValues.h"
#include "texts/ViewStringIds.h"
#include "support/StringTable.h"

#include <algorithm>

namespace {

constexpr int kAdHocNetworkCategory = -2;
constexpr char kFinderNetworkSeparator[] = " -- ";

// One transmitter is not enough to be shown as a single item: with displayNetwork set, the device
// still gets a network node with one item below it.
bool ShownAsSingle(int itemCount, const kestor::Classifier& classifier)
{
    return itemCount < 2 && classifier.displayNetwork == 0;
}

QString LabelOr(const char16_t (&label)[kestor::Classifier::TEXT_UNITS], const kestor::Classifier& classifier)
{
    // An empty label falls back on the classifier's name.
    const QString text = RecordText(label);
    return text.isEmpty() ? RecordText(classifier.name) : text;
}

// Transmitter i's item text of a network.
QString TransmitterText(int index, Interferer& record, const kestor::Classifier& classifier)
{
    QString text = views::FormatTransmitterName(index, record);
    // The result is dropped because a network keeps its classifier's category; just the change to
    // the text matters here.
    views::FormatInterfererName(text, record, classifier, false);
    return text;
}

}  // namespace

int DisplayItemCount(const Interferer& record)
{
    // A record from a recording may claim more transmitters than it holds; a down event may
    // claim none, yet the device still shows as one item.
    return std::clamp(record.transmitterCount, 1, Interferer::MAX_TRNSMIT_CNT);
}

DisplayDevice::DisplayDevice(std::unique_ptr<NetworkDevice> record, DeviceKind kind)
    : m_record(std::move(record)), m_kind(kind)
{
}

DisplayDevice::~DisplayDevice() = default;

std::unique_ptr<DisplayDevice> DisplayDevice::Make(std::unique_ptr<NetworkDevice> record, DeviceKind kind,
                                                   const DeviceTextSources& sources)
{
    // The cast goes by `kind` alone, so `kind` must match the record's real type. Ownership passes
    // from the base pointer to the typed one.
    if (kind == DeviceKind::Bss)
        return std::make_unique<BssDisplayDevice>(std::unique_ptr<Bss>(static_cast<Bss*>(record.release())), sources);
    return std::make_unique<InterfererDisplayDevice>(
        std::unique_ptr<Interferer>(static_cast<Interferer*>(record.release())), sources);
}

int DisplayDevice::ItemIndex(TreeItemId handle) const
{
    for (int i = 0; i < m_itemCount; ++i) {
        if (m_items[static_cast<std::size_t>(i)].handle == handle)
            return i;
    }
    // A handle that belongs to none of the items, such as the network node's, also gives 0, the
    // index of the first item.
    return 0;
}

void DisplayDevice::ReplaceRecord(std::unique_ptr<NetworkDevice> record)
{
    m_record = std::move(record);
    // m_itemCount keeps the number now in the tree. If a device goes from 2 transmitters to 3,
    // RemoveFromTree must still delete and count out 2; the new 3 waits here until the texts are
    // rebuilt.
    m_pendingCount = m_kind == DeviceKind::Interferer ? DisplayItemCount(static_cast<const Interferer&>(*m_record)) : 1;
}

void DisplayDevice::RebuildTexts(const DeviceTextSources& sources)
{
    // Resets the item handles too, so the device must be out of the tree, or its items there could
    // no longer be deleted.
    BuildTexts(sources);
}

bool DisplayDevice::CanFind(const DeviceTextSources& sources) const
{
    // A network can be found unless it is ad hoc; an interferer needs a classifier that marks it
    // findable, so one with an unknown template cannot be.
    if (m_kind == DeviceKind::Bss)
        return m_record->category != kAdHocNetworkCategory;
    const kestor::Classifier* classifier =
        sources.Classifier(static_cast<const Interferer&>(*m_record).templateId);
    return classifier != nullptr && classifier->findable != 0;
}

QString DisplayDevice::GetFinderTitle(int index) const
{
    QString title;
    if (IsNetwork())
        title = m_groupTexts[kNetworkLevel] + QLatin1String(kFinderNetworkSeparator);
    // An index outside the items adds nothing, which leaves a network's title with its name part
    // alone.
    if (index >= 0 && index < m_itemCount)
        title += m_items[static_cast<std::size_t>(index)].text;
    return NormalizeSpaces(title);
}

void DisplayDevice::ClearItems()
{
    // Forgets the handles without deleting the tree items behind them.
    for (Item& item : m_items)
        item = Item{};
}

void DisplayDevice::BuildInterfererTexts(Interferer& record, const DeviceTextSources& sources)
{
    const kestor::Classifier* classifier = sources.Classifier(record.templateId);
    // Leaves the texts and the count as they are, so that Update puts the device back as it was.
    if (classifier == nullptr)
        return;
    m_itemCount = DisplayItemCount(record);
    // Making the counts equal marks the rebuild as done; otherwise the next Update would see a
    // difference and place the device again.
    m_pendingCount = m_itemCount;
    const QString supercategory = RecordText(classifier->supercategory);
    if (ShownAsSingle(m_itemCount, *classifier)) {
        m_hasGroup[kNetworkLevel] = false;
        m_groupTexts[kNetworkLevel].clear();
        QString text = LabelOr(classifier->deviceLabel, *classifier);
        // Besides decorating the text, the call returns true when the device belongs under analog
        // video. The category is then that one, and the supercategory level is dropped so that the
        // category node sits at the root.
        const bool moved = views::FormatInterfererName(text, record, *classifier, false);
        m_items[0].text = text;
        if (moved) {
            m_hasGroup[kSupercategoryLevel] = false;
            m_groupTexts[kSupercategoryLevel].clear();
            m_groupTexts[kCategoryLevel] = sources.CategoryName(recordvalue::kAnalogVideoCategory);
        } else {
            // An empty supercategory makes no level of its own, and the category then goes to the
            // root.
            m_hasGroup[kSupercategoryLevel] = !supercategory.isEmpty();
            m_groupTexts[kSupercategoryLevel] = supercategory;
            m_groupTexts[kCategoryLevel] = RecordText(classifier->category);
        }
        return;
    }
    // A network keeps the classifier's supercategory and category.
    m_hasGroup[kSupercategoryLevel] = !supercategory.isEmpty();
    m_groupTexts[kSupercategoryLevel] = supercategory;
    m_groupTexts[kCategoryLevel] = RecordText(classifier->category);
    m_hasGroup[kNetworkLevel] = true;
    QString network = LabelOr(classifier->networkLabel, *classifier);
    views::FormatInterfererName(network, record, *classifier, true);
    m_groupTexts[kNetworkLevel] = network;
    for (int i = 0; i < m_itemCount; ++i)
        m_items[static_cast<std::size_t>(i)].text = TransmitterText(i, record, *classifier);
}

std::array<QString, 4> DisplayDevice::ComposeInterfererTexts(const Interferer& record, const DeviceTextSources& sources)
{
    // Indexes 0 to 2 are the group levels and 3 is the text of a single item; what does not apply
    // stays empty. The choices must match those of BuildInterfererTexts, or Update would see
    // changes that are not there or miss real ones.
    std::array<QString, 4> texts;
    const kestor::Classifier* classifier = sources.Classifier(record.templateId);
    if (classifier == nullptr)
        return texts;
    // The decoration may file the record under another category: work on a copy.
    Interferer copy = record;
    texts[kCategoryLevel] = RecordText(classifier->category);
    if (ShownAsSingle(DisplayItemCount(copy), *classifier)) {
        QString text = LabelOr(classifier->deviceLabel, *classifier);
        if (views::FormatInterfererName(text, copy, *classifier, false))
            texts[kCategoryLevel] = sources.CategoryName(recordvalue::kAnalogVideoCategory);
        texts[3] = text;
    } else {
        QString network = LabelOr(classifier->networkLabel, *classifier);
        views::FormatInterfererName(network, copy, *classifier, true);
        texts[kNetworkLevel] = network;
    }
    return texts;
}

// --- A network of the session

BssDisplayDevice::BssDisplayDevice(std::unique_ptr<Bss> record, const DeviceTextSources& sources)
    : DisplayDevice(std::move(record), DeviceKind::Bss)
{
    // Called here and not in the base constructor, where a virtual call would not reach this
    // class's version.
    BuildTexts(sources);
}

void BssDisplayDevice::BuildTexts(const DeviceTextSources& sources)
{
    ClearItems();
    m_items[0].text = views::FormatBssName(Network(), sources);
    m_itemCount = 1;
    m_pendingCount = 1;
    // A network has a category node and no other group, so its one item sits directly below the
    // category.
    m_hasGroup = {false, true, false};
    m_groupTexts = {QString(), sources.CategoryName(Network().category), QString()};
}

bool BssDisplayDevice::ChangeCategory(DeviceTreeContext& context, int category)
{
    // A nonzero flagA refuses the change and leaves the record's category as it was; Update stops
    // on the same flag.
    if (Network().flagA != 0)
        return false;
    Network().category = category;
    const QString caption = context.sources.CategoryName(category);
    // A network that is not listed stays out of the tree.
    if (!m_inTree) {
        m_groupTexts[kCategoryLevel] = caption;
        return true;
    }
    // Takes the items out while m_groupTexts still holds the old caption, by which the group is
    // found.
    RemoveFromTree(context);
    m_groupTexts[kCategoryLevel] = caption;
    AddToTree(context);
    return true;
}

void BssDisplayDevice::Update(DeviceTreeContext& context)
{
    if (Network().flagA != 0)
        return;
    const QString caption = context.sources.CategoryName(Network().category);
    // Compares captions and not category numbers, so two categories with the same name cause no
    // move.
    if (caption == m_groupTexts[kCategoryLevel])
        return;
    RemoveFromTree(context);
    m_groupTexts[kCategoryLevel] = caption;
    AddToTree(context);
}

// --- An interferer

InterfererDisplayDevice::InterfererDisplayDevice(std::unique_ptr<Interferer> record, const DeviceTextSources& sources)
    : DisplayDevice(std::move(record), DeviceKind::Interferer)
{
    BuildTexts(sources);
}

void InterfererDisplayDevice::BuildTexts(const DeviceTextSources& sources)
{
    ClearItems();
    m_hasGroup = {false, true, false};
    m_groupTexts = {};
    m_itemCount = 1;
    m_pendingCount = DisplayItemCount(Device());
    // With no classifier for the template, the defaults above stand: one item, named as unknown,
    // below the unknown category.
    if (sources.Classifier(Device().templateId) == nullptr) {
        m_items[0].text = StringText(viewtext::kUnknownDevice);
        m_groupTexts[kCategoryLevel] = StringText(viewtext::kUnknownCategory);
        return;
    }
    BuildInterfererTexts(Device(), sources);
}

void InterfererDisplayDevice::Update(DeviceTreeContext& context)
{
    // A different number of items forces a rebuild without comparing any text.
    const bool same = m_itemCount == m_pendingCount;
    bool changed = false;
    if (same) {
        // Composed on a copy, so nothing shown is touched before the comparison. The category is
        // checked first, then the network caption or the single item's text. If a shown network
        // would now be a single item, its composed caption is empty and counts as a change.
        const std::array<QString, 4> texts = ComposeInterfererTexts(Device(), context.sources);
        if (texts[kCategoryLevel] != m_groupTexts[kCategoryLevel])
            changed = true;
        else if (IsNetwork())
            changed = texts[kNetworkLevel] != m_groupTexts[kNetworkLevel];
        else if (texts[3] == m_items[0].text)
            return;
        else
            changed = true;
    }
    if (!same || changed) {
        // Still works with the old count and captions; BuildInterfererTexts replaces both.
        RemoveFromTree(context);
        BuildInterfererTexts(Device(), context.sources);
        AddToTree(context);
        return;
    }
    if (!IsNetwork())
        return;
    const kestor::Classifier* classifier = context.sources.Classifier(Device().templateId);
    if (classifier == nullptr)
        return;
    // The group captions are unchanged, so the transmitters' texts are refreshed in place and the
    // items keep their handles and positions.
    for (int i = 0; i < m_itemCount; ++i) {
        Item& item = m_items[static_cast<std::size_t>(i)];
        item.text = TransmitterText(i, Device(), *classifier);
        context.tree.SetText(item.handle, item.text);
    }
}

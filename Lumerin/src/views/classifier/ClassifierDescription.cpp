/*
 * Turns a network or interferer record into the texts a dialog shows. Describe picks the path by
 * the variant's type; each path first settles a type key and then looks up title and description
 * through TypeStringIds. A network's key comes from its flag, while an interferer's comes from its
 * classifier, which also supplies name, labels and a fallback description. An interferer without a
 * known classifier gets placeholder texts and nothing more.
 */
#include "classifier/ClassifierDescription.h"

#include "bbc/BBCChannel.h"
#include "classifier/ClassifierStringIds.h"
#include "support/StringTable.h"
#include "texts/DeviceNames.h"
#include "texts/ViewStringIds.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Width of one label's slot in the copy buffer, in char16_t units.
constexpr int kLabelUnits = 32;
// More labels than any classifier carries: a damaged count never asks for unbounded memory.
constexpr std::uint32_t kMostLabels = 4096;
// Both the generic texts themselves and the base to which numbered type keys are added.
constexpr int kFirstTitle = 1300;
constexpr int kFirstDescription = 1400;

// Types 5, 9, 14 and 15 share the generic texts; 16 to 24 follow their key.
struct TypeEntry {
    std::uint32_t key;
    int title;
    int description;
};
constexpr std::array<TypeEntry, 6> kSpecialTypes = {{
    {256, 1327, 1427},
    {devicetype::kAccessPoint, 1325, 1425},
    {devicetype::kAdHocNetwork, 1326, 1426},
    {5, 1300, 1400},
    {9, 1300, 1400},
    {14, 1300, 1400},
}};
constexpr std::uint32_t kGenericType15 = 15;
constexpr std::uint32_t kLastNumberedType = 24;

}  // namespace

namespace classifier {

// Key 7 gives 1307 and 1407, key 5 gives 1300 and 1400, and key 0 or 25 gives no ids. The table is
// searched first because 5, 9 and 14 also lie in the numbered range and would otherwise get 1305,
// 1309 and 1314.
std::optional<std::pair<int, int>> TypeStringIds(std::uint32_t typeKey)
{
    for (const TypeEntry& entry : kSpecialTypes) {
        if (entry.key == typeKey)
            return std::pair(entry.title, entry.description);
    }
    // Must precede the range test, which would turn 15 into 1315 and 1415.
    if (typeKey == kGenericType15)
        return std::pair(kFirstTitle, kFirstDescription);
    if (typeKey >= 1 && typeKey <= kLastNumberedType) {
        const int key = static_cast<int>(typeKey);
        return std::pair(kFirstTitle + key, kFirstDescription + key);
    }
    return std::nullopt;
}

namespace {

void SetTypeTexts(ClassifierDescription& description)
{
    // Without ids both texts stay empty; DescribeInterferer relies on this to choose its fallback
    // description.
    if (const auto ids = TypeStringIds(description.typeKey)) {
        description.typeTitle = StringText(ids->first);
        description.typeDescription = StringText(ids->second);
    }
}

}  // namespace

ClassifierDescription DescribeBss(const Bss& record, const DeviceTextSources& sources)
{
    ClassifierDescription description;
    description.isInterferer = false;
    // The same flag selects the type key here and the suffix of the channel text below, so the two
    // agree.
    description.typeKey = record.flagA != 0 ? devicetype::kAdHocNetwork : devicetype::kAccessPoint;
    description.macText = views::BssidText(record.mac);
    description.ssidName = views::SsidOrAddress(record);
    description.name = description.ssidName;

    // The record's channel may not be among the monitored ones; the name is then replaced by "not
    // available" and the network type still follows it.
    const BBCChannel* channel = sources.MonitoredChannel(record.channelId);
    const QString channelName = channel != nullptr ? channel->GetLeastName() : StringText(viewtext::kNotAvailable);
    description.channelText = StringTable::Instance().Format(classifiertext::kChannelName, channelName) +
                              StringText(record.flagA != 0 ? classifiertext::kAdHocNetwork : classifiertext::kAccessPoint);
    SetTypeTexts(description);
    return description;
}

QStringList ClassifierLabels(const Interferer& record, const DeviceTextSources& sources)
{
    const kestor::Classifier* classifier = sources.Classifier(record.templateId);
    if (classifier == nullptr || classifier->deviceLabelCount == 0)
        return {};
    // The session's labels as the classifier counts them; the copy says how many it gave.
    const int room = static_cast<int>(std::min<std::uint32_t>(classifier->deviceLabelCount, kMostLabels));
    // The trailing parentheses zero the whole buffer, so units the copy leaves untouched read as
    // terminators. At the cap it takes 4096 * 32 * 2 = 262144 bytes.
    const std::unique_ptr<char16_t[][kLabelUnits]> labels(new char16_t[static_cast<std::size_t>(room)][kLabelUnits]());
    // The clamp keeps the loop inside the buffer: a negative result counts as 0 labels, and one
    // above room counts as room.
    const int copied = std::clamp(
        sources.session->cpyClassifierLabels(static_cast<int>(classifier->templateId), labels.get(), room), 0, room);
    QStringList texts;
    for (int i = 0; i < copied; ++i)
        texts.append(RecordText(labels[static_cast<std::size_t>(i)]));
    return texts;
}

ClassifierDescription DescribeInterferer(const Interferer& record, const DeviceTextSources& sources)
{
    ClassifierDescription description;
    description.isInterferer = true;
    // Provisional key: it stays when the classifier is unknown or names no type to show.
    description.typeKey = static_cast<std::uint32_t>(record.templateId);
    const kestor::Classifier* classifier = sources.Classifier(record.templateId);
    if (classifier == nullptr) {
        description.name = StringText(classifiertext::kUnknownClassifierName);
        description.typeTitle = StringText(classifiertext::kUnknownClassifierType);
        return description;
    }
    // The classifier set says which device type its template shows as; template ids of a set
    // need not be the type keys of the texts and pictures.
    if (classifier->typeToShow != 0)
        description.typeKey = classifier->typeToShow;
    description.name = RecordText(classifier->name);
    // Must run after the key is final. A key such as 30 has no string ids, so the title stays
    // empty and only the description is filled from the classifier.
    SetTypeTexts(description);
    // A type without texts of its own is described by the classifier set.
    if (description.typeDescription.isEmpty())
        description.typeDescription = RecordText(classifier->description);
    // Two labels "a" and "b" become "a\nb\n"; no labels leave the text empty, which is what
    // HasLabels tests.
    for (const QString& label : ClassifierLabels(record, sources))
        description.labels += label + u'\n';
    return description;
}

ClassifierDescription Describe(const ClassifiedDevice& device, const DeviceTextSources& sources)
{
    if (const Bss* network = std::get_if<Bss>(&device))
        return DescribeBss(*network, sources);
    // With Bss ruled out, Interferer is the only alternative left, so the get matches.
    return DescribeInterferer(std::get<Interferer>(device), sources);
}

// Builds the full description to answer, so the result agrees with the labels the dialog receives;
// it costs a label copy on each call.
bool HasLabels(const ClassifiedDevice& device, const DeviceTextSources& sources)
{
    const Interferer* record = std::get_if<Interferer>(&device);
    return record != nullptr && !DescribeInterferer(*record, sources).labels.isEmpty();
}

}  // namespace classifier

#pragma once
// What the classifier dialogs say about one device: its name, its type's title and description
// and, for an interferer, its classifier's labels; for a network its channel text, BSSID and SSID.

#include "texts/DeviceTextSources.h"

#include <Kestor/KestorDevices.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

// The device a classifier dialog describes, typed: a record of the other kind cannot reach it.
using ClassifiedDevice = std::variant<Bss, Interferer>;

namespace devicetype {
inline constexpr std::uint32_t kAccessPoint = 11325013;  // 0xACCE55
inline constexpr std::uint32_t kAdHocNetwork = 44300;    // 0xAD0C
}  // namespace devicetype

struct ClassifierDescription {
    bool isInterferer = false;
    std::uint32_t typeKey = 0;  // the classifier set's type shown for an interferer, else its template id
    QString labels;  // each label followed by "\n"
    QString name;
    QString typeTitle;
    QString typeDescription;
    QString channelText;  // networks
    QString macText;      // networks
    QString ssidName;     // networks
};

namespace classifier {

// The title and description string ids of a device type.
std::optional<std::pair<int, int>> TypeStringIds(std::uint32_t typeKey);

ClassifierDescription Describe(const ClassifiedDevice& device, const DeviceTextSources& sources);
ClassifierDescription DescribeBss(const Bss& record, const DeviceTextSources& sources);
ClassifierDescription DescribeInterferer(const Interferer& record, const DeviceTextSources& sources);

// The labels of the interferer's classifier as the session copies them; none without a
// session, a known classifier or labels.
QStringList ClassifierLabels(const Interferer& record, const DeviceTextSources& sources);
// The detail dialog shows its labels pane (form 166, else 186).
bool HasLabels(const ClassifiedDevice& device, const DeviceTextSources& sources);

}  // namespace classifier

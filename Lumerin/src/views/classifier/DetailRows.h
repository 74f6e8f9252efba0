#pragma once
// The property rows of the classifier detail dialog: a network's eight, an interferer's up to
// nineteen (rows whose value the device did not report are left out).

#include "classifier/ClassifierDescription.h"

#include <QString>

#include <vector>

struct PropertyRow {
    QString name;
    QString value;
    bool operator==(const PropertyRow&) const = default;
};

namespace classifier {

std::vector<PropertyRow> BssRows(const Bss& record, const ClassifierDescription& description);
// The rows of transmitter `index` (transmitter 0 for an index outside the array).
std::vector<PropertyRow> InterfererRows(const Interferer& record, int index, const DeviceTextSources& sources);
std::vector<PropertyRow> DetailRows(const ClassifiedDevice& device, int index, const ClassifierDescription& description,
                                    const DeviceTextSources& sources);

// The channel runs of the device: empty for no channel list, string 372 for none.
QString FormatChannels(const NetworkDevice& record, const DeviceTextSources& sources);
// A modulation's text in the detail list: string 623 for values outside 0 to 10.
QString ModulationDetailText(int modulation);

}  // namespace classifier

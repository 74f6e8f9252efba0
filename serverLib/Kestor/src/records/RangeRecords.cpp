/*
 * Builds and copies frequency ranges with their fixed-size names, and defines the default
 * construction of the sensor records.
 */
#include <Kestor/KestorRanges.h>
#include <Kestor/KestorSensorRecords.h>
#include <Sarn/TextConversion.h>

namespace kestor {

namespace {

void copyName(char16_t* destination, std::size_t units, const char16_t* name) {
    // The search for the name's end is bounded by the field's size, so a name filling a whole
    // field is not read past it.
    const std::size_t length = sarn::detail::u16len(name, units);
    sarn::detail::copyToFixed(destination, units, std::u16string_view(name ? name : u"", length));
}

}  // namespace

RfRange::RfRange() = default;

RfRange::RfRange(std::int64_t low, std::int64_t high, const char16_t* rangeName) : lowHz(low), highHz(high) {
    copyName(name, NAME_UNITS, rangeName);
}

RfRange::RfRange(const RfRange& other) : lowHz(other.lowHz), highHz(other.highHz) {
    copyName(name, NAME_UNITS, other.name);
}

RfRange& RfRange::operator=(const RfRange& other) {
    // Assigning a range to itself would otherwise copy the name onto its own storage.
    if (this != &other) {
        lowHz = other.lowHz;
        highHz = other.highHz;
        copyName(name, NAME_UNITS, other.name);
    }
    return *this;
}

RfRange::~RfRange() = default;

SensorStatus::SensorStatus() = default;
SensorStatus::~SensorStatus() = default;

Classifier::Classifier() = default;

DeviceCategory::DeviceCategory() = default;

}  // namespace kestor

#pragma once
// One template of the classifier set as loaded from the archive, with the display texts that
// contents.xml and the description file give it. The session turns each into a live classifier.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Classifier;

namespace sarn::detail {

// The display fields of a Classifier record, with the record's defaults.
struct ClassifierDisplay {
    std::uint32_t version = 0;  // compatibility * 65536 + minor
    std::u16string name = u"unknown";
    std::uint32_t typeToShow = 0;
    std::uint8_t displayNetwork = 0;
    std::uint8_t displayInstanceIndex = 0;
    std::uint8_t displayInstanceId = 0;
    std::uint8_t displayModulationType = 0;
    std::uint8_t displayCenterFrequency = 0;
    std::uint8_t displayDevice = 0;
    std::uint8_t displayAddr = 0;
    std::uint8_t findable = 0;
    std::u16string category = u"unknown";
    std::u16string supercategory;
    std::u16string networklabel;
    std::u16string devicelabel;
    std::u16string description = u"unknown";
    std::vector<std::u16string> devices;
    bool categoryGiven = false;  // a description named a category
};

struct ClassifierDefinition {
    std::uint32_t templateId = 0;
    std::string entryName;
    std::vector<std::uint8_t> body;  // the archive entry's bytes, passed to the sensor unchanged
    ClassifierDisplay display;
};

// One "classifierDescription" of a description file.
struct ClassifierDescription {
    std::uint32_t templateId = 0;
    std::uint32_t typeToShow = 0;
    std::optional<std::u16string> name;
    std::optional<std::u16string> description;
    std::optional<std::u16string> category;
    std::optional<std::u16string> supercategory;
    std::optional<std::u16string> networklabel;
    std::optional<std::u16string> devicelabel;
    std::uint8_t displayNetwork = 0;
    std::uint8_t displayInstanceIndex = 0;
    std::uint8_t displayInstanceId = 0;
    std::uint8_t displayModulationType = 0;
    std::uint8_t displayCenterFrequency = 0;
    std::uint8_t displayDevice = 0;
    std::uint8_t displayAddr = 0;
    std::uint8_t findable = 0;
    std::vector<std::u16string> devices;
};

// typeToShow, every text given, the eight flags and the devices when any were named; a
// classifier still without a category gets "Unknown Category".
void applyDescription(const ClassifierDescription& description, ClassifierDisplay& display);

// Copies the template id and every display field into a Classifier record.
void applyDefinition(const ClassifierDefinition& definition, Classifier& classifier);

}  // namespace sarn::detail

/*
 * Merges description texts into a template's display fields, and copies the merged result into a
 * Classifier record. Descriptions have to be applied first, as the record receives copies and does
 * not follow later changes to the definition.
 */
#include "classifiers/ClassifierDefinition.h"

#include <Sarn/SarnRecords.h>

namespace sarn::detail {

namespace {

// An absent text keeps the old one, but a given empty text replaces it.
void replaceWhenGiven(const std::optional<std::u16string>& given, std::u16string& text) {
    if (given)
        text = *given;
}

}  // namespace

void applyDescription(const ClassifierDescription& description, ClassifierDisplay& display) {
    // Overwritten without a test, unlike the texts, so the last description applied decides.
    display.typeToShow = description.typeToShow;
    replaceWhenGiven(description.name, display.name);
    replaceWhenGiven(description.description, display.description);
    replaceWhenGiven(description.supercategory, display.supercategory);
    replaceWhenGiven(description.networklabel, display.networklabel);
    replaceWhenGiven(description.devicelabel, display.devicelabel);
    // Once a category was given, a later description without one keeps it. If none was ever given,
    // the initial "unknown" becomes "Unknown Category".
    if (description.category) {
        display.category = *description.category;
        display.categoryGiven = true;
    } else if (!display.categoryGiven) {
        display.category = u"Unknown Category";
    }
    // Flags are copied even when zero, so a description that omits one clears what an earlier
    // description had set.
    display.displayNetwork = description.displayNetwork;
    display.displayInstanceIndex = description.displayInstanceIndex;
    display.displayInstanceId = description.displayInstanceId;
    display.displayModulationType = description.displayModulationType;
    display.displayCenterFrequency = description.displayCenterFrequency;
    display.displayDevice = description.displayDevice;
    display.displayAddr = description.displayAddr;
    display.findable = description.findable;
    // The list is replaced as a whole, never merged; an empty one keeps the earlier devices.
    if (!description.devices.empty())
        display.devices = description.devices;
}

// The entry name, body and categoryGiven stay behind in the definition. The version is one
// applyDescription leaves alone.
void applyDefinition(const ClassifierDefinition& definition, Classifier& classifier) {
    const ClassifierDisplay& display = definition.display;
    classifier.templateId = definition.templateId;
    classifier.version = display.version;
    classifier.name = display.name;
    classifier.typeToShow = display.typeToShow;
    classifier.displayNetwork = display.displayNetwork;
    classifier.displayInstanceIndex = display.displayInstanceIndex;
    classifier.displayInstanceId = display.displayInstanceId;
    classifier.displayModulationType = display.displayModulationType;
    classifier.displayCenterFrequency = display.displayCenterFrequency;
    classifier.displayDevice = display.displayDevice;
    classifier.displayAddr = display.displayAddr;
    classifier.findable = display.findable;
    classifier.category = display.category;
    classifier.supercategory = display.supercategory;
    classifier.networklabel = display.networklabel;
    classifier.devicelabel = display.devicelabel;
    classifier.description = display.description;
    classifier.devices = display.devices;
}

}  // namespace sarn::detail

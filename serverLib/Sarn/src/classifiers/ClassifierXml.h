#pragma once
// The two XML files of a classifier set: contents.xml (template versions and the description
// major) and the description files (display texts, one file per language).

#include "classifiers/ClassifierDefinition.h"
#include "classifiers/XmlReading.h"
#include "support/Log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sarn::detail {

struct TemplateVersion {
    std::uint32_t templateId = 0;
    std::uint32_t version = 0;  // compatibility * 65536 + minor
};

struct ClassifierContents {
    std::uint32_t descriptionMajor = 1;
    std::vector<TemplateVersion> versions;  // document order
};

// Each element's text is read as a decimal number at its end tag: "compatibility", "type"
// (the current template), "major", "minor" (the current version) and "classifier" (gives the
// current version to the current template). False, and nothing gathered, on an XML error.
bool readClassifierContents(XmlParser& parser, const std::vector<std::uint8_t>& document,
                            const std::string& sourceName, SessionLog* log, ClassifierContents& contents);

// One entry per "classifierDescription" element, in document order. False, and nothing
// gathered, on an XML error.
bool readClassifierDescriptions(XmlParser& parser, const std::vector<std::uint8_t>& document,
                                const std::string& sourceName, SessionLog* log,
                                std::vector<ClassifierDescription>& descriptions);

}  // namespace sarn::detail

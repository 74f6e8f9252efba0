#pragma once
// The inside of a classifier template as the project's set writes it (format 1: ASCII
// "key=value" lines), read as far as the stand-in needs it to decide which of its scene's
// devices a loaded template classifies.

#include "RadioScene.h"

#include <cstdint>
#include <span>
#include <string>

namespace brevind {

struct TemplateBody {
    std::string kind;
    std::uint32_t lowKHz = 0;
    std::uint32_t highKHz = 0;
    std::uint32_t bandwidthKHz = 0;

    // Format 1 with a kind and a frequency range: anything else classifies nothing.
    bool usable() const { return !kind.empty() && highKHz > 0 && lowKHz <= highKHz; }
};

// Unknown keys, comments and trailing padding are skipped; a malformed number leaves the body
// unusable.
TemplateBody parseTemplateBody(std::span<const std::uint8_t> body);

// The template classifies the device when they name the same kind and the centre frequencies
// the device uses meet the template's range.
bool describes(const TemplateBody& body, const SceneDevice& device);

}  // namespace brevind

#pragma once
// Classifier templates the master has loaded into the sensor, with the channel ranges each
// one watches and what its body says it classifies. Slaves learn the loaded ids from the
// template-list message of their handshake.

#include "FrequencyRange.h"
#include "Message.h"
#include "TemplateBody.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace brevind {

struct LoadedTemplate {
    std::uint32_t id = 0;
    std::uint8_t option = 0;
    std::uint32_t periodUs = 0;
    std::vector<FrequencyRange> ranges;  // the interferer stream's channels, in its order
    TemplateBody body;
};

class TemplateStore {
public:
    // Applies one ClassLoad command and returns its status: a whole template loads (or
    // reloads) it; a bare 24-byte header updates a loaded one, or unloads it when the
    // header's classifier word is cleared too.
    std::uint16_t apply(const MessageView& command);

    // Id 0 names the first loaded template.
    const LoadedTemplate* find(std::uint32_t id) const;
    std::vector<std::uint32_t> loadedIds() const;
    std::vector<LoadedTemplate> all() const;
    void clear() { templates_.clear(); }

private:
    std::map<std::uint32_t, LoadedTemplate> templates_;
};

}  // namespace brevind

#pragma once
// Classifier commands: loading, updating and unloading a template, and a template's channels.

#include "commands/FrequencyRange.h"
#include "commands/ReplyCommand.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn::detail {

// Interferer (ClassLoad). templateBytes: a whole template, or the 24-byte header of an update
// or unload, ready to send (its header names the template id at 8). Bytes that cannot be one
// message (fewer than the header, more than 65535) give a command of length 0, which the
// exchange refuses to send.
class ClassLoadCmd : public ReplyCommand {
public:
    static constexpr std::size_t HEADER_SIZE = 24;
    ClassLoadCmd(const std::uint8_t* templateBytes, std::size_t size, bool unload);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::uint32_t templateId = 0;
    bool unload;
    bool matched = false;      // the reply named this template
    bool loadedAfter = false;  // the classifier's loaded flag once matched
};

// TemplateList. The reply's ranges are the template's channels.
class GetChannelListCmd : public ReplyCommand {
public:
    explicit GetChannelListCmd(std::uint32_t templateId);
    void parseResponse(CommandContext& context, const std::uint8_t* message, std::size_t length) override;

    std::vector<FrequencyRange> ranges;
};

}  // namespace sarn::detail

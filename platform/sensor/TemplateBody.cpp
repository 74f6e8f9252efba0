/*
 * Turns the text of a loaded template into a TemplateBody and matches it against a device. The
 * parser walks the bytes line by line, collects the known keys into one result, and decides at the
 * end whether to hand it out or return an empty body. An empty body fails usable(), so describes()
 * rejects it with no separate error path.
 */
#include "TemplateBody.h"

#include <charconv>
#include <string_view>

namespace brevind {

namespace {

constexpr std::string_view SUPPORTED_FORMAT = "1";

// The whole text must be one decimal number that fits 32 bits: "5800" passes, while "58x", an
// empty value or an overflow returns false.
bool readNumber(std::string_view text, std::uint32_t* value) {
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, *value);
    return ec == std::errc() && end == last && !text.empty();
}

}  // namespace

TemplateBody parseTemplateBody(std::span<const std::uint8_t> body) {
    std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    // The header's alignment pads the body with zero bytes.
    text = text.substr(0, text.find('\0'));
    TemplateBody parsed;
    bool formatKnown = false;
    bool numbersValid = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "format")
            formatKnown = value == SUPPORTED_FORMAT;
        else if (key == "kind")
            parsed.kind = value;
        else if (key == "lowKHz")
            numbersValid &= readNumber(value, &parsed.lowKHz);
        else if (key == "highKHz")
            numbersValid &= readNumber(value, &parsed.highKHz);
        else if (key == "bandwidthKHz")
            numbersValid &= readNumber(value, &parsed.bandwidthKHz);
    }
    // Checked after the loop because the format line may stand anywhere in the text; if it is
    // repeated, the last one counts.
    if (!formatKnown || !numbersValid)
        return TemplateBody{};
    return parsed;
}

// Both ranges include their ends, so touching is enough: a device at 2400 to 2480 matches a
// template starting at 2480.
bool describes(const TemplateBody& body, const SceneDevice& device) {
    return body.usable() && body.kind == device.kind && device.lowKHz <= body.highKHz &&
           device.highKHz >= body.lowKHz;
}

}  // namespace brevind

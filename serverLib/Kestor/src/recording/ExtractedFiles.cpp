/*
 * Checks and derives file names, and writes carried files into one folder. write does not check
 * the name itself, so a name taken from a recording has to pass isPlainFileName first.
 */
#include "recording/ExtractedFiles.h"

#include "support/PrivateTempFolder.h"

#include <Sarn/TextConversion.h>

#include <climits>

#include <unistd.h>

namespace kestor::recording {

namespace {

// Covers 0x00 to 0x1F, and 0x7F to 0x9F.
bool isControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
}

}  // namespace

bool isPlainFileName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..")
        return false;
    for (const char16_t unit : name)
        if (unit == u'/' || unit == u'\\' || isControl(unit))
            return false;
    // The limit counts bytes, not UTF-16 units: 200 letters of two UTF-8 bytes each make 400, too
    // many where NAME_MAX is 255.
    return sarn::detail::toUtf8(name).size() <= NAME_MAX;
}

// A path ending in '/' gives an empty name.
std::u16string recordingFileName(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string ExtractedFiles::write(std::u16string_view name, const std::vector<std::uint8_t>& contents) {
    const std::filesystem::path path = folder_ / sarn::detail::toUtf8(name);
    // Only this reader writes into its folder: what is there is its own earlier copy.
    ::unlink(path.c_str());
    if (!writeExclusiveFile(path, contents.data(), contents.size()))
        return {};
    return sarn::detail::toU16(path.string());
}

}  // namespace kestor::recording

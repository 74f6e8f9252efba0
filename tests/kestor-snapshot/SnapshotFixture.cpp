/*
 * Turns what the snapshot tests read back, such as UTF-16 texts, line ends and folder listings,
 * into forms that are easy to compare.
 */
#include "SnapshotFixture.h"

#include <Sarn/TextConversion.h>

#include <algorithm>

namespace kestortest {

std::string utf8(const std::u16string& text) { return sarn::detail::toUtf8(text); }

std::u16string sensorInfoOf(Kestor* session) {
    AboutSensorInfo* info = session->getSensorInfo();
    if (info == nullptr)
        return {};
    info->buildText();
    // Room for 65536 units with the terminator, so a longer text would arrive cut. The returned
    // length then trims the rest.
    std::u16string text(1 << 16, u'\0');
    text.resize(info->getText(text.data(), static_cast<unsigned>(text.size())));
    info->release();
    return text;
}

// The result is built aside, so on false the caller's text is unchanged.
bool crlfToLf(std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return false;
            continue;
        }
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
        out += text[i];
    }
    text = out;
    return true;
}

// Sorted because directory_iterator gives no fixed order; it throws when the folder is missing.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kestortest

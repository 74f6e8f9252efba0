#pragma once
// Real ZIP archives for tests, written with minizip: what a classifier set or a sensor's reply
// holds, names exactly as given (escape bytes, "../" and all).

#include <filesystem>
#include <string>
#include <vector>

namespace testcommon {

struct ZipItem {
    std::string name;
    std::string content;
};

// Writes a deflated archive holding the items in order.
void writeZip(const std::filesystem::path& path, const std::vector<ZipItem>& items);

}  // namespace testcommon

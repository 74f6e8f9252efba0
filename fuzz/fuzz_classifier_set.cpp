// Arbitrary bytes as a classifier-set archive (it may come from another client through the
// sensor) and as the XML files inside one.

#include "classifiers/ClassifierSet.h"
#include "classifiers/ClassifierXml.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

using namespace sarn::detail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string base = [] {
        auto dir = std::filesystem::temp_directory_path() / ("fuzz-classifiers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> document(data + 1, data + size);
    switch (data[0] % 3) {
    case 0:
        loadClassifierSetMemory(data + 1, size - 1, base, nullptr);
        break;
    case 1: {
        ClassifierContents contents;
        readClassifierContents(document, "fuzz", nullptr, contents);
        break;
    }
    default: {
        std::vector<ClassifierDescription> descriptions;
        readClassifierDescriptions(document, "fuzz", nullptr, descriptions);
        break;
    }
    }
    return 0;
}

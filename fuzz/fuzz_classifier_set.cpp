// Arbitrary bytes as a classifier-set archive (it may come from another client through the
// sensor) and as the XML files inside one.
//
// Input: byte 0 chooses (modulo 3) the archive, contents.xml or a description file; the rest
// is the file.

#include "FuzzScratchFolder.h"
#include "classifiers/ClassifierSet.h"
#include "classifiers/ClassifierXml.h"
#include "classifiers/XercesInit.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

using namespace sarn::detail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Held for the whole run: without it every input would start and shut down the XML
    // library, which costs far more than the parsing.
    static const XercesInit xerces;
    static const std::string base = fuzzScratchFolder("fuzz-classifiers-").string();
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

// Arbitrary bytes as a classifier-set archive (it may come from another client through the
// sensor) and as the XML files inside one.
//
// Input: byte 0 chooses (modulo 3) the archive, contents.xml or a description file; the rest
// is the file. The XML library, its memory and the parser are set up once; an archive is
// extracted into a folder emptied before every input.

#include "FuzzScratchFolder.h"
#include "RecyclingXercesMemory.h"
#include "classifiers/ClassifierSet.h"
#include "classifiers/ClassifierXml.h"
#include "classifiers/XmlReading.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace sarn::detail;

namespace {

XmlParser& parser() {
    static XmlParser parser = [] {
        RecyclingXercesMemory::install();
        return XmlParser();
    }();
    return parser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzScratchFolder scratch("fuzz-classifiers-");
    XmlParser& xml = parser();
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> document(data + 1, data + size);
    switch (data[0] % 3) {
    case 0:
        loadClassifierSetMemory(data + 1, size - 1, scratch.fresh().string(), nullptr);
        break;
    case 1: {
        ClassifierContents contents;
        readClassifierContents(xml, document, "fuzz", nullptr, contents);
        break;
    }
    default: {
        std::vector<ClassifierDescription> descriptions;
        readClassifierDescriptions(xml, document, "fuzz", nullptr, descriptions);
        break;
    }
    }
    return 0;
}

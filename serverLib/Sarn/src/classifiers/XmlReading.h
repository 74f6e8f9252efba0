#pragma once
// Parsing outside XML (the classifier set's files) with the SAX2 reader: no validation, no
// namespaces, and the limits of Sarn/XmlLimits.h (no document type declaration, so no entities;
// elements nested at most XML_MAX_DEPTH levels), which the console's reader shares.

#include "classifiers/XercesInit.h"
#include "support/Log.h"

#include <Sarn/XmlLimits.h>

#include <xercesc/sax2/DefaultHandler.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sarn::detail {

// Warnings of the classifier set: archive and XML problems.
constexpr std::uint32_t CLASSIFIER_SET_WARNING = 0xF8070000;

// A reader set up once and used for one document after another (a classifier set's files, a
// fuzzer's inputs): its set-up costs more than reading a small file. One thread at a time.
class XmlParser {
public:
    XmlParser();
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Feeds the document to handler. Any error is logged as a warning naming sourceName (the
    // parser's message and line, the reason the parser could not start, or the generic text)
    // and gives false; what the handler gathered is then to be dropped.
    bool parse(const std::vector<std::uint8_t>& document, const std::string& sourceName, SessionLog* log,
               xercesc::DefaultHandler& handler);

private:
    struct Reader;
    // Unhooks the handlers of the document just read.
    void detach();

    XercesInit xerces_;  // first in, last out: the reader needs the library
    // Made at the first parse, and again after a failure the reader may not have survived.
    std::unique_ptr<Reader> reader_;
};

}  // namespace sarn::detail

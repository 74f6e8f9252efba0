#pragma once
// Parsing outside XML (the classifier set's files) with the SAX2 reader: no validation, no
// external DTD, every external entity refused, entity expansion bounded.

#include "support/Log.h"

#include <xercesc/sax2/DefaultHandler.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sarn::detail {

// Warnings of the classifier set: archive and XML problems.
constexpr std::uint32_t CLASSIFIER_SET_WARNING = 0xF8070000;

// Feeds the document to handler. Any error is logged as a warning naming sourceName (the
// parser's message and line, the reason the parser could not start, or the generic text) and
// gives false; what the handler gathered is then to be dropped.
bool parseXmlDocument(const std::vector<std::uint8_t>& document, const std::string& sourceName,
                      SessionLog* log, xercesc::DefaultHandler& handler);

}  // namespace sarn::detail

#include "classifiers/XmlReading.h"

#include "classifiers/XmlText.h"
#include "support/Text.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>

namespace sarn::detail {

namespace {

using namespace xercesc;

// Our files define no entities; a handful of expansions is plenty and stops expansion bombs.
constexpr XMLSize_t ENTITY_EXPANSION_LIMIT = 100;

// Every external entity becomes empty text: nothing outside the document is ever read.
class RefusingEntityResolver : public EntityResolver {
public:
    void setDocument(const std::string* sourceName, SessionLog* log) {
        sourceName_ = sourceName;
        log_ = log;
    }

    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
        detail::log(log_, LOG_WARNING, CLASSIFIER_SET_WARNING, "Refused external entity %s in %s",
                    xmlToUtf8(systemId).c_str(), sourceName_ ? sourceName_->c_str() : "");
        static const XMLByte nothing[1] = {0};
        return new MemBufInputSource(nothing, 0, systemId ? systemId : u"");
    }

private:
    const std::string* sourceName_ = nullptr;
    SessionLog* log_ = nullptr;
};

// Errors stop the parse at once; the first one is what gets logged.
class StoppingErrorHandler : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& exception) override { throw exception; }
    void fatalError(const SAXParseException& exception) override { throw exception; }
    void resetErrors() override {}
};

}  // namespace

struct XmlParser::Reader {
    // Declared before the reader, which keeps pointers to them until it is gone.
    SecurityManager security;
    RefusingEntityResolver resolver;
    StoppingErrorHandler errors;
    std::unique_ptr<SAX2XMLReader> sax;

    Reader() : sax(XMLReaderFactory::createXMLReader()) {
        security.setEntityExpansionLimit(ENTITY_EXPANSION_LIMIT);
        sax->setFeature(XMLUni::fgSAX2CoreValidation, false);
        sax->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
        sax->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        sax->setProperty(XMLUni::fgXercesSecurityManager, &security);
        sax->setEntityResolver(&resolver);
        sax->setErrorHandler(&errors);
    }
};

XmlParser::XmlParser() = default;
XmlParser::~XmlParser() = default;

bool XmlParser::parse(const std::vector<std::uint8_t>& document, const std::string& sourceName, SessionLog* log,
                      DefaultHandler& handler) {
    if (!xerces_.ok()) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "%s", xerces_.error().c_str());
        return false;
    }
    try {
        if (!reader_)
            reader_ = std::make_unique<Reader>();
        reader_->resolver.setDocument(&sourceName, log);
        reader_->sax->setContentHandler(&handler);
        const std::u16string bufferId = toU16(sourceName);
        MemBufInputSource input(document.data(), document.size(), bufferId.c_str(), false);
        try {
            reader_->sax->parse(input);
        } catch (const SAXParseException& exception) {
            detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Error in %s at line %llu: %s", sourceName.c_str(),
                        static_cast<unsigned long long>(exception.getLineNumber()),
                        xmlToUtf8(exception.getMessage()).c_str());
            reader_->sax->setContentHandler(nullptr);
            return false;
        }
        reader_->sax->setContentHandler(nullptr);
        return true;
    } catch (const OutOfMemoryException&) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Unexpected Error Reading XML File");
    } catch (const XMLException& exception) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "%s: %s", sourceName.c_str(),
                    xmlToUtf8(exception.getMessage()).c_str());
    } catch (...) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Unexpected Error Reading XML File");
    }
    reader_.reset();  // the next document gets a new one
    return false;
}

}  // namespace sarn::detail

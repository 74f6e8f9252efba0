/*
 * Parses an XML document from memory and passes its SAX events to the caller's handler through a
 * guard that can end the parse. The reader and its helpers are built at the first parse and kept
 * for later ones, while the guard lives for one parse and is unhooked before it goes. A parse
 * error leaves the reader in use; any other exception discards it. Either way the caller sees a
 * logged warning and false.
 */
#include "classifiers/XmlReading.h"

#include "classifiers/XmlText.h"
#include "support/Text.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/LexicalHandler.hpp>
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

// Every external entity becomes empty text: nothing outside the document is ever read.
class RefusingEntityResolver : public EntityResolver {
public:
    // Stores pointers only, so the name and the log must live until the parse ends. They are set
    // anew for each document.
    void setDocument(const std::string* sourceName, SessionLog* log) {
        sourceName_ = sourceName;
        log_ = log;
    }

    // The parser takes ownership of the returned source and deletes it.
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
        detail::log(log_, LOG_WARNING, CLASSIFIER_SET_WARNING, "Refused external entity %s in %s",
                    xmlToUtf8(systemId).c_str(), sourceName_ ? sourceName_->c_str() : "");
        // Static because the source keeps a pointer to these bytes and is read after this method
        // has returned. The length of 0 is what makes it empty.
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
    // Warnings leave no log entry and the parse goes on.
    void warning(const SAXParseException&) override {}
    // Even an error the parser could recover from ends the parse, so the handler gets no events
    // after it.
    void error(const SAXParseException& exception) override { throw exception; }
    void fatalError(const SAXParseException& exception) override { throw exception; }
    void resetErrors() override {}
};

// Passes the document on to the caller's handler, and stops it (as a parse error at the place
// found) at a document type declaration, which classifier files never have and whose entities
// could expand a few kilobytes into gigabytes, or at an element nested deeper than the limit.
class GuardedContent : public ContentHandler, public LexicalHandler {
public:
    // Holds a reference, so the caller's handler must outlive the guard.
    explicit GuardedContent(ContentHandler& target) : target_(target) {}

    // SAX reports this before the declarations inside, so the parse ends before an entity can be
    // declared.
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        refuse(XML_DOCTYPE_REFUSED);
    }
    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName,
                      const Attributes& attributes) override {
        // The root counts as depth 1, and an element at exactly XML_MAX_DEPTH still passes. The
        // check comes before the call below, so the handler does not see the element that goes too
        // deep.
        if (++depth_ > XML_MAX_DEPTH)
            refuse(XML_TOO_DEEP);
        target_.startElement(uri, localName, qName, attributes);
    }
    void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName) override {
        --depth_;
        target_.endElement(uri, localName, qName);
    }
    void setDocumentLocator(const Locator* const locator) override {
        // Kept as well as passed on, so that refuse can give the current place in the document.
        locator_ = locator;
        target_.setDocumentLocator(locator);
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override { target_.characters(chars, length); }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        target_.ignorableWhitespace(chars, length);
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override {
        target_.processingInstruction(target, data);
    }
    void startDocument() override { target_.startDocument(); }
    void endDocument() override { target_.endDocument(); }
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
        target_.startPrefixMapping(prefix, uri);
    }
    void endPrefixMapping(const XMLCh* const prefix) override { target_.endPrefixMapping(prefix); }
    void skippedEntity(const XMLCh* const name) override { target_.skippedEntity(name); }
    // The lexical events from here on stop in the guard: target_ is held as a ContentHandler,
    // which has no methods for them.
    void endDTD() override {}
    void comment(const XMLCh* const, const XMLSize_t) override {}
    void startCDATA() override {}
    void endCDATA() override {}
    void startEntity(const XMLCh* const) override {}
    void endEntity(const XMLCh* const) override {}

private:
    // Throws the same type as StoppingErrorHandler, so parse logs a refusal with name and line
    // just like a syntax error. Without a locator the line is 0.
    [[noreturn]] void refuse(const XMLCh* message) const {
        if (locator_ != nullptr)
            throw SAXParseException(message, *locator_);
        throw SAXParseException(message, u"", u"", 0, 0);
    }

    ContentHandler& target_;
    const Locator* locator_ = nullptr;
    int depth_ = 0;
};

}  // namespace

// Keeps the SAX reader together with the objects it points to, so that one reset drops them all.
struct XmlParser::Reader {
    // Declared before the reader, which keeps pointers to them until it is gone.
    SecurityManager security;
    RefusingEntityResolver resolver;
    StoppingErrorHandler errors;
    std::unique_ptr<SAX2XMLReader> sax;

    Reader() : sax(XMLReaderFactory::createXMLReader()) {
        security.setEntityExpansionLimit(XML_ENTITY_EXPANSION_LIMIT);
        sax->setFeature(XMLUni::fgSAX2CoreValidation, false);
        // The files use no namespaces, and the reader's namespace bookkeeping grows with the
        // square of the depth.
        sax->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
        sax->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
        // With this feature on, the parser does not open a source by itself even where a resolver
        // returns null.
        sax->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        sax->setProperty(XMLUni::fgXercesSecurityManager, &security);
        sax->setEntityResolver(&resolver);
        sax->setErrorHandler(&errors);
    }
};

// The constructor and destructor are defaulted in this source file because unique_ptr needs the
// complete Reader to delete it.
XmlParser::XmlParser() = default;

// Needs an existing reader_. It must run before the guard in parse goes out of scope, or the kept
// reader would point to a dead local.
void XmlParser::detach() {
    reader_->sax->setContentHandler(nullptr);
    reader_->sax->setLexicalHandler(nullptr);
}
XmlParser::~XmlParser() = default;

bool XmlParser::parse(const std::vector<std::uint8_t>& document, const std::string& sourceName, SessionLog* log,
                      DefaultHandler& handler) {
    if (!xerces_.ok()) {
        detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "%s", xerces_.error().c_str());
        return false;
    }
    try {
        // Made inside the try, so a failed set-up is logged and gives false like other failures.
        if (!reader_)
            reader_ = std::make_unique<Reader>();
        reader_->resolver.setDocument(&sourceName, log);
        // A new guard for each document starts at depth 0, even when the previous parse stopped
        // deep inside an element.
        GuardedContent guarded(handler);
        reader_->sax->setContentHandler(&guarded);
        // The guard is registered twice because startDTD belongs to the lexical handler; without
        // this line document type declarations would pass unnoticed.
        reader_->sax->setLexicalHandler(&guarded);
        const std::u16string bufferId = toU16(sourceName);
        // The last argument leaves ownership with the caller: the bytes are read in place, not
        // deleted with the source.
        MemBufInputSource input(document.data(), document.size(), bufferId.c_str(), false);
        try {
            reader_->sax->parse(input);
        } catch (const SAXParseException& exception) {
            detail::log(log, LOG_WARNING, CLASSIFIER_SET_WARNING, "Error in %s at line %llu: %s", sourceName.c_str(),
                        static_cast<unsigned long long>(exception.getLineNumber()),
                        xmlToUtf8(exception.getMessage()).c_str());
            detach();
            return false;
        }
        detach();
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

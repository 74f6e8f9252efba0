#include "xml/XmlSafeParser.h"

#include "xml/BXmlString.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMLSException.hpp>
#include <xercesc/dom/DOMLSParser.hpp>
#include <xercesc/dom/DOMLSParserFilter.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/dom/DOMLocator.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <vector>

using namespace xercesc;

namespace {

// Every external resource (entity, DTD, schema) reads as empty text.
class EmptyResourceResolver : public DOMLSResourceResolver {
public:
    DOMLSInput* resolveResource(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                                const XMLCh* const systemId, const XMLCh* const) override
    {
        static const XMLByte nothing[1] = {0};
        // The parser adopts the returned input.
        return new Wrapper4InputSource(new MemBufInputSource(nothing, 0, systemId ? systemId : u"", false));
    }
};

// Keeps the first fatal message; a fatal error ends the parse, other errors let it go on.
class FirstFatalError : public DOMErrorHandler {
public:
    bool handleError(const DOMError& domError) override
    {
        if (domError.getSeverity() != DOMError::DOM_SEVERITY_FATAL_ERROR)
            return true;
        if (!failed) {
            failed = true;
            message = BXmlString::ToQString(domError.getMessage());
            if (const DOMLocator* where = domError.getLocation()) {
                line = where->getLineNumber();
                column = where->getColumnNumber();
            }
        }
        return false;
    }

    bool failed = false;
    QString message;
    XMLFileLoc line = 0;
    XMLFileLoc column = 0;
};

// Stops the parse at an element nested deeper than the limit, before anything reads the tree:
// the DOM's own walks (text content, release) recurse once per level.
class DepthLimit : public DOMLSParserFilter {
public:
    FilterAction startElement(DOMElement* element) override
    {
        // Elements arrive in document order, each already in the tree: its parent is on the path
        // of open elements kept here, so the depth comes from one parent look-up instead of a
        // walk up every level for every element.
        const DOMNode* parent = element->getParentNode();
        while (!path_.empty() && path_.back() != parent)
            path_.pop_back();
        if (path_.empty() && parent != nullptr && parent->getNodeType() == DOMNode::ELEMENT_NODE)
            rebuildPathTo(parent);
        path_.push_back(element);
        if (static_cast<int>(path_.size()) > XmlSafeParser::kMaxDepth) {
            exceeded = true;
            return FILTER_INTERRUPT;
        }
        return FILTER_ACCEPT;
    }
    FilterAction acceptNode(DOMNode*) override { return FILTER_ACCEPT; }
    DOMNodeFilter::ShowType getWhatToShow() const override { return DOMNodeFilter::SHOW_ELEMENT; }

    bool exceeded = false;

private:
    // A parent off the path (the parser never gives one, but the limit must hold anyway): its
    // element ancestors, counted by walking up, at most limit + 1 of them.
    void rebuildPathTo(const DOMNode* parent)
    {
        for (const DOMNode* node = parent; node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE &&
                                           static_cast<int>(path_.size()) <= XmlSafeParser::kMaxDepth;
             node = node->getParentNode())
            path_.push_back(node);
        std::reverse(path_.begin(), path_.end());
    }

    std::vector<const DOMNode*> path_;  // the open elements, the root first
};

struct ParserRelease {
    void operator()(DOMLSParser* parser) const { parser->release(); }
};

// Xerces calls a refused DOCTYPE an "invalid document structure": say what it is.
bool IsRefusedDoctype(const FirstFatalError& errors, const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf("<!DOCTYPE");
    return at >= 0 && errors.line == static_cast<XMLFileLoc>(bytes.left(at).count('\n') + 1);
}

QString describe(const FirstFatalError& errors, const QString& sourceName)
{
    if (errors.line == 0)
        return QStringLiteral("%1: %2").arg(sourceName, errors.message);
    return QStringLiteral("%1 (line %2, column %3): %4")
        .arg(sourceName)
        .arg(errors.line)
        .arg(errors.column)
        .arg(errors.message);
}

}  // namespace

struct XmlSafeParser::Impl {
    // Declared before the parser, which points to them until it is released.
    SecurityManager security;
    EmptyResourceResolver resolver;
    FirstFatalError errors;
    DepthLimit depthLimit;
    std::unique_ptr<DOMLSParser, ParserRelease> parser;
};

XmlSafeParser::XmlSafeParser() : impl_(std::make_unique<Impl>()) {}

XmlSafeParser::~XmlSafeParser()
{
    // The parser releases the document it made.
    impl_->parser.reset();
}

DOMDocument* XmlSafeParser::Parse(const QByteArray& bytes, const QString& sourceName, QString& error)
{
    if (impl_->parser) {
        error = QStringLiteral("%1: the parser was already used").arg(sourceName);
        return nullptr;
    }
    if (bytes.size() > kMaxDocumentBytes) {
        error = QStringLiteral("%1: the file is larger than %2 bytes").arg(sourceName).arg(kMaxDocumentBytes);
        return nullptr;
    }
    try {
        DOMImplementation* domImplementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
        if (domImplementation == nullptr) {
            error = QStringLiteral("%1: no XML parser is available").arg(sourceName);
            return nullptr;
        }
        impl_->parser.reset(domImplementation->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
        impl_->security.setEntityExpansionLimit(sarn::XML_ENTITY_EXPANSION_LIMIT);

        DOMConfiguration* config = impl_->parser->getDomConfig();
        config->setParameter(XMLUni::fgDOMValidate, false);
        config->setParameter(XMLUni::fgDOMNamespaces, false);
        config->setParameter(XMLUni::fgDOMEntities, false);
        config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
        // A DOCTYPE is a fatal error before any declaration in it is read.
        config->setParameter(XMLUni::fgDOMDisallowDoctype, true);
        config->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        config->setParameter(XMLUni::fgXercesSecurityManager, &impl_->security);
        config->setParameter(XMLUni::fgDOMResourceResolver,
                             static_cast<DOMLSResourceResolver*>(&impl_->resolver));
        config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(&impl_->errors));
        impl_->parser->setFilter(&impl_->depthLimit);

        const BXmlString bufferId(sourceName);
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.constData()),
                                 static_cast<XMLSize_t>(bytes.size()), bufferId.c_str(), false);
        Wrapper4InputSource input(&source, false);
        DOMDocument* document = nullptr;
        try {
            document = impl_->parser->parse(&input);
        } catch (const DOMLSException&) {
            if (!impl_->depthLimit.exceeded)
                throw;
        }
        if (impl_->depthLimit.exceeded) {
            error = QStringLiteral("%1: %2").arg(sourceName, QString::fromUtf16(sarn::XML_TOO_DEEP));
            return nullptr;
        }
        if (impl_->errors.failed) {
            if (IsRefusedDoctype(impl_->errors, bytes))
                impl_->errors.message = QString::fromUtf16(sarn::XML_DOCTYPE_REFUSED);
            error = describe(impl_->errors, sourceName);
            return nullptr;
        }
        if (document == nullptr || document->getDocumentElement() == nullptr) {
            error = QStringLiteral("%1: the document has no root element").arg(sourceName);
            return nullptr;
        }
        return document;
    } catch (const XMLException& exception) {
        error = QStringLiteral("%1: %2").arg(sourceName, BXmlString::ToQString(exception.getMessage()));
    } catch (const DOMException& exception) {
        error = QStringLiteral("%1: %2").arg(sourceName, BXmlString::ToQString(exception.getMessage()));
    } catch (const OutOfMemoryException&) {
        error = QStringLiteral("%1: out of memory while reading the document").arg(sourceName);
    } catch (...) {
        error = QStringLiteral("%1: the document could not be read").arg(sourceName);
    }
    return nullptr;
}

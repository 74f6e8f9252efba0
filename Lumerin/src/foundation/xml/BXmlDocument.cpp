/*
 * Builds an XML document element by element and serialises it, or loads one from bytes through a
 * parser, on top of the Xerces DOM. The constructor used fixes the mode in writing_: the load
 * calls refuse a document for writing, and the write and save calls refuse one for loading.
 * Writing moves a cursor, current_, down with BeginElement and up with EndElement, so the two must
 * be paired. The first failure met while building is kept in writeError_ and blocks saving, so an
 * incomplete tree is not written out.
 */
#include "xml/BXmlDocument.h"

#include "ports/BMessageNotifier.h"
#include "xml/BXmlElementCopy.h"
#include "xml/BXmlString.h"
#include "xml/SaveTarget.h"
#include "xml/XmlNumbers.h"
#include "xml/XmlSafeParser.h"

#include "platform/files/NewFileMode.h"

#include <QFile>

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

using namespace xercesc;

namespace {

// The "LS" feature asks for an implementation that can also create serialisers, which serialise
// needs. It is called from the constructors' initialiser lists, so an exception becomes a null
// that the loading and saving methods test for. The registry keeps ownership of the object; it is
// not released here.
DOMImplementation* loadAndSaveImplementation()
{
    try {
        return DOMImplementationRegistry::getDOMImplementation(u"LS");
    } catch (...) {
        return nullptr;
    }
}

// The serialiser reports what it cannot write (a character XML cannot hold, say) here.
class FirstSerialiserError : public DOMErrorHandler {
public:
    bool handleError(const DOMError& domError) override
    {
        // Returning true lets the serialiser carry on after a warning, while false tells it to
        // stop.
        if (domError.getSeverity() == DOMError::DOM_SEVERITY_WARNING)
            return true;
        // Keeps the first message, since later errors may only follow from it.
        if (message.isEmpty())
            message = BXmlString::ToQString(domError.getMessage());
        return false;
    }

    QString message;
};

// The helper's failures show as a plain message box, as the XML library's messages do.
void report(const QString& message)
{
    BMessageNotifier::Show(message, BMessageNotifier::Icon::None);
}

// Xerces DOM objects are given back with release() instead of delete, so unique_ptr needs this
// deleter to free them on each way out, exceptions included.
template <typename T>
struct Releaser {
    void operator()(T* object) const { object->release(); }
};

}  // namespace

BXmlDocument::BXmlDocument() : implementation_(loadAndSaveImplementation()) {}

// Creates the document together with its root element and puts the cursor on that root, so the
// first BeginElement or Write call adds a child of the root. Failure does not throw; it leaves a
// message in writeError_.
BXmlDocument::BXmlDocument(const char* rootName) : implementation_(loadAndSaveImplementation()), writing_(true)
{
    if (implementation_ == nullptr) {
        writeError_ = QStringLiteral("no XML implementation is available");
        return;
    }
    try {
        document_ = implementation_->createDocument(nullptr, BXmlString(rootName), nullptr);
        current_ = document_->getDocumentElement();
    } catch (const DOMException& exception) {
        writeError_ = BXmlString::ToQString(exception.getMessage());
    } catch (...) {
        writeError_ = QStringLiteral("the document could not be created");
    }
}

BXmlDocument::~BXmlDocument()
{
    // A loaded document belongs to its parser; a written one is ours.
    if (writing_ && document_ != nullptr)
        document_->release();
    parser_.reset();
}

BXmlElement BXmlDocument::LoadFromFile(const QString& path)
{
    // A document for writing keeps its cursor.
    if (writing_)
        return BXmlElement();
    current_ = nullptr;
    if (implementation_ == nullptr)
        return BXmlElement();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return BXmlElement();
    }
    // One byte beyond the limit tells an oversized file without reading all of it.
    const QByteArray bytes = file.read(XmlSafeParser::kMaxDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        report(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return BXmlElement();
    }
    return LoadFromMemory(bytes, path);
}

// Shows a message box when the parse left an error text; ParseQuietly is the same load for callers
// that handle the text themselves.
BXmlElement BXmlDocument::LoadFromMemory(const QByteArray& bytes, const QString& sourceName)
{
    QString error;
    const BXmlElement root = ParseQuietly(bytes, sourceName, error);
    if (!error.isEmpty())
        report(error);
    return root;
}

// The returned element, like other handles into the tree, is usable only while this object lives
// and no further load replaces its parser.
BXmlElement BXmlDocument::ParseQuietly(const QByteArray& bytes, const QString& sourceName, QString& error)
{
    if (writing_)
        return BXmlElement();
    current_ = nullptr;
    if (implementation_ == nullptr)
        return BXmlElement();
    // A second load replaces the first document and every handle into it.
    document_ = nullptr;
    // Assigning the new parser destroys the old one and the document it owns. document_ is cleared
    // beforehand so that it does not point into freed memory if creating the parser or parsing
    // throws.
    parser_ = std::make_unique<XmlSafeParser>();
    document_ = parser_->Parse(bytes, sourceName, error);
    if (document_ == nullptr)
        return BXmlElement();
    current_ = document_->getDocumentElement();
    return BXmlElement(current_);
}

// An empty array means failure, and no message is shown.
QByteArray BXmlDocument::SaveToMemory()
{
    QByteArray bytes;
    if (!serialise(bytes))
        return QByteArray();
    return bytes;
}

// A failure to serialise or to write the file goes to the caller through reason when that is
// given; otherwise it is shown in a message box with the path in front.
bool BXmlDocument::SaveToFile(const QString& path, QString* reason, platform::LinkAtName link)
{
    if (document_ == nullptr || implementation_ == nullptr || !writing_)
        return false;
    QByteArray bytes;
    QString failure;
    // Not QSaveFile: with its writes still buffered, its commit renames an empty file over the old
    // one when the disk is full.
    if (!serialise(bytes))
        failure = writeError_;
    // Saved views and the settings file are files a user copies to colleagues.
    else if (savetarget::WriteWhole(path, bytes, failure, platform::UserFileMode(), link))
        return true;
    if (reason != nullptr)
        *reason = failure;
    else
        report(QStringLiteral("%1: %2").arg(path, failure));
    return false;
}

// Assigns bytes only on success. Failures caught here are stored in writeError_, so a later
// attempt on the same document is refused as well.
bool BXmlDocument::serialise(QByteArray& bytes)
{
    if (document_ == nullptr || implementation_ == nullptr || !writing_)
        return false;
    if (!writeError_.isEmpty())
        return false;
    try {
        // The serialiser's configuration holds a plain pointer to this handler, so it is declared
        // first and thereby destroyed after the serialiser. The target likewise outlives the
        // output that refers to it.
        FirstSerialiserError errors;
        std::unique_ptr<DOMLSSerializer, Releaser<DOMLSSerializer>> serialiser(implementation_->createLSSerializer());
        DOMConfiguration* config = serialiser->getDomConfig();
        if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(&errors));

        MemBufFormatTarget target;
        std::unique_ptr<DOMLSOutput, Releaser<DOMLSOutput>> output(implementation_->createLSOutput());
        output->setByteStream(&target);
        output->setEncoding(u"UTF-8");
        const bool written = serialiser->write(document_, output.get());
        // Either sign counts as failure: a false result, or an error message the handler
        // collected.
        if (!written || !errors.message.isEmpty()) {
            writeError_ = errors.message.isEmpty() ? QStringLiteral("the document could not be written")
                                                   : errors.message;
            return false;
        }
        // Copies the buffer, which belongs to target and goes away at the end of this block.
        bytes = QByteArray(reinterpret_cast<const char*>(target.getRawBuffer()),
                           static_cast<qsizetype>(target.getLen()));
        return true;
    } catch (const XMLException& exception) {
        writeError_ = BXmlString::ToQString(exception.getMessage());
    } catch (const DOMException& exception) {
        writeError_ = BXmlString::ToQString(exception.getMessage());
    } catch (const OutOfMemoryException&) {
        writeError_ = QStringLiteral("out of memory while writing the document");
    } catch (...) {
        writeError_ = QStringLiteral("the document could not be written");
    }
    return false;
}

BXmlElement BXmlDocument::GetRootElement() const
{
    return BXmlElement(document_ == nullptr ? nullptr : document_->getDocumentElement());
}

// Adds a child under the cursor and, with descend, moves the cursor into it. A null text makes an
// element without a text node. The false result is what BeginElement uses to count failed levels.
bool BXmlDocument::appendElement(const char* name, const QString* text, bool descend)
{
    if (!writing_ || current_ == nullptr)
        return false;
    if (failedDepth_ > 0) {
        // Below an element that could not be made: nothing is attached.
        return false;
    }
    try {
        DOMElement* element = document_->createElement(BXmlString(name));
        // The text goes in before the element is attached, so an exception here leaves the tree as
        // it was.
        if (text != nullptr)
            element->appendChild(document_->createTextNode(BXmlString(*text)));
        current_->appendChild(element);
        if (descend)
            current_ = element;
        return true;
    } catch (const DOMException& exception) {
        // Only the first error is kept, with the element's name in front to show where it arose.
        if (writeError_.isEmpty())
            writeError_ = QStringLiteral("%1: %2").arg(QString::fromUtf8(name), BXmlString::ToQString(exception.getMessage()));
    } catch (...) {
        if (writeError_.isEmpty())
            writeError_ = QStringLiteral("%1: the element could not be made").arg(QString::fromUtf8(name));
    }
    return false;
}

// A failed element still counts as a level, so that its EndElement has something to undo. If "a"
// fails and "b" is begun inside it, failedDepth_ goes 1, 2; writes in between are dropped, two
// EndElement calls bring it back to 0, and the cursor is still on the parent of "a".
void BXmlDocument::BeginElement(const char* name)
{
    if (!writing_ || current_ == nullptr)
        return;
    if (!appendElement(name, nullptr, true))
        ++failedDepth_;
}

// The name is ignored: whichever element is open gets closed, and failed levels are closed before
// real ones.
void BXmlDocument::EndElement(const char*)
{
    if (!writing_ || current_ == nullptr)
        return;
    if (failedDepth_ > 0) {
        --failedDepth_;
        return;
    }
    // The root's parent is the document itself: an unmatched EndElement leaves the cursor.
    DOMNode* parent = current_->getParentNode();
    if (parent != nullptr && parent->getNodeType() == DOMNode::ELEMENT_NODE)
        current_ = static_cast<DOMElement*>(parent);
}

void BXmlDocument::WriteEmptyElement(const char* name)
{
    appendElement(name, nullptr, false);
}

void BXmlDocument::WriteString(const QString& value, const char* name)
{
    appendElement(name, &value, false);
}

void BXmlDocument::WriteBool(bool value, const char* name)
{
    WriteString(value ? QStringLiteral("true") : QStringLiteral("false"), name);
}

void BXmlDocument::WriteShort(std::int16_t value, const char* name)
{
    WriteString(xmlnumbers::FormatInteger(value), name);
}

void BXmlDocument::WriteInt(std::int32_t value, const char* name)
{
    WriteString(xmlnumbers::FormatInteger(value), name);
}

void BXmlDocument::WriteLong(std::int32_t value, const char* name)
{
    WriteString(xmlnumbers::FormatInteger(value), name);
}

void BXmlDocument::WriteFloat(float value, const char* name)
{
    WriteString(xmlnumbers::FormatFixed(static_cast<double>(value)), name);
}

void BXmlDocument::WriteDouble(double value, const char* name)
{
    WriteString(xmlnumbers::FormatFixed(value), name);
}

void BXmlDocument::WriteInt64(std::int64_t value, const char* name)
{
    WriteString(xmlnumbers::FormatInteger(value), name);
}

// Writes the copied subtree depth first at the cursor. An element without children becomes a text
// element, even when its text is empty; for one with children, only the children are written and
// its own text is not.
void BXmlDocument::WriteCopy(const BXmlElementCopy& element)
{
    // Held in a local because constData() points into it and is used again after the recursion.
    const QByteArray name = element.name.toUtf8();
    if (element.children.empty()) {
        WriteString(element.text, name.constData());
        return;
    }
    BeginElement(name.constData());
    for (const BXmlElementCopy& child : element.children)
        WriteCopy(child);
    EndElement(name.constData());
}

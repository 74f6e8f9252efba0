#pragma once
// Parses XML that may come from outside (a recording's settings copy, a shared saved view, the
// clipboard) without reaching anything outside the text or costing more than the text: a
// document type declaration (and with it every entity declaration and DTD) is refused, elements
// nest a bounded number of levels (the limits of Sarn/XmlLimits.h, which the classifier set's
// reader shares), and the input is a memory buffer of limited size. The parser owns the document
// it made.

#include <QByteArray>
#include <QString>

#include <Sarn/XmlLimits.h>

#include <memory>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
XERCES_CPP_NAMESPACE_END

class XmlSafeParser {
public:
    // Settings files are a few kilobytes; anything far beyond is not ours.
    static constexpr qint64 kMaxDocumentBytes = 8 * 1024 * 1024;
    static constexpr int kMaxDepth = sarn::XML_MAX_DEPTH;

    XmlSafeParser();
    ~XmlSafeParser();
    XmlSafeParser(const XmlSafeParser&) = delete;
    XmlSafeParser& operator=(const XmlSafeParser&) = delete;

    // The parsed document, alive as long as this parser, or null with error set to the first
    // fatal message. sourceName names the input in messages.
    xercesc::DOMDocument* Parse(const QByteArray& bytes, const QString& sourceName, QString& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

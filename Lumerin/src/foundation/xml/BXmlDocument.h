#pragma once
// One XML file of the console, read or written in one go. A document made with a root name is
// for writing: a cursor walks down (BeginElement) and up (EndElement) and every value becomes
// the text of its own element. A document made without one is for loading. Nothing is thrown
// out of it; failures go to the message notifier and show in the results.
//
// Xerces-C must be initialised (once, in main) before the first document and terminated after
// the last.

#include "xml/BXmlElement.h"

#include "platform/files/LinkAtName.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMImplementation;
XERCES_CPP_NAMESPACE_END

class XmlSafeParser;
struct BXmlElementCopy;

class BXmlDocument {
public:
    // For loading.
    BXmlDocument();
    // For writing, with a root element of that name as the cursor.
    explicit BXmlDocument(const char* rootName);
    ~BXmlDocument();
    BXmlDocument(const BXmlDocument&) = delete;
    BXmlDocument& operator=(const BXmlDocument&) = delete;

    // The root of the loaded file, or an empty handle when this document is for writing or the
    // file cannot be read or parsed (the reason goes to the notifier). External entities and
    // DTDs are never read; files above 8 MB are refused. A second load ends every handle of
    // the first.
    BXmlElement LoadFromFile(const QString& path);
    // As LoadFromFile for a document held in memory; sourceName names it in messages.
    BXmlElement LoadFromMemory(const QByteArray& bytes, const QString& sourceName);
    // As LoadFromMemory, but the reason of a failure goes to error instead of the notifier,
    // for callers that tell the user in their own words.
    BXmlElement ParseQuietly(const QByteArray& bytes, const QString& sourceName, QString& error);

    // Writes the document indented, in UTF-8 with an XML declaration, through a temporary file
    // beside path that replaces it only when complete. False when this document is not for
    // writing, or when serialising, writing or replacing failed (the old file stays whole). The
    // failure's reason goes to `reason` when given, else into a message box with the path.
    // A link at path is written through as FollowOwnLink allows (the console's settings file);
    // a file the user names in a dialog takes LinkAtName::Replace.
    bool SaveToFile(const QString& path, QString* reason = nullptr,
                    platform::LinkAtName link = platform::LinkAtName::FollowOwnLink);
    // The serialised document, or empty when it cannot be serialised.
    QByteArray SaveToMemory();

    BXmlElement GetRootElement() const;

    void BeginElement(const char* name);
    void EndElement(const char* name);
    void WriteEmptyElement(const char* name);
    void WriteString(const QString& value, const char* name);
    void WriteBool(bool value, const char* name);
    void WriteShort(std::int16_t value, const char* name);
    void WriteInt(std::int32_t value, const char* name);
    void WriteLong(std::int32_t value, const char* name);
    void WriteFloat(float value, const char* name);
    void WriteDouble(double value, const char* name);
    void WriteInt64(std::int64_t value, const char* name);
    // Writes a kept element (names and texts) below the cursor.
    void WriteCopy(const BXmlElementCopy& element);

private:
    bool appendElement(const char* name, const QString* text, bool descend);
    bool serialise(QByteArray& bytes);

    xercesc::DOMImplementation* implementation_ = nullptr;
    std::unique_ptr<XmlSafeParser> parser_;
    xercesc::DOMDocument* document_ = nullptr;
    xercesc::DOMElement* current_ = nullptr;
    bool writing_ = false;
    // Elements that could not be made: their EndElement must not climb, and the document must
    // not be saved as if it were complete.
    int failedDepth_ = 0;
    QString writeError_;
};

#include "xml/XmlSalvage.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace xmlsalvage {

QByteArray CompleteTopLevelElements(const QByteArray& damaged)
{
    QXmlStreamReader reader(damaged);
    QString rootName;
    QString kept;
    // The child being read joins what is kept only once its end tag has been read.
    QString pending;
    std::unique_ptr<QXmlStreamWriter> child;
    int depth = 0;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError())
            break;
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                rootName = reader.name().toString();
                continue;
            }
            if (depth == 2) {
                pending.clear();
                child = std::make_unique<QXmlStreamWriter>(&pending);
            }
        }
        // Declarations and entity references below the root are not copied.
        if (depth >= 2 && child && token != QXmlStreamReader::DTD && token != QXmlStreamReader::EntityReference)
            child->writeCurrentToken(reader);
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 2) {
                child.reset();
                kept += pending;
            }
            if (--depth == 0)
                break;
        }
    }
    if (rootName.isEmpty())
        return QByteArray();
    // The name came out of the reader, so it is a well-formed name.
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%1>%2</%1>\n")
                                 .arg(rootName, kept);
    return document.toUtf8();
}

}  // namespace xmlsalvage

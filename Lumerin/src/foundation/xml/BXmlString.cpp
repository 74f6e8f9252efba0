#include "xml/BXmlString.h"

#include <QStringView>

BXmlString::BXmlString(const char* utf8)
{
    if (utf8 == nullptr)
        return;
    const QString text = QString::fromUtf8(utf8);
    owned_.assign(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
    text_ = owned_.c_str();
}

BXmlString::BXmlString(const QString& text)
{
    // A QString's characters always end in a zero, which Xerces-C relies on.
    if (!text.isNull())
        text_ = QStringView(text).utf16();
}

QString BXmlString::ToQString(const XMLCh* text)
{
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

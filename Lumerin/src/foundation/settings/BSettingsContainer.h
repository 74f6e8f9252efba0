#pragma once
// A settings group: one part of LocalSettings.xml that belongs to another part of the console.
// The group registers with the store, which owns it, reads it after its own values and lets it
// write itself below the file's root.

#include <QString>

class BXmlDocument;
class BXmlElement;

class BSettingsContainer {
public:
    virtual ~BSettingsContainer() = default;

    // root: the file's root element.
    virtual bool Read(const BXmlElement& root) = 0;
    // document: the file being written, its cursor at the root.
    virtual bool Write(BXmlDocument& document) = 0;

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

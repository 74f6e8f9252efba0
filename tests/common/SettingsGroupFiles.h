#pragma once
// A settings group written to and read from a file of its own, under the LocalSettings root as
// the store writes it. Header only: areas that link the console foundation include it.

#include "settings/BSettingsContainer.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace testcommon {

// Writes the group under a LocalSettings root, as the store does, into the file at path.
inline bool WriteGroup(BSettingsContainer& group, const QString& path)
{
    BXmlDocument document("LocalSettings");
    return group.Write(document) && document.SaveToFile(path);
}

// Writes a file at path whose root holds body and has the group read it.
inline void ReadGroup(BSettingsContainer& group, const QString& path, const QByteArray& body)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>" + body + "</LocalSettings>\n");
    out.close();
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(path);
    ASSERT_TRUE(root);
    EXPECT_TRUE(group.Read(root));
}

}  // namespace testcommon

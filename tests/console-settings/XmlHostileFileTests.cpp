// Outside XML must not reach anything beyond its own text: no external entity, no DTD file,
// no unbounded entity expansion.

#include "SettingsTestSupport.h"

#include "xml/BXmlDocument.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr char kMarker[] = "MARKER-5f1c9e";

class XmlHostileFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        WriteWholeFile(folder.filePath(QStringLiteral("secret.txt")), kMarker);
        WriteWholeFile(folder.filePath(QStringLiteral("entities.dtd")),
                       QByteArray("<!ENTITY secret \"") + kMarker + "\">\n");
    }

    // Loads the document from a file beside the marker files; the root's whole text, or
    // nothing when the load was refused.
    QString load(const QByteArray& xml)
    {
        const QString path = folder.filePath(QStringLiteral("hostile.xml"));
        WriteWholeFile(path, xml);
        BXmlDocument document;
        const BXmlElement root = document.LoadFromFile(path);
        return root ? root.GetText() : QString();
    }

    QTemporaryDir folder;
    RecordingNotifier notifier;
};

TEST_F(XmlHostileFileTest, ExternalEntitiesNamingLocalFilesReadAsNothing)
{
    const QByteArray absolute = folder.filePath(QStringLiteral("secret.txt")).toUtf8();
    for (const QByteArray& systemId : {absolute, "file://" + absolute, QByteArray("secret.txt")}) {
        SCOPED_TRACE(systemId.toStdString());
        const QString text = load("<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"" + systemId +
                                  "\">]>\n<r><v>before&x;after</v></r>\n");
        // The document itself is fine: the entity just reads as nothing.
        EXPECT_EQ(text, QStringLiteral("beforeafter"));
        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST_F(XmlHostileFileTest, ALocalDtdIsNotRead)
{
    const QString text = load("<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"entities.dtd\">\n<r>&secret;</r>\n");
    EXPECT_FALSE(text.contains(QString::fromLatin1(kMarker)));
}

TEST_F(XmlHostileFileTest, NestedEntityExpansionIsRefused)
{
    // Ten levels of ten references: 10^10 copies of the innermost text if expanded.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY e0 \"laugh\">\n";
    for (int level = 1; level <= 10; ++level) {
        xml += "<!ENTITY e" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            xml += "&e" + QByteArray::number(level - 1) + ";";
        xml += "\">\n";
    }
    xml += "]>\n<r>&e10;</r>\n";
    EXPECT_TRUE(load(xml).isEmpty());
    ASSERT_EQ(notifier.messages.size(), 1u);
}

}  // namespace

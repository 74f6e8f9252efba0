// Outside XML must not reach anything beyond its own text, nor cost more than its text: no
// document type (so no external entity, DTD file or entity expansion), no deep nesting.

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

TEST_F(XmlHostileFileTest, DocumentsDeclaringEntitiesAreRefusedNamingTheFile)
{
    const QByteArray absolute = folder.filePath(QStringLiteral("secret.txt")).toUtf8();
    for (const QByteArray& systemId : {absolute, "file://" + absolute, QByteArray("secret.txt")}) {
        SCOPED_TRACE(systemId.toStdString());
        notifier.messages.clear();
        const QString text = load("<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"" + systemId +
                                  "\">]>\n<r><v>before&x;after</v></r>\n");
        EXPECT_TRUE(text.isEmpty());
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_TRUE(notifier.messages[0].first.contains(QStringLiteral("hostile.xml (line 2, column")));
        EXPECT_TRUE(notifier.messages[0].first.contains(QStringLiteral("a document type declaration is not accepted")))
            << notifier.messages[0].first.toStdString();
    }
}

// The console's own files nest a handful of levels: 64 load, deeper is refused before anything
// walks the tree; an entity of megabytes used 99 times never expands.
TEST_F(XmlHostileFileTest, DeepDocumentsAndLargeEntitiesAreRefused)
{
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
    };
    EXPECT_EQ(load(nested(64)), QStringLiteral("x"));
    // The depth is counted again on each branch: siblings 64 deep load, a later branch too deep does not.
    EXPECT_EQ(load("<r>" + nested(63) + "<s/>" + nested(63) + "</r>"), QStringLiteral("xx"));
    EXPECT_TRUE(notifier.messages.empty());
    QByteArray laden = "<!DOCTYPE r [<!ENTITY big \"" + QByteArray(4 * 1024 * 1024, 'x') + "\">]>\n<r>";
    laden += QByteArray("&big;").repeated(99) + "</r>\n";
    const struct {
        QByteArray xml;
        const char* message;
    } cases[] = {
        {nested(65), "hostile.xml: elements nest deeper than 64 levels"},
        {"<r>" + nested(63) + nested(3) + nested(64) + "</r>", "hostile.xml: elements nest deeper than 64 levels"},
        {nested(300000), "hostile.xml: elements nest deeper than 64 levels"},
        {laden, "a document type declaration is not accepted"},
    };
    for (const auto& c : cases) {
        notifier.messages.clear();
        EXPECT_TRUE(load(c.xml).isEmpty());
        ASSERT_EQ(notifier.messages.size(), 1u) << c.message;
        EXPECT_TRUE(notifier.messages[0].first.contains(QString::fromLatin1(c.message))) << notifier.messages[0].first.toStdString();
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

// The XML helper: what the typed writers put into a file, how the readers convert texts, the
// child index and node lists, and the refusals of the wrong kind of document.

#include "common/TestRun.h"
#include "SettingsTestSupport.h"

#include "xml/BXmlDocument.h"
#include "xml/BXmlElementCopy.h"
#include "xml/BXmlNodeList.h"
#include "xml/XmlSafeParser.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets a fresh folder, removed with the fixture, and a notifier that is in place before
// the test makes its first document.
class XmlDocumentTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    RecordingNotifier notifier;
};

// The element's text, or nothing when the child is missing.
std::optional<QString> textOf(const BXmlElement& parent, const char* name)
{
    QString text;
    // An empty element gives an empty string and a missing one gives nothing, so the two stay
    // distinguishable in comparisons.
    if (!parent.ReadString(text, name))
        return std::nullopt;
    return text;
}

// Writes the values that expectSample checks one by one, so the two must be changed together. The
// integer minimums test the sign and the full range.
void writeSample(BXmlDocument& document)
{
    document.WriteBool(true, "BoolTrue");
    document.WriteBool(false, "BoolFalse");
    document.WriteShort(std::numeric_limits<std::int16_t>::min(), "Short");
    document.WriteInt(std::numeric_limits<std::int32_t>::min(), "Int");
    document.WriteLong(123456789, "Long");
    document.WriteFloat(1.5f, "Float");
    document.WriteDouble(-0.1, "Double");
    // Too large for a 64-bit integer, and many formats would switch to an exponent; expectSample
    // wants all 21 digits written out.
    document.WriteDouble(1e20, "BigDouble");
    document.WriteDouble(3.0, "WholeDouble");
    document.WriteInt64(std::numeric_limits<std::int64_t>::min(), "Int64");
    document.BeginElement("Nested");
    document.BeginElement("Deeper");
    // Mixes two-byte and three-byte UTF-8, a character that takes a surrogate pair in a QString,
    // and the five characters XML has predefined entities for.
    document.WriteString(QStringLiteral("Grüße ✓ \U0001D11E <&>\"'"), "Text");
    document.EndElement("Deeper");
    document.WriteEmptyElement("Empty");
    document.EndElement("Nested");
    // Comes after both nested elements are closed, so finding it directly under the root shows
    // that each EndElement stepped back one level.
    document.WriteString(QStringLiteral("after the nesting"), "Last");
}

// Every typed value of writeSample as the file holds it and as the readers give it back.
void expectSample(const BXmlElement& root)
{
    // Stops this function only, before the checks on an empty handle pile up failures.
    ASSERT_TRUE(root);
    EXPECT_EQ(root.GetName(), QStringLiteral("Root"));
    EXPECT_EQ(textOf(root, "BoolTrue"), QStringLiteral("true"));
    EXPECT_EQ(textOf(root, "BoolFalse"), QStringLiteral("false"));
    EXPECT_EQ(textOf(root, "Short"), QStringLiteral("-32768"));
    EXPECT_EQ(textOf(root, "Int"), QStringLiteral("-2147483648"));
    EXPECT_EQ(textOf(root, "Long"), QStringLiteral("123456789"));
    // Floating-point values are written with six decimals, so 1.5 becomes 1.500000 and 3.0 becomes
    // 3.000000.
    EXPECT_EQ(textOf(root, "Float"), QStringLiteral("1.500000"));
    EXPECT_EQ(textOf(root, "Double"), QStringLiteral("-0.100000"));
    EXPECT_EQ(textOf(root, "BigDouble"), QStringLiteral("100000000000000000000.000000"));
    EXPECT_EQ(textOf(root, "WholeDouble"), QStringLiteral("3.000000"));
    EXPECT_EQ(textOf(root, "Int64"), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(textOf(root.GetChild("Nested").GetChild("Deeper"), "Text"), QStringLiteral("Grüße ✓ \U0001D11E <&>\"'"));
    // The element exists but has no text; a missing element would give an empty optional, which
    // does not equal an empty string.
    EXPECT_EQ(textOf(root.GetChild("Nested"), "Empty"), QString());
    EXPECT_EQ(textOf(root, "Last"), QStringLiteral("after the nesting"));

    bool flag = false;
    EXPECT_TRUE(root.ReadBool(flag, "BoolTrue"));
    EXPECT_TRUE(flag);
    // The flag is still true from the read before, so a reader that left it alone would be caught
    // by the next line.
    EXPECT_TRUE(root.ReadBool(flag, "BoolFalse"));
    EXPECT_FALSE(flag);
    std::int16_t shortValue = 0;
    EXPECT_TRUE(root.ReadShort(shortValue, "Short"));
    EXPECT_EQ(shortValue, std::numeric_limits<std::int16_t>::min());
    std::int32_t intValue = 0;
    EXPECT_TRUE(root.ReadInt(intValue, "Int"));
    EXPECT_EQ(intValue, std::numeric_limits<std::int32_t>::min());
    // ReadLong fills the same 32-bit type as ReadInt, whatever width long has on the platform.
    EXPECT_TRUE(root.ReadLong(intValue, "Long"));
    EXPECT_EQ(intValue, 123456789);
    float floatValue = 0;
    EXPECT_TRUE(root.ReadFloat(floatValue, "Float"));
    EXPECT_EQ(floatValue, 1.5f);
    double doubleValue = 0;
    EXPECT_TRUE(root.ReadDouble(doubleValue, "Double"));
    // Exact comparison works because the text -0.100000 and the literal -0.1 both convert to the
    // same nearest double.
    EXPECT_EQ(doubleValue, -0.1);
    std::int64_t wideValue = 0;
    EXPECT_TRUE(root.ReadInt64(wideValue, "Int64"));
    EXPECT_EQ(wideValue, std::numeric_limits<std::int64_t>::min());
}

TEST_F(XmlDocumentTest, WrittenFileIsValidAndReadsBackAlsoAfterReformatting)
{
    BXmlDocument writer("Root");
    writeSample(writer);
    ASSERT_TRUE(writer.SaveToFile(path("sample.xml")));
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_TRUE(ReadWholeFile(path("sample.xml")).startsWith("<?xml"));
    ASSERT_EQ(RunXmllint({QStringLiteral("--noout"), path("sample.xml")}), 0);

    BXmlDocument reader;
    expectSample(reader.LoadFromFile(path("sample.xml")));

    // Reformatting puts white space between the elements, so the second read shows that lookups
    // and values do not depend on the layout.
    ASSERT_EQ(RunXmllint({QStringLiteral("--format"), QStringLiteral("--output"), path("formatted.xml"),
                          path("sample.xml")}),
              0);
    BXmlDocument formatted;
    expectSample(formatted.LoadFromFile(path("formatted.xml")));
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(XmlDocumentTest, NumbersStayInTheCLocaleUnderAGermanUserLocale)
{
    // Qt adopts the user's locale when the application object is made; a child process keeps
    // that away from the other tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it never runs the fixture's destructor,
    // which would delete the parent's folder, nor the rest of the test run.
    if (child == 0) {
        // Set before the application object, because its constructor is where the locale is taken
        // up. LC_ALL overrides the other locale variables.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        int argc = 1;
        char name[] = "settings-tests";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        // Without a decimal comma the locale did not take effect and the test would prove nothing;
        // 77 keeps this apart from the failures 1 and 2.
        if (std::localeconv()->decimal_point[0] != ',')
            _exit(77);
        BXmlDocument writer("Root");
        writer.WriteDouble(2.5, "Double");
        writer.WriteFloat(0.25f, "Float");
        const QByteArray bytes = writer.SaveToMemory();
        // A writer that followed the locale would produce 2,500000 here.
        if (!bytes.contains("<Double>2.500000</Double>") || !bytes.contains("<Float>0.250000</Float>"))
            _exit(1);
        BXmlDocument reader;
        double value = 0;
        // A reader that followed the locale would stop at the point and give 2 instead of 2.5.
        if (!reader.LoadFromMemory(bytes, QStringLiteral("memory")).ReadDouble(value, "Double") || value != 2.5)
            _exit(2);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case its exit status would have no meaning.
    ASSERT_TRUE(WIFEXITED(status));
    TESTS_REQUIRE(WEXITSTATUS(status) != 77, "the de_DE.UTF-8 locale is not installed");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(XmlDocumentTest, ReadersConvertTextsAsDocumented)
{
    struct Case {
        const char* text;
        bool asBool;
        std::int32_t asInt;
        // The low 16 bits of the 32-bit result, not a clamped value: 70000 - 65536 = 4464. For
        // 99999999999 the 32-bit reader gives 2147483647, whose low 16 bits are all ones, so -1;
        // for the negative text it gives the minimum, whose low 16 bits are 0.
        std::int16_t asShort;
        std::int64_t asInt64;
        double asDouble;
    };
    // Only the exact text "true" is true. Numbers skip leading white space, take the longest valid
    // start and ignore the rest, with 0 when there is none. Integers too large stop at the limit
    // of their type. "2.5e3xyz" shows the difference between readers: integers stop at the point
    // and give 2, while the double takes the exponent and gives 2500.
    const Case cases[] = {
        {"true", true, 0, 0, 0, 0.0},
        {"True", false, 0, 0, 0, 0.0},
        {"1", false, 1, 1, 1, 1.0},
        {" 12abc", false, 12, 12, 12, 12.0},
        {"abc", false, 0, 0, 0, 0.0},
        {"99999999999", false, 2147483647, -1, 99999999999LL, 99999999999.0},
        {"-99999999999", false, -2147483647 - 1, 0, -99999999999LL, -99999999999.0},
        {"\t+7x", false, 7, 7, 7, 7.0},
        {"70000", false, 70000, 4464, 70000, 70000.0},
        {"99999999999999999999999", false, 2147483647, -1, std::numeric_limits<std::int64_t>::max(), 1e23},
        {"2.5e3xyz", false, 2, 2, 2, 2500.0},
        {"", false, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray xml = QByteArray("<r><v>") + c.text + "</v></r>";
        BXmlDocument document;
        const BXmlElement root = document.LoadFromMemory(xml, QStringLiteral("case"));
        ASSERT_TRUE(root);
        // Starts as the opposite of the expected value, so a reader that reports success without
        // writing is caught.
        bool asBool = !c.asBool;
        std::int32_t asInt = -1;
        std::int16_t asShort = -1;
        std::int64_t asInt64 = -1;
        double asDouble = -1;
        ASSERT_TRUE(root.ReadBool(asBool, "v"));
        // The readers report whether the child exists, not whether its text is a number: "abc" and
        // the empty text succeed with 0.
        ASSERT_TRUE(root.ReadInt(asInt, "v"));
        ASSERT_TRUE(root.ReadShort(asShort, "v"));
        ASSERT_TRUE(root.ReadInt64(asInt64, "v"));
        ASSERT_TRUE(root.ReadDouble(asDouble, "v"));
        EXPECT_EQ(asBool, c.asBool);
        EXPECT_EQ(asInt, c.asInt);
        EXPECT_EQ(asShort, c.asShort);
        EXPECT_EQ(asInt64, c.asInt64);
        // Allows a few units in the last place, unlike the exact comparison of the integers.
        EXPECT_DOUBLE_EQ(asDouble, c.asDouble);
        // With null the element reads its own text.
        QString own;
        EXPECT_TRUE(root.GetChild("v").ReadString(own, nullptr));
        EXPECT_EQ(own, QString::fromUtf8(c.text));
    }
}

TEST_F(XmlDocumentTest, ChildIndexKeepsTheLastOfANameAndMissingChildrenLeaveOutputs)
{
    BXmlDocument document;
    const BXmlElement root = document.LoadFromMemory(
        "<r><a>first</a><b>x</b><a>second</a><empty/><__cRef__>5</__cRef__></r>", QStringLiteral("memory"));
    ASSERT_TRUE(root);
    // By name the later of two equal children wins, while a null name gives the first child
    // element, whose text is "first".
    EXPECT_EQ(textOf(root, "a"), QStringLiteral("second"));
    EXPECT_TRUE(root.GetChild("a").IsNamed("a"));
    EXPECT_FALSE(root.GetChild("a").IsNamed("A"));
    EXPECT_EQ(root.GetChild(nullptr).GetText(), QStringLiteral("first"));
    // The index has no entry of its own that could shadow an element.
    std::int32_t count = 0;
    EXPECT_TRUE(root.ReadInt(count, "__cRef__"));
    EXPECT_EQ(count, 5);

    const BXmlElement empty = root.GetChild("empty");
    ASSERT_TRUE(empty);
    std::int32_t untouched = 42;
    QString text = QStringLiteral("kept");
    // The output keeps its old value when the child is missing, so a caller can put a default in
    // the variable before reading.
    EXPECT_FALSE(empty.ReadInt(untouched, "a"));
    EXPECT_FALSE(empty.ReadString(text, "a"));
    EXPECT_FALSE(root.ReadInt(untouched, "missing"));
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_EQ(empty.GetChildren("a").GetCount(), 0);
    EXPECT_FALSE(empty.GetChild(nullptr));
    EXPECT_EQ(root.GetChildren("missing").GetCount(), 0);

    // A handle to nothing answers each of these calls with false, an empty text or an empty list,
    // so chained lookups need no check in between.
    const BXmlElement none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.ReadString(text, nullptr));
    EXPECT_EQ(none.GetName(), QString());
    EXPECT_EQ(none.GetChildren(nullptr).GetCount(), 0);
    EXPECT_FALSE(BXmlNodeList().GetItem(0));
}

TEST_F(XmlDocumentTest, GetChildrenCountsOnlyElementsAndLeavesTheDocumentAlone)
{
    WriteWholeFile(path("indented.xml"),
                   "<?xml version=\"1.0\"?>\n<r>\n  <list>\n    <a>1</a>\n    <!-- note -->\n    <b>2</b>\n"
                   "    <?pi data?>\n    <c>3</c>\n  </list>\n</r>\n");
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(path("indented.xml"));
    ASSERT_TRUE(root);
    // The second pass would count differently if the first had removed the white space, comment or
    // processing instruction from the tree.
    for (int pass = 0; pass < 2; ++pass) {
        // The name picks the element whose children are listed, not the children to list: the
        // result is a, b and c.
        const BXmlNodeList list = root.GetChildren("list");
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetItem(0).GetName(), QStringLiteral("a"));
        EXPECT_EQ(list.GetItem(1).GetName(), QStringLiteral("b"));
        EXPECT_EQ(list.GetItem(2).GetText(), QStringLiteral("3"));
        // An index past the end or below zero gives an empty handle.
        EXPECT_FALSE(list.GetItem(3));
        EXPECT_FALSE(list.GetItem(-1));
    }
    // With null the element lists its own children: the root has only the list element.
    EXPECT_EQ(root.GetChildren(nullptr).GetCount(), 1);
    // The white space between the elements is still there.
    EXPECT_TRUE(root.GetChild("list").GetText().contains(QStringLiteral("\n    ")));
}

TEST_F(XmlDocumentTest, HandleCopiesOutliveTheHandleTheyCameFrom)
{
    BXmlDocument document;
    BXmlElement survivor;
    {
        const BXmlElement root = document.LoadFromMemory("<r><g><v>7</v></g></r>", QStringLiteral("memory"));
        BXmlElement group = root.GetChild("g");
        BXmlElement copy(group);
        // Covers assignment after copy construction; the next two lines assign the handle to
        // itself, which must not drop the element it holds.
        survivor = copy;
        const BXmlElement& same = survivor;
        survivor = same;
        // Emptying one handle must not affect the others on the same element. At the end of the
        // block the rest go too, leaving only the survivor, while the document itself lives on.
        group = BXmlElement();
    }
    std::int32_t value = 0;
    EXPECT_TRUE(survivor.ReadInt(value, "v"));
    EXPECT_EQ(value, 7);
}

TEST_F(XmlDocumentTest, EachKindOfDocumentRefusesTheOtherKindsWork)
{
    WriteWholeFile(path("input.xml"), "<r><v>1</v></r>");
    BXmlDocument writer("Root");
    EXPECT_FALSE(writer.LoadFromFile(path("input.xml")));
    // The refused load must leave the writer usable, with its own root still open.
    writer.WriteInt(1, "StillWritable");
    EXPECT_TRUE(writer.SaveToMemory().contains("<StillWritable>1</StillWritable>"));

    BXmlDocument reader;
    // A reading document ignores writes both before it has loaded anything and, further down,
    // after a load.
    reader.WriteInt(5, "Ignored");
    EXPECT_FALSE(reader.SaveToFile(path("output.xml")));
    EXPECT_FALSE(QFile::exists(path("output.xml")));
    const BXmlElement root = reader.LoadFromFile(path("input.xml"));
    reader.WriteInt(5, "Ignored");
    EXPECT_FALSE(root.GetChild("Ignored"));
    EXPECT_FALSE(reader.SaveToFile(path("output.xml")));
    EXPECT_FALSE(QFile::exists(path("output.xml")));
    // Using the wrong kind of document is answered by return values alone; no box is shown.
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(XmlDocumentTest, UnreadableInputGivesAnEmptyRootAndOneMessage)
{
    WriteWholeFile(path("broken.xml"), "<r>\n<v>1</v>\n<open>\n</r>\n");
    // With its two tags the document has kMaxDocumentBytes + 8 bytes. It is well formed, so only
    // its size can be the reason for refusing it.
    QByteArray oversized(XmlSafeParser::kMaxDocumentBytes + 1, ' ');
    oversized.prepend("<r>");
    oversized.append("</r>");
    WriteWholeFile(path("oversized.xml"), oversized);
    struct Case {
        const char* file;
        const char* expectedInMessage;
    };
    for (const Case& c : {Case{"broken.xml", "line 4"}, Case{"missing.xml", "missing.xml"},
                          Case{"oversized.xml", "larger than"}}) {
        SCOPED_TRACE(c.file);
        notifier.messages.clear();
        BXmlDocument document;
        EXPECT_FALSE(document.LoadFromFile(path(c.file)));
        // After a failed load the document must also offer no root later, not just return an empty
        // handle once.
        EXPECT_FALSE(document.GetRootElement());
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_TRUE(notifier.messages[0].first.contains(QString::fromLatin1(c.expectedInMessage)))
            << notifier.messages[0].first.toStdString();
        EXPECT_EQ(notifier.messages[0].second, BMessageNotifier::Icon::None);
    }
}

TEST_F(XmlDocumentTest, ADocumentThatCannotBeWrittenIsNotSaved)
{
    // Not XML at all: the text only has to be recognizable when it is compared after the refused
    // save.
    WriteWholeFile(path("settings.xml"), "old contents");
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*write)(BXmlDocument&);
    };
    const Case cases[] = {
        {"element name with a blank",
         [](BXmlDocument& d) {
             // The valid writes after the bad name must not hide it: the document stays unsavable
             // until SaveToFile refuses it.
             d.BeginElement("bad name");
             d.WriteInt(1, "Inside");
             d.EndElement("bad name");
             d.WriteInt(2, "After");
         }},
        {"character XML cannot hold", [](BXmlDocument& d) { d.WriteString(QString(QChar(1)), "Control"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notifier.messages.clear();
        BXmlDocument document("Root");
        c.write(document);
        EXPECT_FALSE(document.SaveToFile(path("settings.xml")));
        EXPECT_EQ(ReadWholeFile(path("settings.xml")), QByteArray("old contents"));
        // One message for each document, even in the first case, where several calls follow the
        // failure.
        EXPECT_EQ(notifier.messages.size(), 1u);
    }
    // Hidden files count here too, so a temporary file left by either refused save would show up.
    EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("settings.xml")});
}

TEST_F(XmlDocumentTest, KeptElementCopiesWriteBackTheSameTree)
{
    BXmlDocument source;
    const BXmlElement root = source.LoadFromMemory(
        "<r><Group>\n  <A>1</A>\n  <List><Item>x</Item><Item>y</Item><Item/></List>\n  <B> spaced </B>\n</Group></r>",
        QStringLiteral("memory"));
    const BXmlElementCopy kept = BXmlElementCopy::Capture(root.GetChild("Group"));
    // A, List and B: the white space between them is not kept as children.
    ASSERT_EQ(kept.children.size(), 3u);
    // The empty third Item counts like the other two.
    EXPECT_EQ(kept.children[1].children.size(), 3u);

    BXmlDocument writer("r");
    writer.WriteCopy(kept);
    BXmlDocument reader;
    const BXmlElement reread = reader.LoadFromMemory(writer.SaveToMemory(), QStringLiteral("memory"));
    // Compares name, text and children through the whole tree after a trip through memory, so the
    // order of the items counts as well.
    EXPECT_EQ(BXmlElementCopy::Capture(reread.GetChild("Group")), kept);
    // Spaces around a text belong to the value and must survive both the copy and the writing.
    EXPECT_EQ(textOf(reread.GetChild("Group"), "B"), QStringLiteral(" spaced "));
}

}  // namespace

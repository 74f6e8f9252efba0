#include "ClassifierTestSupport.h"

#include "classifiers/ClassifierXml.h"
#include "classifiers/XercesInit.h"

#include <gtest/gtest.h>

namespace {

using namespace classifier_test;
using sarn::detail::ClassifierContents;
using sarn::detail::ClassifierDescription;
using sarn::detail::ClassifierDisplay;
using sarn::detail::applyDescription;
using sarn::detail::readClassifierContents;
using sarn::detail::readClassifierDescriptions;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ClassifierXmlTest : public ClassifierTest {
protected:
    std::vector<ClassifierDescription> descriptions(const std::string& xml, bool expectOk = true) {
        std::vector<ClassifierDescription> result;
        EXPECT_EQ(readClassifierDescriptions(parser, bytesOf(xml), "test.xml", nullptr, result), expectOk);
        return result;
    }

    sarn::detail::XmlParser parser;  // one for all documents of a test, as for a set's files
};

TEST_F(ClassifierXmlTest, ContentsGiveVersionsAndMajor) {
    const std::string xml = R"(<?xml version="1.0"?>
<classifierSet>
  <compatibility>2</compatibility>
  <major>3</major>
  <classifier><type>12</type><minor>5</minor></classifier>
  <classifier><type> 33 </type><minor>x</minor></classifier>
  <compatibility>1</compatibility>
  <classifier><type>40</type><minor>7</minor></classifier>
</classifierSet>)";
    ClassifierContents contents;
    ASSERT_TRUE(readClassifierContents(parser, bytesOf(xml), "contents.xml", nullptr, contents));
    EXPECT_EQ(contents.descriptionMajor, 3u);
    ASSERT_EQ(contents.versions.size(), 3u);
    EXPECT_EQ(contents.versions[0].templateId, 12u);
    EXPECT_EQ(contents.versions[0].version, 2u * 65536 + 5);
    EXPECT_EQ(contents.versions[1].templateId, 33u);
    EXPECT_EQ(contents.versions[1].version, 2u * 65536);  // no digits read as 0
    EXPECT_EQ(contents.versions[2].version, 65536u + 7);
}

TEST_F(ClassifierXmlTest, DescriptionElementsFillTheirFields) {
    const auto result = descriptions(R"(<classifierDescriptions>
  <classifierDescription>
    <type>20</type>
    <typeToShow>21</typeToShow>
    <minor>4</minor>
    <name>  Bluetooth
    </name>
    <category>Bluetooth</category>
    <networklabel>Piconet</networklabel>
    <displayNetwork/>
    <displayAddr></displayAddr>
    <tag>findable</tag>
    <device>Headset</device>
    <device>Mouse</device>
  </classifierDescription>
  <classifierDescription>
    <type>30</type>
    <tag>other</tag>
    <displayCenterFrequency/>
  </classifierDescription>
</classifierDescriptions>)");
    ASSERT_EQ(result.size(), 2u);
    const ClassifierDescription& first = result[0];
    EXPECT_EQ(first.templateId, 20u);
    EXPECT_EQ(first.typeToShow, 21u);
    EXPECT_EQ(first.name, u"Bluetooth");
    EXPECT_EQ(first.category, u"Bluetooth");
    EXPECT_EQ(first.networklabel, u"Piconet");
    EXPECT_FALSE(first.description);
    EXPECT_FALSE(first.devicelabel);
    EXPECT_EQ(first.displayNetwork, 1);
    EXPECT_EQ(first.displayAddr, 1);
    EXPECT_EQ(first.displayDevice, 0);
    EXPECT_EQ(first.findable, 1);
    EXPECT_EQ(first.devices, (std::vector<std::u16string>{u"Headset", u"Mouse"}));

    const ClassifierDescription& second = result[1];
    EXPECT_EQ(second.templateId, 30u);
    EXPECT_EQ(second.typeToShow, 30u);
    EXPECT_EQ(second.findable, 0);
    EXPECT_EQ(second.displayCenterFrequency, 1);
    EXPECT_EQ(second.displayNetwork, 0);  // nothing carried over from the first
    EXPECT_TRUE(second.devices.empty());
}

TEST_F(ClassifierXmlTest, ApplyingReplacesOnlyWhatIsGivenAndNamesMissingCategories) {
    ClassifierDisplay display;
    display.devices = {u"old device"};
    display.supercategory = u"kept";
    ClassifierDescription description;
    description.typeToShow = 7;
    description.name = u"Jammer";
    description.findable = 1;
    applyDescription(description, display);
    EXPECT_EQ(display.name, u"Jammer");
    EXPECT_EQ(display.description, u"unknown");
    EXPECT_EQ(display.supercategory, u"kept");
    EXPECT_EQ(display.category, u"Unknown Category");
    EXPECT_EQ(display.devices, std::vector<std::u16string>{u"old device"});
    EXPECT_EQ(display.typeToShow, 7u);
    EXPECT_EQ(display.findable, 1);

    ClassifierDescription withCategory;
    withCategory.category = u"Jammers";
    applyDescription(withCategory, display);
    EXPECT_EQ(display.category, u"Jammers");
    EXPECT_EQ(display.findable, 0);
    // A later description without a category keeps the one given.
    applyDescription(ClassifierDescription{}, display);
    EXPECT_EQ(display.category, u"Jammers");
}

TEST_F(ClassifierXmlTest, MalformedDocumentsAreRefusedWithTheParsersMessageAndLine) {
    const char* const malformed[] = {
        ("<classifierDescriptions>\n<classifierDescription>\n<name>x</nam>\n</classifierDescription>\n"
         "</classifierDescriptions>"),
        "",
        "<classifierDescriptions>\n<classifierDescription>\n<type>1</type>\n</classifierDescription>\n",
        "not xml at all",
    };
    for (const char* xml : malformed)
        EXPECT_TRUE(descriptions(xml, false).empty()) << xml;
    const std::string log = logText();
    // No session was given, so the lines went to the library log.
    EXPECT_NE(log.find("W:f8070000: Error in test.xml at line 3:"), std::string::npos) << log;
}

// A document type declaration is refused where it stands: nothing it names is read, and no
// entity it declares can expand.
TEST_F(ClassifierXmlTest, DocumentTypesAreRefusedBeforeAnythingIsRead) {
    writeText(root() / "secret.txt", "SECRET");
    writeText(root() / "external.dtd", "<!ENTITY loaded \"LOADED\">");
    const std::string documents[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE classifierDescriptions [\n"
        "  <!ENTITY secret SYSTEM \"file://" + (root() / "secret.txt").string() + "\">\n]>\n"
        "<classifierDescriptions><classifierDescription><type>5</type>"
        "<name>&secret;</name></classifierDescription></classifierDescriptions>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE classifierDescriptions SYSTEM \"file://" +
            (root() / "external.dtd").string() + "\">\n"
            "<classifierDescriptions><classifierDescription><type>5</type>"
            "<name>&loaded;</name></classifierDescription></classifierDescriptions>",
    };
    for (const std::string& xml : documents)
        EXPECT_TRUE(descriptions(xml, false).empty()) << xml;
    const std::string log = logText();
    EXPECT_EQ(countOf(log, "Error in test.xml at line 2: a document type declaration is not accepted"), 2) << log;
    EXPECT_EQ(log.find("Refused external entity"), std::string::npos) << log;
    // A bare document type names nothing and declares nothing: the reader never sees it.
    EXPECT_EQ(descriptions("<!DOCTYPE d>\n<d><classifierDescription><type>5</type></classifierDescription></d>").size(),
              1u);
}

// What a sensor could send: documents nested deeper than any classifier file, and an entity of
// megabytes used many times. Each is refused at once, with the file named.
TEST_F(ClassifierXmlTest, DeepAndEntityLadenDocumentsAreRefused) {
    const auto nested = [](std::size_t depth) {
        std::string xml;
        for (std::size_t i = 0; i < depth; ++i)
            xml += "<a>";
        xml += "x";
        for (std::size_t i = 0; i < depth; ++i)
            xml += "</a>";
        return xml;
    };
    EXPECT_TRUE(descriptions(nested(64)).empty());
    const std::string megabytes(4 * 1024 * 1024, 'x');
    std::string laden = "<!DOCTYPE d [<!ENTITY big \"" + megabytes + "\">]>\n<d><classifierDescription><name>";
    for (int i = 0; i < 99; ++i)
        laden += "&big;";
    laden += "</name></classifierDescription></d>";
    for (const std::string& xml : {nested(65), nested(160000), laden})
        EXPECT_TRUE(descriptions(xml, false).empty()) << xml.substr(0, 40);
    const std::string log = logText();
    EXPECT_EQ(countOf(log, "Error in test.xml at line 1: elements nest deeper than 64 levels"), 2) << log;
    EXPECT_EQ(countOf(log, "Error in test.xml at line 1: a document type declaration is not accepted"), 1) << log;
    // The reader goes on with the next document.
    EXPECT_EQ(descriptions("<d><classifierDescription><type>3</type></classifierDescription></d>").size(), 1u);
}

TEST_F(ClassifierXmlTest, EntityExpansionIsBounded) {
    // Ten levels of ten references each: 10^9 expansions unless the parser stops early.
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n<!ENTITY a0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i < 10; ++i) {
        std::string body;
        for (int k = 0; k < 10; ++k)
            body += "&a" + std::to_string(i - 1) + ";";
        xml += "<!ENTITY a" + std::to_string(i) + " \"" + body + "\">\n";
    }
    xml += "]>\n<classifierDescriptions><classifierDescription><name>&a9;</name></classifierDescription>"
           "</classifierDescriptions>";
    EXPECT_TRUE(descriptions(xml, false).empty());
}

// One parser reads document after document: what one declared or how it failed leaves no
// trace in the next.
TEST_F(ClassifierXmlTest, EachDocumentStartsAfresh) {
    const std::string declares = "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY n \"Declared\">]>\n"
                                 "<d><classifierDescription><type>1</type><name>&n;</name></classifierDescription></d>";
    const std::string usesUndeclared = "<d><classifierDescription><type>2</type><name>&n;</name></classifierDescription></d>";
    const std::string plain = "<d><classifierDescription><type>3</type><name>Plain</name></classifierDescription></d>";

    EXPECT_TRUE(descriptions(declares, false).empty());
    // Nothing of the refused declaration is left.
    EXPECT_TRUE(descriptions(usesUndeclared, false).empty());
    EXPECT_TRUE(descriptions("<d><classifierDescription><type>4</type>", false).empty());
    const auto last = descriptions(plain);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].templateId, 3u);
    EXPECT_EQ(last[0].name.value_or(u""), u"Plain");
}

TEST(XercesInit, GuardsNestAndTheParserWorksAgainAfterTheLastOneEnds) {
    {
        sarn::detail::XercesInit outer;
        ASSERT_TRUE(outer.ok());
        sarn::detail::XercesInit inner;
        EXPECT_TRUE(inner.ok());
    }
    std::vector<ClassifierDescription> result;
    sarn::detail::XmlParser parser;
    EXPECT_TRUE(readClassifierDescriptions(parser,
                                           bytesOf("<d><classifierDescription><type>1</type></classifierDescription></d>"),
                                           "again.xml", nullptr, result));
    EXPECT_EQ(result.size(), 1u);
}

}  // namespace

/*
 * Checks how classifier sets, zip archives of templates and XML descriptions, are loaded from a
 * file or from memory. Most tests write a small archive below a test root, load it against the
 * base path, and then compare the returned definitions, the files on disk and the log text.
 * Loading from a file extracts the entries that are not templates into the classifiers folder,
 * while loading from memory must leave the disk alone. Bad entries may cost a set some content,
 * but a damaged or unreadable archive yields no definitions.
 */
#include "ClassifierTestSupport.h"

#include "classifiers/ClassifierSet.h"
#include "common/ProgramRun.h"

#include <Sarn/SarnRecords.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace classifier_test;
using sarn::detail::ClassifierDefinition;
using sarn::detail::LoadedClassifierSet;
using sarn::detail::loadClassifierSetFile;
using sarn::detail::loadClassifierSetMemory;

// Gives major 1 with minor 3 for type 12 and minor 4 for type 33. The tests expect the version as
// major * 65536 + minor, so 65539 and 65540.
const std::string CONTENTS = R"(<classifierSet><compatibility>1</compatibility><major>1</major>
<classifier><type>12</type><minor>3</minor></classifier>
<classifier><type>33</type><minor>4</minor></classifier></classifierSet>)";

// Type 12 has a category and type 33 has none; the test of the missing category depends on that
// difference.
std::string descriptionXml(const std::string& name12, const std::string& name33) {
    return "<classifierDescriptions>"
           "<classifierDescription><type>12</type><name>" + name12 + "</name><category>Bluetooth</category>"
           "</classifierDescription>"
           "<classifierDescription><type>33</type><name>" + name33 + "</name></classifierDescription>"
           "</classifierDescriptions>";
}

// Bytes that do not compress.
std::string noiseOf(std::size_t size) {
    std::string noise;
    // A linear congruential generator that relies on unsigned wrap-around, so the bytes are the
    // same on every run. The top byte is taken because the low bits of such a generator repeat
    // quickly. The first two bytes are 0x00 and 0x41.
    for (std::uint32_t x = 1; noise.size() < size; x = x * 1103515245u + 12345u)
        noise.push_back(static_cast<char>(x >> 24));
    return noise;
}

// Keeps the order and the duplicates of the set, so a comparison checks sorting as well as
// content.
std::vector<std::uint32_t> idsOf(const LoadedClassifierSet& set) {
    std::vector<std::uint32_t> ids;
    for (const ClassifierDefinition& definition : set.definitions)
        ids.push_back(definition.templateId);
    return ids;
}

class ClassifierSetTest : public ClassifierTest {
protected:
    // Takes the file route, so entries other than templates are extracted below basePath(). The
    // archive itself lies directly in root(), outside the classifiers folder.
    LoadedClassifierSet loadItems(const std::vector<ZipItem>& items) {
        const fs::path archive = root() / "set.zip";
        writeZip(archive, items);
        return loadClassifierSetFile(archive, basePath(), nullptr);
    }

    // Everything below root() except the test's own archive and the library's logs.
    std::vector<std::string> treeOutsideClassifiers() {
        std::vector<std::string> paths;
        for (const std::string& path : treeBelow(root()))
            if (path.rfind("base/classifiers", 0) != 0 && path.rfind("base/logs", 0) != 0 && path != "set.zip")
                paths.push_back(path);
        return paths;
    }
};

TEST_F(ClassifierSetTest, TheProjectsSetLoadsWithEnglishTexts) {
    // Descriptions are chosen by language, so it is fixed here to keep the expected English texts
    // independent of the machine's settings.
    const ScopedLanguage english("en_US.UTF-8");
    const fs::path archive = builtClassifierSet();
    ASSERT_TRUE(fs::exists(archive)) << archive << " is made by the classifierSet target";

    const LoadedClassifierSet set = loadClassifierSetFile(archive, basePath(), nullptr);
    ASSERT_TRUE(set.opened);
    EXPECT_EQ(idsOf(set), (std::vector<std::uint32_t>{10, 20, 30, 31, 40, 50, 51, 60, 70, 71}));
    // The set also carries the archive's own bytes, which holds only while the archive is small
    // enough to be kept.
    EXPECT_EQ(set.archive, readBytes(archive));

    for (const ClassifierDefinition& definition : set.definitions) {
        SCOPED_TRACE(definition.entryName);
        // "unknown" is the default of a record without a description, so these three lines show
        // that each template found its own.
        EXPECT_NE(definition.display.name, u"unknown");
        EXPECT_NE(definition.display.description, u"unknown");
        EXPECT_NE(definition.display.category, u"unknown");
        EXPECT_EQ(definition.display.version >> 16, 1u);
        EXPECT_EQ(definition.display.findable, 1);
        const std::string body(definition.body.begin(), definition.body.end());
        EXPECT_EQ(body.find("format=1\n") != std::string::npos, true);
    }
    // Each template shows as the device type that describes it.
    std::vector<std::uint32_t> shown;
    for (const ClassifierDefinition& definition : set.definitions)
        shown.push_back(definition.display.typeToShow);
    // Matches the id list above by position: template 10 shows as type 1 and template 30 as type
    // 12. Templates 50 and 51 both show as 17, so the mapping is not one to one.
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{1, 20, 12, 4, 8, 17, 17, 23, 256, 11}));
    const ClassifierDefinition& bluetooth = set.definitions[1];
    EXPECT_EQ(bluetooth.entryName, "classifier.bluetooth.20.1.2");
    EXPECT_EQ(bluetooth.display.name, u"Bluetooth");
    // Major 1 and minor 2 are packed as 1 << 16 | 2, in agreement with the ending .1.2 of the
    // entry name.
    EXPECT_EQ(bluetooth.display.version, 0x10002u);
    EXPECT_EQ(bluetooth.display.category, u"Bluetooth");
    EXPECT_EQ(bluetooth.display.supercategory, u"Communications");
    EXPECT_EQ(bluetooth.display.networklabel, u"Piconet");
    EXPECT_EQ(bluetooth.display.devicelabel, u"Bluetooth Device");
    EXPECT_EQ(bluetooth.display.displayNetwork, 1);
    EXPECT_EQ(bluetooth.display.displayCenterFrequency, 0);
    EXPECT_EQ(bluetooth.display.devices, (std::vector<std::u16string>{u"Headset", u"Keyboard or mouse", u"Phone"}));
    // Positions follow the sorted ids: index 2 is template 30 and index 7 is template 60.
    EXPECT_EQ(set.definitions[2].display.version, 0x10001u);
    EXPECT_EQ(set.definitions[7].display.name, u"RFID Reader (900 MHz)");

    // Only the XML files land in the folder; templates stay in memory.
    EXPECT_EQ(treeBelow(classifierFolder()), (std::vector<std::string>{"contents.xml", "description.1.en.US.xml"}));
    const std::string listing = testcommon::RunProgram({"unzip", "-l", archive.string()}).output;
    // Ten templates, contents.xml and one description file make twelve.
    EXPECT_NE(listing.find("12 files"), std::string::npos) << listing;
}

TEST_F(ClassifierSetTest, AppliesOntoAClassifierRecord) {
    // Stub overrides so that a Classifier can be created; they change no fields, so what the test
    // reads afterwards comes from applyDefinition or from the record's defaults.
    struct PlainClassifier : Classifier {
        bool unload() override { return true; }
        bool load() override { return true; }
        bool setPeriod(unsigned) override { return true; }
        bool setOption(bool) override { return true; }
    };
    // The "C" locale names no language, and the English description is still expected to be used.
    const ScopedLanguage english("C");
    const LoadedClassifierSet set = loadClassifierSetFile(builtClassifierSet(), basePath(), nullptr);
    // Asserted and not just expected, because the code below indexes the list.
    ASSERT_EQ(set.definitions.size(), 10u);
    PlainClassifier classifier;
    sarn::detail::applyDefinition(set.definitions[0], classifier);
    EXPECT_EQ(classifier.templateId, 10u);
    EXPECT_EQ(classifier.name, u"Microwave Oven");
    EXPECT_EQ(classifier.category, u"Microwave Ovens");
    EXPECT_EQ(classifier.version, 0x10000u);
    EXPECT_EQ(classifier.deviceCount(), 2u);
    EXPECT_EQ(classifier.displayCenterFrequency, 1);
    EXPECT_EQ(classifier.findable, 1);
    // Applying a definition fills in the descriptive fields but does not mark the classifier as
    // loaded.
    EXPECT_EQ(classifier.loaded, 0);
}

TEST_F(ClassifierSetTest, TemplatesComeInTemplateIdOrder) {
    // The archive lists 33 first, so the expected order 12, 12, 33 cannot come from the archive
    // order alone.
    const LoadedClassifierSet set = loadItems({{"classifier.wlan.33.1.0", "W"},
                                               {"classifier.bt.12.1.0", "B"},
                                               {"classifier.other.12.1.0", "O"},
                                               {"contents.xml", CONTENTS},
                                               {"description.1.en.US.xml", descriptionXml("BT", "WLAN")}});
    ASSERT_TRUE(set.opened);
    EXPECT_EQ(idsOf(set), (std::vector<std::uint32_t>{12, 12, 33}));
    // For equal ids, bt comes before other, which is both their archive order and their name
    // order.
    EXPECT_EQ(set.definitions[0].entryName, "classifier.bt.12.1.0");
    EXPECT_EQ(set.definitions[1].entryName, "classifier.other.12.1.0");
    EXPECT_EQ(set.definitions[0].body, std::vector<std::uint8_t>{'B'});
    // The entry name ends in .1.0 but contents.xml gives minor 4 for type 33, so the version from
    // contents.xml wins.
    EXPECT_EQ(set.definitions[2].display.version, 65536u + 4);
    EXPECT_EQ(set.definitions[2].display.name, u"WLAN");
    // Equal ids get the same description.
    EXPECT_EQ(set.definitions[1].display.name, u"BT");
}

TEST_F(ClassifierSetTest, ADescriptionWithoutCategoryGivesUnknownCategory) {
    const ScopedLanguage english("C");
    // Three cases in one set: type 12 has a full description, type 33 has one without a category,
    // and type 40 appears in neither XML file.
    const LoadedClassifierSet set = loadItems({{"classifier.bt.12.1.0", "B"},
                                               {"classifier.wlan.33.1.0", "W"},
                                               {"classifier.none.40.1.0", "N"},
                                               {"contents.xml", CONTENTS},
                                               {"description.1.en.US.xml", descriptionXml("BT", "WLAN")}});
    ASSERT_EQ(set.definitions.size(), 3u);
    EXPECT_EQ(set.definitions[0].display.category, u"Bluetooth");
    // A description that lacks the category gives "Unknown Category", which is a different text
    // from the plain default "unknown" checked below.
    EXPECT_EQ(set.definitions[1].display.category, u"Unknown Category");
    // No description at all keeps the record's defaults.
    EXPECT_EQ(set.definitions[2].display.category, u"unknown");
    EXPECT_EQ(set.definitions[2].display.name, u"unknown");
}

TEST_F(ClassifierSetTest, OtherEntriesAreExtractedIntoSubFoldersOverwritingOldFiles) {
    // The old file is longer than its replacement, so a write that failed to truncate would leave
    // a tail and fail the comparison.
    writeText(classifierFolder() / "docs" / "readme.txt", "old text that is longer than the new one");
    const LoadedClassifierSet set = loadItems({{"docs/readme.txt", "new"},
                                               {"images/", ""},
                                               {"a/b/c.txt", "deep"},
                                               {"classifier.bt.12.1.0", "B"}});
    ASSERT_TRUE(set.opened);
    EXPECT_EQ(readText(classifierFolder() / "docs" / "readme.txt"), "new");
    EXPECT_EQ(readText(classifierFolder() / "a" / "b" / "c.txt"), "deep");
    EXPECT_TRUE(fs::is_directory(classifierFolder() / "images"));
    // Templates are returned in memory and are not written out, unlike the entries beside them.
    EXPECT_FALSE(fs::exists(classifierFolder() / "classifier.bt.12.1.0"));
    // Neither contents.xml nor a description: warned about, templates kept with default texts.
    ASSERT_EQ(set.definitions.size(), 1u);
    EXPECT_EQ(set.definitions[0].display.name, u"unknown");
    const std::string log = logText();
    // The spelling "Classifer" belongs to the logged text and has to match it exactly.
    EXPECT_NE(log.find("Failed to Open Classifer XML file : " + (classifierFolder() / "contents.xml").string()),
              std::string::npos)
        << log;
    // With no contents.xml to state a major version, the search for a description still uses major
    // 1.
    EXPECT_NE(log.find("No classifier description file for major 1"), std::string::npos) << log;
}

TEST_F(ClassifierSetTest, EntriesThatLeaveTheFolderWriteNothing) {
    const fs::path absoluteTarget = root() / "absolute.txt";
    // Taken before the load, so any file that lands outside the classifiers folder shows up as a
    // difference at the end.
    const std::vector<std::string> before = treeOutsideClassifiers();
    fs::create_directories(classifierFolder());
    fs::create_directories(root() / "outside");
    // A link inside the folder that points out of it: the entry link/through-link.txt has a
    // harmless-looking name, yet would be written to root()/outside.
    fs::create_directory_symlink(root() / "outside", classifierFolder() / "link");

    const fs::path archive = root() / "set.zip";
    // Covers one and two levels up, a climb hidden behind a subfolder, backslashes, an absolute
    // path and the link, plus the name classifierSet.zip, which must not be extracted either. The
    // last two entries are ordinary ones.
    writeZip(archive, {{"../escaped.txt", "x"},
                       {"../../escaped-twice.txt", "x"},
                       {"sub/../../escaped-through-sub.txt", "x"},
                       {"..\\escaped-backslash.txt", "x"},
                       {absoluteTarget.string(), "x"},
                       {"link/through-link.txt", "x"},
                       {"classifierSet.zip", "x"},
                       {"kept.txt", "kept"},
                       {"classifier.bt.12.1.0", "B"}});
    // The archive really holds those names.
    const std::string listing = testcommon::RunProgram({"unzip", "-l", archive.string()}).output;
    // If the zip helper had cleaned up the names, the checks below would pass without testing
    // anything.
    EXPECT_NE(listing.find("../escaped.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find(absoluteTarget.string()), std::string::npos) << listing;

    const LoadedClassifierSet set = loadClassifierSetFile(archive, basePath(), nullptr);
    ASSERT_TRUE(set.opened);
    // A refused entry is skipped by itself; the template and kept.txt from the same archive still
    // come through.
    EXPECT_EQ(idsOf(set), std::vector<std::uint32_t>{12});
    EXPECT_EQ(readText(classifierFolder() / "kept.txt"), "kept");
    EXPECT_FALSE(fs::exists(absoluteTarget));
    EXPECT_FALSE(fs::exists(classifierFolder() / "classifierSet.zip"));
    EXPECT_TRUE(treeBelow(root() / "outside").empty());
    std::vector<std::string> after = treeOutsideClassifiers();
    // The test made this folder after the first listing, so it is taken out before comparing. Its
    // content was checked just above.
    std::erase(after, "outside");
    EXPECT_EQ(after, before);
    EXPECT_NE(logText().find("Skipped classifier set entry ../escaped.txt: its name leads outside the classifiers folder"),
              std::string::npos);
}

TEST_F(ClassifierSetTest, ACorruptArchiveIsRefusedAndWritesNothing) {
    const std::string templateName = "classifier.bt.12.1.0";
    // Noise keeps the template's packed data near 4000 bytes, so the offsets damaged below fall
    // inside that data.
    writeZip(root() / "good.zip", {{"notes.txt", "notes"}, {templateName, noiseOf(4000)}});
    std::vector<std::uint8_t> damaged = readBytes(root() / "good.zip");
    // The first entry stays whole; the template's data, right behind its name in the local
    // header, is damaged.
    const auto name = std::search(damaged.begin(), damaged.end(), templateName.begin(), templateName.end());
    ASSERT_NE(name, damaged.end());
    const std::size_t data = static_cast<std::size_t>(name - damaged.begin()) + templateName.size();
    // Inverting ten bytes, data + 100 to data + 109, changes each of them for certain, and the
    // headers stay intact. The archive can still be opened and the fault shows up when the entry
    // is read.
    for (std::size_t i = data + 100; i < data + 110; ++i)
        damaged[i] ^= 0xFF;

    const LoadedClassifierSet set = loadClassifierSetMemory(damaged.data(), damaged.size(), basePath(), nullptr);
    // One unreadable entry refuses the whole set, unlike an oversized or misplaced one, which is
    // merely skipped.
    EXPECT_FALSE(set.opened);
    EXPECT_TRUE(set.definitions.empty());
    EXPECT_TRUE(set.archive.empty());
    EXPECT_FALSE(fs::exists(classifierFolder() / "notes.txt"));
    EXPECT_NE(logText().find("is corrupt: entry classifier.bt.12.1.0 cannot be read"), std::string::npos) << logText();
}

// A set from outside (a slave's, from the sensor) is read from the archive itself: its texts
// apply, and nothing lands in the installation, however many entries and odd names it holds.
TEST_F(ClassifierSetTest, ASetInMemoryWritesNothing) {
    const ScopedLanguage english("C");
    std::vector<ZipItem> items = {{"classifier.bt.12.1.0", "B"},
                                  {"contents.xml", CONTENTS},
                                  {"description.1.en.US.xml", descriptionXml("BT", "WLAN")},
                                  {"docs/readme.txt", "text"},
                                  {"\x1b]0;title\x07.txt", "escape"}};
    for (int i = 0; i < 500; ++i)
        items.push_back({"junk/" + std::to_string(i) + ".bin", noiseOf(100)});
    writeZip(root() / "slave.zip", items);
    const std::vector<std::uint8_t> bytes = readBytes(root() / "slave.zip");

    const LoadedClassifierSet set = loadClassifierSetMemory(bytes.data(), bytes.size(), basePath(), nullptr);
    ASSERT_TRUE(set.opened);
    ASSERT_EQ(set.definitions.size(), 1u);
    EXPECT_EQ(set.definitions[0].display.name, u"BT");
    EXPECT_EQ(set.definitions[0].display.category, u"Bluetooth");
    EXPECT_EQ(set.definitions[0].display.version, 65536u + 3);
    // The folder itself must be absent, which is stricter than finding it empty.
    EXPECT_FALSE(fs::exists(classifierFolder()));
    // Without its description files the set keeps its templates and says which file it missed.
    writeZip(root() / "bare.zip", {{"classifier.bt.12.1.0", "B"}});
    const std::vector<std::uint8_t> bare = readBytes(root() / "bare.zip");
    EXPECT_EQ(loadClassifierSetMemory(bare.data(), bare.size(), basePath(), nullptr).definitions.size(), 1u);
    EXPECT_FALSE(fs::exists(classifierFolder()));
    const std::string log = logText();
    // A set in memory has no path, so the message identifies it by its size in bytes.
    EXPECT_NE(log.find("Failed to Open Classifer XML file : contents.xml in binary of size " + std::to_string(bare.size())),
              std::string::npos) << log;
}

TEST_F(ClassifierSetTest, AnArchiveThatCannotBeOpenedGivesNoClassifiers) {
    // 300 equal bytes have no zip structure, so opening fails before any entry is looked at.
    const std::vector<std::uint8_t> garbage(300, 0x42);
    const LoadedClassifierSet fromMemory = loadClassifierSetMemory(garbage.data(), garbage.size(), basePath(), nullptr);
    EXPECT_FALSE(fromMemory.opened);
    const fs::path missing = root() / "missing.zip";
    const LoadedClassifierSet fromFile = loadClassifierSetFile(missing, basePath(), nullptr);
    EXPECT_FALSE(fromFile.opened);
    const std::string log = logText();
    // Both routes log the same warning code; the text gives a size for memory and a path for a
    // file.
    EXPECT_NE(log.find("W:f8070000: Failed to Open Classifer XML binary of size 300"), std::string::npos) << log;
    EXPECT_NE(log.find("W:f8070000: Failed to Open Classifer XML file : " + missing.string()), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(classifierFolder()));
}

TEST_F(ClassifierSetTest, AMalformedDescriptionIsRefusedAndTheTemplatesStay) {
    const ScopedLanguage english("C");
    const LoadedClassifierSet set = loadItems(
        {{"classifier.bt.12.1.0", "B"},
         {"contents.xml", CONTENTS},
         {"description.1.en.US.xml", "<classifierDescriptions>\n<classifierDescription>\n<type>12</type>\n"
                                     "<name>Half</name>\n<category>Broken</classifierDescription>\n"}});
    ASSERT_EQ(set.definitions.size(), 1u);
    // contents.xml is read separately, so its minor 3 still applies when the description fails.
    EXPECT_EQ(set.definitions[0].display.version, 65536u + 3);
    // "Half" was complete before the error, yet it is not used: a description file is applied as a
    // whole or not at all.
    EXPECT_EQ(set.definitions[0].display.name, u"unknown");
    EXPECT_EQ(set.definitions[0].display.category, u"unknown");
    const std::string expected =
        "W:f8070000: Error in " + (classifierFolder() / "description.1.en.US.xml").string() + " at line 5:";
    EXPECT_NE(logText().find(expected), std::string::npos) << logText();
}

TEST_F(ClassifierSetTest, OversizedEntriesAreSkipped) {
    // (16 << 20) + 1 is 16777217, one byte over the limit of 16777216 named in the log. The
    // template of 70000 bytes is far below that, so its refusal shows a separate, smaller limit
    // for templates.
    const LoadedClassifierSet set = loadItems({{"huge.bin", std::string((16u << 20) + 1, '\0')},
                                               {"classifier.big.5.1.0", std::string(70000, 't')},
                                               {"classifier.bt.12.1.0", "B"},
                                               {"small.txt", "s"}});
    ASSERT_TRUE(set.opened);
    // Template 5 is gone while 12 remains, so an oversized entry does not fail the set.
    EXPECT_EQ(idsOf(set), std::vector<std::uint32_t>{12});
    EXPECT_FALSE(fs::exists(classifierFolder() / "huge.bin"));
    EXPECT_TRUE(fs::exists(classifierFolder() / "small.txt"));
    const std::string log = logText();
    EXPECT_NE(log.find("Skipped classifier set entry huge.bin: larger than 16777216 bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("Skipped classifier template classifier.big.5.1.0: larger than"), std::string::npos) << log;
}

TEST_F(ClassifierSetTest, SmallSetsAreKeptWholeForOtherClients) {
    const fs::path archive = root() / "set.zip";
    writeZip(archive, {{"classifier.bt.12.1.0", "B"}});
    const std::vector<std::uint8_t> bytes = readBytes(archive);
    // The bytes are kept on both routes, from memory and from a file.
    EXPECT_EQ(loadClassifierSetMemory(bytes.data(), bytes.size(), basePath(), nullptr).archive, bytes);
    EXPECT_EQ(loadClassifierSetFile(archive, basePath(), nullptr).archive, bytes);

    // Noise makes the archive itself exceed 70000 bytes; compressible data could leave it small
    // enough to be kept.
    writeZip(archive, {{"classifier.bt.12.1.0", "B"}, {"noise.bin", noiseOf(70000)}});
    const LoadedClassifierSet large = loadClassifierSetFile(archive, basePath(), nullptr);
    EXPECT_TRUE(large.opened);
    // An empty archive field alone does not mean failure: here the set was opened and is just too
    // large to keep, so opened is what tells the two apart.
    EXPECT_TRUE(large.archive.empty());
}

}  // namespace

/*
 * Checks the two helpers that deal with entry names: one reads the kind and the numeric id out of
 * a template's name, the other turns a name into a path below a folder. Both refuse by giving an
 * empty result. The name parser is run over a table of strings, while the path tests work in a
 * real folder under the fixture's root(), because the answer also depends on links and files
 * already there.
 */
#include "ClassifierTestSupport.h"

#include "classifiers/EntryNames.h"

#include <gtest/gtest.h>

namespace {

using namespace classifier_test;
using sarn::detail::parseTemplateEntryName;
using sarn::detail::safeEntryPath;

TEST(TemplateEntryName, MatchesTheTemplatePattern) {
    struct Case {
        const char* name;
        bool matches;
        std::uint32_t id;
    };
    // The kind may be 127 characters long but not 128, and these two names differ in just that.
    const std::string longest = "classifier." + std::string(127, 'k') + ".5.1.0";
    const std::string tooLong = "classifier." + std::string(128, 'k') + ".5.1.0";
    // The id has to fit 32 bits, so 4294967295 is taken and 4294967296 refused. Matching is case
    // sensitive and starts at the first character, so a folder prefix fails.
    const Case cases[] = {
        {"classifier.wlan.33.1.0", true, 33},
        {"classifier.bt.12.1.0", true, 12},
        {"classifier.bt.12.1.0.old", true, 12},  // what follows the numbers is not looked at
        {"classifier.x.4294967295.0.0", true, 4294967295u},
        {longest.c_str(), true, 5},
        {tooLong.c_str(), false, 0},
        {"classifier.4294967296.1.0", false, 0},
        {"classifier.x.4294967296.1.0", false, 0},
        {"classifier..12.1.0", false, 0},
        {"classifier.bt.12.1", false, 0},
        {"classifier.bt.-12.1.0", false, 0},
        {"classifier.bt.a.1.0", false, 0},
        {"Classifier.bt.12.1.0", false, 0},
        {"sub/classifier.bt.12.1.0", false, 0},
        {"contents.xml", false, 0},
        {"description.1.en.US.xml", false, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parseTemplateEntryName(c.name);
        EXPECT_EQ(parsed.has_value(), c.matches) << c.name;
        // EXPECT_EQ does not stop the test, so a wrong refusal must not reach the dereference.
        if (parsed && c.matches) {
            EXPECT_EQ(parsed->templateId, c.id) << c.name;
        }
    }
    EXPECT_EQ(parseTemplateEntryName("classifier.wlan.33.1.0")->kind, "wlan");
}

class SafeEntryPathTest : public ClassifierTest {};

TEST_F(SafeEntryPathTest, RefusesNamesThatLeaveTheFolder) {
    const fs::path folder = classifierFolder();
    fs::create_directories(folder);
    for (const char* name : {"", "/", "/etc/passwd", "\\windows\\x.txt", "C:/x.txt", "c:x.txt", "../x.txt",
                             "a/../../x.txt", "a/..", "..\\x.txt", "a\\..\\..\\x.txt", "./x.txt", "a/./b"})
        EXPECT_FALSE(safeEntryPath(folder, name)) << name;

    EXPECT_EQ(*safeEntryPath(folder, "notes.txt"), folder / "notes.txt");
    EXPECT_EQ(*safeEntryPath(folder, "a/b/c.txt"), folder / "a" / "b" / "c.txt");
    // A backslash separates folders just as a slash does, whereas two dots inside a longer name
    // are ordinary characters.
    EXPECT_EQ(*safeEntryPath(folder, "a\\b.txt"), folder / "a" / "b.txt");
    EXPECT_EQ(*safeEntryPath(folder, "a..b.txt"), folder / "a..b.txt");
    EXPECT_EQ(*safeEntryPath(folder, "docs/"), folder / "docs");
}

TEST_F(SafeEntryPathTest, RefusesPathsThroughLinksOrFiles) {
    const fs::path folder = classifierFolder();
    fs::create_directories(folder);
    fs::create_directories(root() / "outside");
    fs::create_directory_symlink(root() / "outside", folder / "link");
    // The target is not created, so this link dangles: a check that follows links would report
    // that nothing is there.
    fs::create_symlink(root() / "outside" / "target.txt", folder / "file-link");
    writeText(folder / "plain", "x");

    EXPECT_FALSE(safeEntryPath(folder, "link/evil.txt"));
    EXPECT_FALSE(safeEntryPath(folder, "link"));
    EXPECT_FALSE(safeEntryPath(folder, "file-link"));
    EXPECT_FALSE(safeEntryPath(folder, "plain/x.txt"));
    EXPECT_TRUE(safeEntryPath(folder, "plain"));
}

}  // namespace

#include "ClassifierTestSupport.h"

#include "classifiers/ClassifierSet.h"

#include <gtest/gtest.h>

namespace {

using namespace classifier_test;
using sarn::detail::ClassifierDefinition;
using sarn::detail::applyFolderDescriptions;
using sarn::detail::findDescriptionFile;

std::string descriptionNamed(const std::string& name) {
    return "<classifierDescriptions><classifierDescription><type>20</type><name>" + name +
           "</name><category>c</category></classifierDescription></classifierDescriptions>";
}

// A classifier folder with contents.xml (major 2) and an English description file.
class DescriptionLanguageTest : public ClassifierTest {
protected:
    void SetUp() override {
        ClassifierTest::SetUp();
        writeText(classifierFolder() / "contents.xml",
                  "<classifierSet><major>2</major><classifier><type>20</type><minor>1</minor></classifier>"
                  "</classifierSet>");
        writeText(classifierFolder() / "description.2.en.US.xml", descriptionNamed("English"));
        // The wrong major is never taken.
        writeText(classifierFolder() / "description.1.de.DE.xml", descriptionNamed("Old German"));
    }

    std::u16string nameShown() {
        std::vector<ClassifierDefinition> definitions(1);
        definitions[0].templateId = 20;
        applyFolderDescriptions(classifierFolder(), definitions, nullptr);
        EXPECT_EQ(definitions[0].display.version, 1u);
        return definitions[0].display.name;
    }
};

TEST_F(DescriptionLanguageTest, EnglishIsTheLastFallback) {
    for (const char* lang : {"de_DE.UTF-8", "fr_FR", "C", "xx_YY"}) {
        const ScopedLanguage language(lang);
        EXPECT_EQ(nameShown(), u"English") << lang;
    }
}

TEST_F(DescriptionLanguageTest, TheUsersLanguageWinsWhenItsFileIsThere) {
    writeText(classifierFolder() / "description.2.de.DE.xml", descriptionNamed("Deutsch"));
    {
        const ScopedLanguage german("de_DE.UTF-8");
        EXPECT_EQ(nameShown(), u"Deutsch");
        EXPECT_EQ(*findDescriptionFile(classifierFolder(), 2), classifierFolder() / "description.2.de.DE.xml");
    }
    {
        // Austrian German falls back to the language's default country.
        const ScopedLanguage austrian("de_AT.UTF-8");
        EXPECT_EQ(nameShown(), u"Deutsch");
    }
    const ScopedLanguage english("en_US.UTF-8");
    EXPECT_EQ(nameShown(), u"English");
}

TEST_F(DescriptionLanguageTest, TheNeutralFileComesBeforeEnglish) {
    writeText(classifierFolder() / "description.2.LOC.LOC.xml", descriptionNamed("Neutral"));
    const ScopedLanguage german("de_DE.UTF-8");
    EXPECT_EQ(nameShown(), u"Neutral");
}

TEST_F(DescriptionLanguageTest, NoCandidateLeavesTheDefaults) {
    fs::remove(classifierFolder() / "description.2.en.US.xml");
    const ScopedLanguage german("de_DE.UTF-8");
    EXPECT_FALSE(findDescriptionFile(classifierFolder(), 2));
    EXPECT_EQ(nameShown(), u"unknown");
}

}  // namespace

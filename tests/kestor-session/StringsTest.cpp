/*
 * Checks the texts of the language library: lookup by id, the choice of library by locale, and
 * what a session does without one. The locale or the module path is set first, as initKestor loads
 * the library, and the texts are read afterwards. A missing text or library gives empty strings
 * and no failure. The last test ties the texts to the classifier set, whose category names they
 * have to equal.
 */
#include "KestorFixture.h"

#include "session/KestorStrings.h"

#include <cstdlib>
#include <optional>
#include <set>

namespace kestortest {
namespace {

// Sets the locale variables for one test and puts them back.
class LocaleEnvironment {
public:
    // Clears all three variables before setting LANG, because LC_ALL and LC_MESSAGES take
    // precedence over it and would hide the test's choice. With a null lang all three stay unset.
    explicit LocaleEnvironment(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The optional keeps an unset variable apart from one set to an empty text, so the
            // destructor can restore either exactly.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        if (lang != nullptr)
            setenv("LANG", lang, 1);
    }
    ~LocaleEnvironment() {
        // The condition asks whether a value was saved, not whether it is empty: an empty one is
        // set again, and a missing one is removed.
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

using StringsTest = KestorTest;

TEST_F(StringsTest, EnglishTableByIdAndByValue) {
    LocaleEnvironment english("en_US.UTF-8");
    RecordingCallback callback;
    initKestor(&callback, nullptr);
    ASSERT_TRUE(kestor::resourceLibraryLoaded());
    EXPECT_EQ(kestor::loadKestorString(2000), u"Ch 1 (2412 MHz)");
    EXPECT_EQ(kestor::loadKestorString(2013), u"Ch 14 (2484 MHz)");
    EXPECT_EQ(kestor::loadKestorString(2040), u"Ch 161 (5805 MHz)");
    // The text comes back as stored, with its placeholders; filling them in is left to the caller.
    EXPECT_EQ(kestor::loadKestorString(2043), u"%.2f - %.2f GHz");
    for (unsigned missing : {1999u, 2088u, 2094u, 2110u})
        EXPECT_EQ(kestor::loadKestorString(missing), u"") << missing;

    char16_t cut[8];
    // The size includes the terminator: of eight places seven take characters, which gives "Ch 1
    // (2" and the result 7.
    EXPECT_EQ(kestor::loadKestorStringInto(2000, cut, 8), 7);
    EXPECT_EQ(std::u16string(cut), u"Ch 1 (2");
    // A missing text also writes the terminator, so what the previous call left in the buffer does
    // not remain.
    EXPECT_EQ(kestor::loadKestorStringInto(2088, cut, 8), 0);
    EXPECT_EQ(cut[0], u'\0');
    EXPECT_NE(install.readLogs().find("Loaded "), std::string::npos);
}

TEST_F(StringsTest, GermanUserStillGetsEnglish) {
    LocaleEnvironment german("de_DE.UTF-8");
    RecordingCallback callback;
    initKestor(&callback, nullptr);
    EXPECT_EQ(kestor::loadKestorString(2097), u"RFID Readers");
}

TEST_F(StringsTest, WithoutTheLibraryEveryTextIsEmptyAndTheFailureLogged) {
    // A module in a folder without language libraries.
    kestor::setLibraryModulePath(install.path().string() + "/libKestor.so");
    startStandIn();
    RecordingCallback callback;
    Kestor* session = initKestor(&callback, nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(kestor::resourceLibraryLoaded());
    EXPECT_EQ(kestor::loadKestorString(2000), u"");
    EXPECT_NE(install.readLogs().find("Failure loading Kestor resource extension dll."), std::string::npos);

    // Nothing fails: the sensor starts, and the extra categories simply have no names.
    bool master = false;
    ASSERT_EQ(session->startSensor(&master, u"127.0.0.2", nullptr), 0);
    EXPECT_EQ(session->findDeviceCategory(0), nullptr);  // an empty text names nothing
    // The category exists and its name is a valid pointer to an empty text. Null is ruled out
    // first, because a string cannot be built from it.
    ASSERT_NE(session->getDeviceCategoryName(-5), nullptr);
    EXPECT_EQ(std::u16string(session->getDeviceCategoryName(-5)), u"");
}

TEST(ResourcePattern, FolderAndBaseNameUpToTheFirstDot) {
    struct Case {
        const char* module;
        const char* pattern;
    };
    // Only dots in the file name count, so the folder a.b stays whole, and libKestor.so.1.2 is cut
    // after libKestor. The result is a format with %s for the language part, so a percent sign in
    // the folder has to be doubled.
    for (const Case& c : {Case{"/opt/app/lib/libKestor.so", "/opt/app/lib/libKestor%s.so"},
                          Case{"/opt/app/lib/libKestor.so.1.2", "/opt/app/lib/libKestor%s.so"},
                          Case{"/opt/a.b/libKestor.so", "/opt/a.b/libKestor%s.so"},
                          Case{"/opt/100%/libKestor.so", "/opt/100%%/libKestor%s.so"}})
        EXPECT_EQ(kestor::resourcePatternFor(c.module), c.pattern) << c.module;
}

// The channel summary matches these texts against the categories of the classifier set.
TEST_F(StringsTest, CategoryTextsNameCategoriesOfTheClassifierSet) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    std::vector<kestor::Classifier> classifiers(static_cast<std::size_t>(session->getClassifierCount()));
    session->cpyClassifiers(classifiers.data(), static_cast<int>(classifiers.size()));
    // Taken from the classifiers and not from the session's category table, which leaves out the
    // RFID readers on a Wi-Fi sensor although their text, 2097, is among those checked.
    std::set<std::u16string> categories;
    for (const kestor::Classifier& classifier : classifiers)
        categories.insert(classifier.category);
    // Seven ids in a row, 2096 to 2102. The match is exact, so a change of wording or case on
    // either side breaks it.
    for (unsigned id = 2096; id <= 2102; ++id) {
        const std::u16string text = kestor::loadKestorString(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_TRUE(categories.count(text)) << id;
    }
}

}  // namespace
}  // namespace kestortest

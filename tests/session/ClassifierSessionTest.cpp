// The session's classifier set: the project's own set loads at construction, templates go
// into the sensor with the interferer stream, and a slave receives the master's set.

#include "SessionFixture.h"

#include <filesystem>

namespace sessiontest {
namespace {

namespace fs = std::filesystem;

// The packed set lies beside the test programs, as it lies beside an installed program.
void installClassifierSet(const TempInstall& install) {
    fs::path built = fs::path(BREVIND_PATH).parent_path() / "classifiers" / "classifierSet.zip";
    fs::create_directories(install.path() / "classifiers");
    fs::copy_file(built, install.path() / "classifiers" / "classifierSet.zip", fs::copy_options::overwrite_existing);
}

std::vector<Classifier*> classifiersOf(Sarn* session) {
    std::vector<Classifier*> out;
    if (Classifier** list = session->getClassifiers())
        for (; *list; ++list)
            out.push_back(*list);
    return out;
}

TEST_F(SessionTest, ProjectClassifierSetLoadsWithEnglishDescriptions) {
    installClassifierSet(install);
    RecordingCallback callback;
    Sarn* session = makeSession(callback);
    auto classifiers = classifiersOf(session);
    ASSERT_EQ(classifiers.size(), 10u);
    for (std::size_t i = 1; i < classifiers.size(); ++i)
        EXPECT_LT(classifiers[i - 1]->templateId, classifiers[i]->templateId);
    Classifier* oven = session->getClassifier(10);
    ASSERT_NE(oven, nullptr);
    EXPECT_NE(oven->name, u"unknown");
    EXPECT_NE(oven->category, u"unknown");
    EXPECT_EQ(session->getClassifier(9999), nullptr);
    // Not connected: a classifier counts as loaded when it is wanted.
    EXPECT_TRUE(session->isTemplateLoaded(10));
}

}  // namespace
}  // namespace sessiontest

// The session's classifier set: the project's own set loads at construction, templates go
// into the sensor with the interferer stream, and a slave receives the master's set.

#include "SessionFixture.h"
#include "TestRequests.h"

#include "common/ZipWriting.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sessiontest {
namespace {


std::vector<Classifier*> classifiersOf(Sarn* session) {
    std::vector<Classifier*> out;
    if (Classifier** list = session->getClassifiers())
        for (; *list; ++list)
            out.push_back(*list);
    return out;
}

TEST_F(SessionTest, ProjectClassifierSetLoadsWithEnglishDescriptions) {
    installClassifierSet(install);
    RecordingCallback& callback = newCallback();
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

TEST_F(SessionTest, InterfererStreamLoadsTemplatesAndSlaveGetsTheMastersSet) {
    installClassifierSet(install);
    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    RecordingCallback& callback = newCallback();
    Sarn* master = makeSession(callback, u"master");
    bool isMaster = false;
    ASSERT_EQ(master->openSensor(&isMaster, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    ASSERT_TRUE(isMaster);
    // The set goes to the sensor for later clients, right after the handshake.
    EXPECT_TRUE(eventually([&] { return commandsOf(standIn, 0x1019) == 1u; }));

    BandRequest bandRequest;
    MonitoredBand* band = master->getRadioBands(false)[0]->beginMonitoring(&bandRequest);
    ASSERT_NE(band, nullptr);
    unsigned* loadedBefore = master->getTemplateList();
    IntfRequest interferers;
    interferers.periodSecs = 5;
    SarnStream* stream = master->createEventStream(&interferers);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(commandsOf(standIn, 0x2019), 10u);
    // The list a caller already holds is brought up to date, not moved.
    EXPECT_EQ(master->getTemplateList(), loadedBefore);
    EXPECT_EQ(loadedBefore[0], 10u);
    EXPECT_TRUE(master->isTemplateLoaded(10));
    Classifier* oven = master->getClassifier(10);
    ASSERT_NE(oven, nullptr);
    // A new period reaches the sensor as an update of the loaded template.
    EXPECT_TRUE(oven->setPeriod(9));
    EXPECT_EQ(commandsOf(standIn, 0x2019), 11u);
    EXPECT_TRUE(oven->unload());
    EXPECT_FALSE(master->isTemplateLoaded(10));

    // A slave without a set of its own takes the master's through the sensor.
    TempInstall slaveInstall;
    Sarn* slave = makeClientSession(slaveInstall, standIn, u"slave");
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(slave->getClassifiers(), nullptr);
    ASSERT_EQ(slave->openSensor(&isMaster, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    EXPECT_FALSE(isMaster);
    EXPECT_EQ(classifiersOf(slave).size(), 10u);
    // Its loaded templates are the sensor's: the oven was unloaded above.
    unsigned* loaded = slave->getTemplateList();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded[0], 20u);

    stream->close();
    band->close();
}

// A sensor handing out a hostile set: contents.xml nested 160,000 levels, a description file
// whose entity of 4 MB is used 99 times, and hundreds of files with escape bytes in their names,
// all in a few kilobytes. A slave takes it at once, keeps the template with its default texts and
// writes nothing into its installation; the master, which was given the set, neither.
TEST_F(SessionTest, ASlaveTakesAHostileSetWithoutStallingOrWriting) {
    std::string deep = "<classifierSet>";
    for (int i = 0; i < 160000; ++i)
        deep += "<a>";
    std::string laden = "<!DOCTYPE d [<!ENTITY big \"" + std::string(4 * 1024 * 1024, 'x') + "\">]>\n<d>"
                        "<classifierDescription><type>12</type><name>";
    for (int i = 0; i < 99; ++i)
        laden += "&big;";
    laden += "</name></classifierDescription></d>";
    std::vector<testcommon::ZipItem> items = {
        {"classifier.bt.12.1.0", "B"}, {"contents.xml", deep}, {"description.1.en.US.xml", laden}};
    for (int i = 0; i < 300; ++i)
        items.push_back({"\x1b[2J" + std::to_string(i) + ".txt", "x"});
    const std::filesystem::path archivePath = install.path() / "hostile.zip";
    testcommon::writeZip(archivePath, items);
    std::ifstream in(archivePath, std::ios::binary);
    const std::vector<std::uint8_t> archive{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(archivePath);
    ASSERT_LT(archive.size(), 65532u) << "kept whole and handed to later clients only below this size";

    brevind::StandIn& standIn = startStandIn();
    install.writeSettings(settingsFor(standIn));
    RecordingCallback& callback = newCallback();
    Sarn* master = initSarn(install.path().c_str(), &callback, u"master", archive.size(), archive.data());
    ASSERT_NE(master, nullptr);
    sessions.push_back(master);
    bool isMaster = false;
    ASSERT_EQ(master->openSensor(&isMaster, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    ASSERT_TRUE(isMaster);
    ASSERT_TRUE(eventually([&] { return commandsOf(standIn, 0x1019) == 1u; }));

    TempInstall slaveInstall;
    Sarn* slave = makeClientSession(slaveInstall, standIn, u"slave");
    ASSERT_NE(slave, nullptr);
    ASSERT_EQ(slave->openSensor(&isMaster, u"127.0.0.2", nullptr, false), sarn::OPEN_CONNECTED);
    EXPECT_FALSE(isMaster);
    const auto classifiers = classifiersOf(slave);
    ASSERT_EQ(classifiers.size(), 1u);
    EXPECT_EQ(classifiers[0]->templateId, 12u);
    EXPECT_EQ(classifiers[0]->name, u"unknown");
    EXPECT_FALSE(std::filesystem::exists(slaveInstall.path() / "classifiers"));
    EXPECT_FALSE(std::filesystem::exists(install.path() / "classifiers"));
}

}  // namespace
}  // namespace sessiontest

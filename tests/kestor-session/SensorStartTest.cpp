/*
 * Starts sessions against the test sensor and checks the tables and states that a start, a failed
 * start and a stop leave behind. startSensor fills the classifiers and derives the device
 * categories from them, and those depend on whether the sensor has Wi-Fi radios. The helpers copy
 * the category table into vectors, so that ids and names can be compared as whole lists in table
 * order. Status tells the stages apart: 2 is idle, 3 is started but not yet monitoring. Master and
 * slave sessions share one sensor, and the master's monitoring decides the slave's bands.
 */
#include "KestorFixture.h"

#include <algorithm>

namespace kestortest {
namespace {

using SensorStartTest = KestorTest;

// Sizes the vector by the reported count, then cuts it to the number really copied, so a short
// copy shows up as a shorter list and not as blank entries at the end.
std::vector<kestor::DeviceCategory> categoriesOf(Kestor* session) {
    std::vector<kestor::DeviceCategory> categories(static_cast<std::size_t>(session->getDeviceCategoryCount()));
    // The copy runs while the argument of resize is evaluated, when the vector still has its full
    // size; only then is it cut.
    categories.resize(static_cast<std::size_t>(
        session->cpyDeviceCategories(categories.data(), static_cast<int>(categories.size()))));
    return categories;
}

// Copies each name into a string of its own, so the result does not depend on the category vector
// staying alive.
std::vector<std::u16string> namesOf(const std::vector<kestor::DeviceCategory>& categories) {
    std::vector<std::u16string> names;
    for (const auto& category : categories)
        names.emplace_back(category.name);
    return names;
}

std::vector<int> idsOf(const std::vector<kestor::DeviceCategory>& categories) {
    std::vector<int> ids;
    for (const auto& category : categories)
        ids.push_back(static_cast<int>(category.id));
    return ids;
}

TEST_F(SensorStartTest, StartBuildsTablesOfTheClassifierSet) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    EXPECT_EQ(session->getStatus(), 3);
    EXPECT_TRUE(session->isWifiSupported());

    // The project's set: ten classifiers.
    ASSERT_EQ(session->getClassifierCount(), 10);
    // 60 is a classifier id, not an index: the set has ten entries, and the unknown id 99 gives
    // null.
    const kestor::Classifier* rfid = session->getClassifier(60);
    ASSERT_NE(rfid, nullptr);
    EXPECT_EQ(std::u16string(rfid->category), u"RFID Readers");
    EXPECT_EQ(rfid->deviceLabelCount, 2u);
    EXPECT_EQ(session->getClassifier(99), nullptr);

    // Distinct classifier categories in order of first appearance (RFID readers left out on
    // a Wi-Fi sensor), then the extras.
    const auto categories = categoriesOf(session);
    // Seven classifier categories numbered from 0 without a gap, then five extras with negative
    // ids: twelve in all. The order is part of the check.
    const std::vector<int> expectedIds = {0, 1, 2, 3, 4, 5, 6, -5, -6, -7, -3, -2};
    EXPECT_EQ(idsOf(categories), expectedIds);
    const auto names = namesOf(categories);
    EXPECT_EQ(std::count(names.begin(), names.end(), u"RFID Readers"), 0);
    // The last five names pair with the last five ids: -5 is Analog Video, -6 In-Network, -7
    // Known, -3 Unknown and -2 Ad Hocs.
    EXPECT_EQ(std::vector<std::u16string>(names.end() - 5, names.end()),
              (std::vector<std::u16string>{u"Analog Video", u"Wi-Fi APs (In-Network)", u"Wi-Fi APs (Known)",
                                           u"Wi-Fi APs (Unknown)", u"Wi-Fi Ad Hocs"}));
    EXPECT_EQ(std::u16string(session->getDeviceCategoryName(-7)), u"Wi-Fi APs (Known)");

    // Classifiers map to their category; the RFID reader to none.
    const auto& map = session->classifierCategories();
    // Stops the test when the entry is missing, because at() on the next line would throw.
    ASSERT_TRUE(map.count(10));
    EXPECT_EQ(std::u16string(map.at(10)->name), u"Microwave Ovens");
    EXPECT_EQ(map.count(60), 0u);
    EXPECT_EQ(map.at(50), map.at(51));  // both jammers share one category

    // The argument is not a category id: the table holds ids 1 and 2, yet looking up 1 and 2 finds
    // nothing here. Number 1 stands for the RFID readers, which a Wi-Fi sensor's table leaves out.
    ASSERT_NE(session->findDeviceCategory(0), nullptr);
    EXPECT_EQ(std::u16string(session->findDeviceCategory(0)->name), u"Jammers");
    EXPECT_EQ(session->findDeviceCategory(1), nullptr);
    EXPECT_EQ(session->findDeviceCategory(2), nullptr);

    // The last argument is the room in labels, and the result is the number copied: two labels fit
    // into four places, one into one, and an unknown classifier gives 0.
    char16_t labels[4][32];
    EXPECT_EQ(session->cpyClassifierLabels(60, labels, 4), 2);
    EXPECT_EQ(std::u16string(labels[0]), u"Fixed reader");
    EXPECT_EQ(session->cpyClassifierLabels(60, labels, 1), 1);
    EXPECT_EQ(session->cpyClassifierLabels(99, labels, 4), 0);

    const kestor::SensorStatus* status = session->getSensorStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->vspVersion, 0x01010000u);
    EXPECT_EQ(status->address, u"127.0.0.2");
    EXPECT_TRUE(session->isHdRtfftSupported());
    EXPECT_TRUE(session->hasWifiNic());
}

TEST_F(SensorStartTest, SecondStartKeepsTheMasterFlagAndStopReturnsToIdle) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    bool master = false;
    // The flag starts out false, so finding it true shows that even the refused second start
    // reports the session's role.
    EXPECT_EQ(session->startSensor(&master, u"127.0.0.2", nullptr), 31);
    EXPECT_TRUE(master);

    // Not monitoring yet: no antenna change.
    EXPECT_FALSE(session->setAntenna(1));
    // The refused change must not be remembered as the current antenna.
    EXPECT_EQ(session->antenna(), sarn::DEFAULT_ANTENNA);

    session->stopSensor();
    EXPECT_EQ(session->getStatus(), 2);
    EXPECT_EQ(session->getClassifierCount(), 0);
    EXPECT_EQ(session->getClassifier(10), nullptr);
    // The category table stays until the next start.
    EXPECT_EQ(session->getDeviceCategoryCount(), 12);
    // The status is gone altogether after a stop, so callers have to check for null.
    EXPECT_EQ(session->getSensorStatus(), nullptr);
    EXPECT_EQ(session->getSensorBandCount(), 0);
}

// With a 900 MHz radio alone, the four Wi-Fi extras disappear and only -5 is left below zero,
// while the RFID readers get their category back.
TEST_F(SensorStartTest, SensorWithoutWifiKeepsRfidReadersAndOnlyAnalogVideo) {
    brevind::Options options;
    options.radioBands = brevind::RADIO_BAND_900_MHZ;
    startStandIn(options);
    RecordingCallback callback;
    KestorImpl* session = startedSession(callback);
    EXPECT_FALSE(session->isWifiSupported());
    EXPECT_EQ(session->getSensorBandCount(), 1);
    const auto categories = categoriesOf(session);
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(static_cast<int>(categories.back().id), -5);
    EXPECT_EQ(std::count_if(categories.begin(), categories.end(),
                            [](const auto& c) { return static_cast<int>(c.id) < 0; }),
              1);
    const auto names = namesOf(categories);
    EXPECT_EQ(std::count(names.begin(), names.end(), u"RFID Readers"), 1);
    ASSERT_NE(session->findDeviceCategory(1), nullptr);
    EXPECT_EQ(std::u16string(session->findDeviceCategory(1)->name), u"RFID Readers");
    // Compares pointers, not names: the classifier map and the lookup have to lead to the same
    // table entry.
    EXPECT_EQ(session->classifierCategories().at(60), session->findDeviceCategory(1));
}

TEST_F(SensorStartTest, OpenSensorWithoutClassifiersIsNoStart) {
    // An installation without the classifier set: the sensor opens, its classifiers don't.
    std::filesystem::remove_all(install.path() / "classifiers");
    startStandIn();
    RecordingCallback callback;
    Kestor* session = initKestor(&callback, nullptr);
    bool master = false;
    EXPECT_EQ(session->startSensor(&master, u"127.0.0.2", nullptr), sarn::OPEN_INITIAL_QUERIES_FAILED);
    // The failed start falls back to idle, so monitorBands below has nothing to work on and
    // refuses.
    EXPECT_EQ(session->getStatus(), 2);
    EXPECT_FALSE(session->monitorBands(nullptr, 0));
    EXPECT_NE(install.readLogs().find("Unable to start sensor: 18"), std::string::npos);
}

// Needs no sensor, as the network categories belong to the session. An unlisted network gets -6,
// or -3 once unknown mode is on.
TEST_F(SensorStartTest, NetworkCategoriesAndDefaults) {
    RecordingCallback callback;
    Kestor* session = initKestor(&callback, nullptr);
    EXPECT_EQ(session->getNetworkCategory(42), -6);
    session->setUnknownNetworkMode(true);
    EXPECT_EQ(session->getNetworkCategory(42), -3);
    const NetworkCategory first[] = {{42, 3}, {43, 4}, {42, 5}};  // a later entry wins
    session->setNetworkCategories(first, 3);
    EXPECT_EQ(session->getNetworkCategory(42), 5);
    const NetworkCategory more[] = {{44, -7}};
    // Adding keeps the earlier entries, so 43 is still 4; setting the same list afterwards
    // replaces them all, and 43 falls back to -3, as unknown mode is still on.
    session->addNetworkCategories(more, 1);
    EXPECT_EQ(session->getNetworkCategory(43), 4);
    session->setNetworkCategories(more, 1);
    EXPECT_EQ(session->getNetworkCategory(43), -3);
    EXPECT_EQ(session->getNetworkCategory(44), -7);
}

TEST_F(SensorStartTest, SecondClientIsSlaveAndMonitorsTheSensorsBands) {
    startStandIn();
    RecordingCallback callback;
    KestorImpl* master = monitoringWifi(callback);
    EXPECT_TRUE(master->setAntenna(0));

    auto* slave = new KestorImpl(&callback, nullptr, false);
    extraSessions.push_back(slave);
    // Starts out true, so that the start has to clear it for a client that is not the master.
    bool isMaster = true;
    char16_t* holder = nullptr;
    ASSERT_EQ(slave->startSensor(&isMaster, u"127.0.0.2", &holder), 0);
    EXPECT_FALSE(isMaster);
    EXPECT_FALSE(slave->isMaster());
    // Whatever it asks for, a slave monitors the bands the sensor works on.
    const kestor::RfRange rfid(902000000, 928000000, nullptr);
    ASSERT_TRUE(slave->monitorBands(&rfid, 1));
    kestor::MonitoredBand bands[4];
    // The request was for 902 to 928 MHz, but the one band reported begins at 2.4 GHz, where the
    // master monitors.
    ASSERT_EQ(slave->cpyMonitoredBands(bands, 4), 1);
    EXPECT_EQ(bands[0].lowHz, 2400000000);
    EXPECT_FALSE(slave->setAntenna(1));  // only the master may
    // Before the callback goes: the slave's streams notify it.
    extraSessions.pop_back();
    delete slave;
}

}  // namespace
}  // namespace kestortest

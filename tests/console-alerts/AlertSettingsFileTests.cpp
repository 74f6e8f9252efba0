// The AlertSettings element: what a save writes and in which order (read back with xmllint),
// what a load keeps and takes, and the default categories against the fake session.

#include "AlertTestSupport.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "xml/BXmlDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using ::testing::Return;

namespace {

// The element's children as the file must hold them.
const QStringList kAlertElementOrder = {
    "IsChannelAlertEnabled", "IsChannelAlertOnBssEnabled", "IsDeviceAlertEnabled", "IsDeviceAlertOnBssEnabled",
    "IsSpectrumAlertEnabled", "TotalDutyCyleHighThreshold", "TotalDutyCyleLowThreshold",
    "InterfererDutyCycleHighThreshold", "InterfererDutyCycleLowThreshold", "BssMaxPwrHighThreshold",
    "BssMaxPwrLowThreshold", "IntfMaxPwrHighThreshold", "IntfMaxPwrLowThreshold", "SNRInChViewHighThreshold",
    "SNRInChViewLowThreshold", "TrustedAPCountThreshold", "KnownAPCountThreshold", "UnknownAPCountThreshold",
    "AdHocCountThreshold", "InterfererCountThreshold", "BssIntfPwrRatioHighThreshold", "BssIntfPwrRatioLowThreshold",
    "TotalChannelUtilizationHighThreshold", "TotalChannelUtilizationLowThreshold",
    "IntfChannelUtilizationHighThreshold", "IntfChannelUtilizationLowThreshold", "IsSecurityAlertEnabled",
    "SelectedCategories"};

// Their values in a fresh group.
const QStringList kAlertDefaults = {"0", "0",  "0",   "0",   "0",   "50", "25", "50", "25", "-88",
                                    "-80", "-65", "-75", "10", "20", "2",  "5",  "1",  "1",  "1",
                                    "10", "20", "50",  "25",  "50",  "25", "0"};

// Gives each test a folder of its own, with helpers to save a group, load one from XML text and
// compare all values of two groups at once.
class AlertSettingsFileTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Writes the group under a LocalSettings root as the store does.
    QString save(CAlertSettings& settings, const char* name = "saved.xml")
    {
        const QString path = file(name);
        // An ASSERT cannot stand in a function that returns a value, so a failed write is recorded
        // here and the test goes on.
        EXPECT_TRUE(WriteGroup(settings, path));
        return path;
    }

    // Reads the group from a file whose root holds body.
    void load(CAlertSettings& settings, const QByteArray& body) { ReadGroup(settings, file("loaded.xml"), body); }

    // Reads every value by its index, which relies on AlertValue running from 0 to kValueCount - 1
    // without gaps. A new value is then covered with no change here.
    static std::vector<std::int32_t> values(const CAlertSettings& settings)
    {
        std::vector<std::int32_t> all;
        for (std::size_t i = 0; i < CAlertSettings::kValueCount; ++i)
            all.push_back(settings.GetValue(static_cast<AlertValue>(i)));
        return all;
    }

    QTemporaryDir folder;
};

TEST_F(AlertSettingsFileTest, AFreshGroupWritesEveryKeyInOrderWithItsDefault)
{
    CAlertSettings settings;
    const QString path = save(settings);
    EXPECT_EQ(ChildNames(path, "/LocalSettings"), QStringList{"AlertSettings"});
    EXPECT_EQ(ChildNames(path, "/LocalSettings/AlertSettings"), kAlertElementOrder);
    // XPath counts from 1 and the list from 0, hence i + 1: index 5 is the sixth element,
    // TotalDutyCyleHighThreshold, with 50. The defaults list is one shorter than the order list,
    // because SelectedCategories holds no number.
    for (int i = 0; i < kAlertDefaults.size(); ++i) {
        EXPECT_EQ(XPath(path, QStringLiteral("string(/LocalSettings/AlertSettings/*[%1])").arg(i + 1)), kAlertDefaults[i])
            << kAlertElementOrder[i].toStdString();
    }
    // The list element is written even when no category is selected. That matters on loading,
    // where an empty list and a missing one mean different things.
    EXPECT_EQ(XPath(path, "count(/LocalSettings/AlertSettings/SelectedCategories/*)"), QStringLiteral("0"));
}

TEST_F(AlertSettingsFileTest, ChangedValuesAndCategoriesComeBackInListOrder)
{
    CAlertSettings written;
    // Gives each value a different number, so two swapped keys would show. Index 6 is the low duty
    // cycle threshold: 6 * 7 - 100 = -58, the number looked up in the file below.
    for (std::size_t i = 0; i < CAlertSettings::kValueCount; ++i)
        written.SetValue(static_cast<AlertValue>(i), static_cast<std::int32_t>(i * 7) - 100);
    // The ids are out of numeric order on purpose, so a list that was sorted on the way would
    // fail.
    for (std::int32_t id : {12, -2, 7})
        written.AddSelectedCategory(id);
    const QString path = save(written);
    EXPECT_EQ(XPath(path, "string(/LocalSettings/AlertSettings/TotalDutyCyleLowThreshold)"), QStringLiteral("-58"));
    EXPECT_EQ(ChildNames(path, "/LocalSettings/AlertSettings/SelectedCategories"),
              QStringList({"CategoryId", "CategoryId", "CategoryId"}));
    EXPECT_EQ(XPath(path, "string(/LocalSettings/AlertSettings/SelectedCategories/CategoryId[1])"), QStringLiteral("12"));
    EXPECT_EQ(XPath(path, "string(/LocalSettings/AlertSettings/SelectedCategories/CategoryId[3])"), QStringLiteral("7"));

    // A second, fresh group is read, so whatever matches must have come through the file.
    CAlertSettings read;
    BXmlDocument document;
    const BXmlElement root = document.LoadFromFile(path);
    ASSERT_TRUE(root);
    EXPECT_TRUE(read.Read(root));
    EXPECT_EQ(values(read), values(written));
    EXPECT_EQ(read.GetSelectedCategories(), (std::vector<std::int32_t>{12, -2, 7}));
    EXPECT_TRUE(read.AreCategoriesLoaded());
    EXPECT_TRUE(read.IsCategorySelected(-2));
    EXPECT_FALSE(read.IsCategorySelected(8));
}

TEST_F(AlertSettingsFileTest, MissingElementKeepsEveryDefault)
{
    CAlertSettings settings;
    const std::vector<std::int32_t> defaults = values(settings);
    // The key is one the group knows, but it stands under another element and so must not be
    // taken: the threshold stays 50 and does not become 3.
    load(settings, "<OtherSettings><TotalDutyCyleHighThreshold>3</TotalDutyCyleHighThreshold></OtherSettings>");
    EXPECT_EQ(values(settings), defaults);
    EXPECT_FALSE(settings.AreCategoriesLoaded());
}

TEST_F(AlertSettingsFileTest, EmptyKeepsUnreadableGivesZeroAndANumberIsScannedToItsEnd)
{
    CAlertSettings settings;
    // 9 differs from the default of 5, so the check below shows that an empty element keeps the
    // current value and does not restore the default.
    settings.SetValue(AlertValue::KnownApCount, 9);
    load(settings,
         "<AlertSettings>"
         "<TotalDutyCyleHighThreshold></TotalDutyCyleHighThreshold>"
         "<KnownAPCountThreshold/>"
         "<TotalDutyCyleLowThreshold>abc</TotalDutyCyleLowThreshold>"
         "<BssMaxPwrHighThreshold> -91dBm</BssMaxPwrHighThreshold>"
         "<IsChannelAlertEnabled>1</IsChannelAlertEnabled>"
         "</AlertSettings>");
    EXPECT_EQ(settings.GetValue(AlertValue::TotalDutyCycleHigh), 50);
    EXPECT_EQ(settings.GetValue(AlertValue::KnownApCount), 9);
    // Text without a leading number gives 0, unlike empty text, which changes nothing.
    EXPECT_EQ(settings.GetValue(AlertValue::TotalDutyCycleLow), 0);
    // The leading space is skipped and the scan stops at the "d", which leaves -91.
    EXPECT_EQ(settings.GetValue(AlertValue::BssMaxPowerHigh), -91);
    EXPECT_EQ(settings.GetValue(AlertValue::ChannelAlertEnabled), 1);
    // A key absent from the file keeps its value.
    EXPECT_EQ(settings.GetValue(AlertValue::InterfererCount), 1);
    EXPECT_FALSE(settings.AreCategoriesLoaded());
}

// The fake session library hands out a fake session whose jammer category the test chooses.
class DefaultCategoriesTest : public AlertSettingsFileTest {
protected:
    // Only makes the session available; a test must still call OpenSession before the group can
    // find it.
    DefaultCategoriesTest() { library.live = &session; }

    ::testing::NiceMock<testcommon::FakeKestor> session;
    ::testing::NiceMock<testcommon::FakeSessionLibrary> library;
    kestor::DeviceCategory jammers;
};

TEST_F(DefaultCategoriesTest, MinusTwoAndTheSessionsJammersWhenItHasThem)
{
    CAlertSettings settings;
    settings.SelectDefaultCategories();  // no session yet
    // With no session there is nobody to ask for a jammer category, so the list is -2 alone.
    EXPECT_EQ(settings.GetSelectedCategories(), std::vector<std::int32_t>{-2});

    ASSERT_EQ(BKestorPtr().OpenSession(), 0);
    jammers.id = 17;
    // Two WillOnce actions allow exactly two calls, one for each selection below. The first finds
    // the category and the second does not. The expectation is set after the selection made
    // without a session.
    EXPECT_CALL(session, findDeviceCategory(0)).WillOnce(Return(&jammers)).WillOnce(Return(nullptr));
    settings.SelectDefaultCategories();
    EXPECT_EQ(settings.GetSelectedCategories(), (std::vector<std::int32_t>{-2, 17}));
    // The next session has no jammer category: the list is chosen again from scratch.
    settings.SelectDefaultCategories();
    EXPECT_EQ(settings.GetSelectedCategories(), std::vector<std::int32_t>{-2});
}

// What stops the defaults is that the file held the element, not that the list has entries. The
// three groups below try a filled list, an empty list and a file without the element.
TEST_F(DefaultCategoriesTest, AnEmptySelectedCategoriesElementStopsTheDefaults)
{
    ASSERT_EQ(BKestorPtr().OpenSession(), 0);
    jammers.id = 17;
    ON_CALL(session, findDeviceCategory(0)).WillByDefault(Return(&jammers));

    CAlertSettings settings;
    // Added before loading, to show that an empty element marks the categories as loaded but does
    // not clear the list.
    settings.AddSelectedCategory(5);
    load(settings, "<AlertSettings><SelectedCategories/></AlertSettings>");
    EXPECT_TRUE(settings.AreCategoriesLoaded());
    EXPECT_EQ(settings.GetSelectedCategories(), std::vector<std::int32_t>{5});
    settings.SelectDefaultCategories();
    EXPECT_EQ(settings.GetSelectedCategories(), std::vector<std::int32_t>{5});

    CAlertSettings fresh;
    load(fresh, "<AlertSettings><SelectedCategories/></AlertSettings>");
    fresh.SelectDefaultCategories();
    // An empty list that came from the file is a choice of no categories and stays empty.
    EXPECT_TRUE(fresh.GetSelectedCategories().empty());

    CAlertSettings withoutElement;
    load(withoutElement, "<AlertSettings><IsChannelAlertEnabled>1</IsChannelAlertEnabled></AlertSettings>");
    withoutElement.SelectDefaultCategories();
    // Other settings were loaded but no category element was, so the defaults still apply.
    EXPECT_EQ(withoutElement.GetSelectedCategories(), (std::vector<std::int32_t>{-2, 17}));
}

TEST_F(DefaultCategoriesTest, TheUsersChoiceOutlivesTheNextSessionStart)
{
    ASSERT_EQ(BKestorPtr().OpenSession(), 0);
    jammers.id = 17;
    ON_CALL(session, findDeviceCategory(0)).WillByDefault(Return(&jammers));
    CAlertSettings settings;
    // A list filled by the defaults does not count as a choice, so later session starts may
    // replace it.
    settings.SelectDefaultCategories();
    EXPECT_EQ(settings.GetSelectedCategories(), (std::vector<std::int32_t>{-2, 17}));
    // The settings page's choice, before the file has ever held one.
    settings.ClearSelectedCategories();
    // No file has been loaded, so the change made through these calls must itself count as a
    // choice. Otherwise the next line would bring back -2 and 17.
    settings.AddSelectedCategory(3);
    settings.SelectDefaultCategories();
    EXPECT_EQ(settings.GetSelectedCategories(), std::vector<std::int32_t>{3});
    // The default ids are worked out from the session and not from a group's list, so the choice
    // of 3 leaves them as they were.
    EXPECT_EQ(CAlertSettings::DefaultCategoryIds(), (std::vector<std::int32_t>{-2, 17}));
}

TEST_F(AlertSettingsFileTest, TheStoreMakesOneGroupAndFindsItAgain)
{
    BLocalSettings store(file("LocalSettings").toStdU16String());
    // GetInstance only looks and gives null until CreateInstance has made the group, so this check
    // has to come first.
    EXPECT_EQ(CAlertSettings::GetInstance(store), nullptr);
    CAlertSettings& made = CAlertSettings::CreateInstance(store);
    // A second CreateInstance gives back the same group, so references handed out earlier stay
    // valid and its values are kept.
    EXPECT_EQ(&CAlertSettings::CreateInstance(store), &made);
    EXPECT_EQ(CAlertSettings::GetInstance(store), &made);
    EXPECT_EQ(store.GetAlertSettings(), &made);
}

}  // namespace

#pragma once
// What the alert page's tests share: the settings dialog's test environment with the alert
// settings group of a Wi-Fi sensor in the store, and a fake session with a device-category table
// (classifier categories, the jammers among them, and the network categories) that opens
// through the session holder.
#include "shell-settings/SettingsTestEnv.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"

#include "alerts/CAlertSettings.h"
#include "session/BKestorPtr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace alerttest {

// A category record with that id and name.
inline kestor::DeviceCategory Category(std::int32_t id, const std::u16string& name)
{
    kestor::DeviceCategory record;
    record.id = static_cast<std::uint32_t>(id);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kestor::DeviceCategory::NAME_UNITS - 1), record.name);
    return record;
}

inline constexpr std::int32_t kJammers = 2;

class AlertPageTest : public settingstest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        CAlertSettings& alerts = CAlertSettings::CreateInstance(Settings());
        alerts.SetSensorTypeSource([] { return CAlertSettings::kSensorTypeWifi; });
        library.live = &session;
        categories = {Category(0, u"Microwave Oven"), Category(1, u"Bluetooth"), Category(kJammers, u"Jammer"),
                      Category(-5, u"Analog Video"),  Category(-6, u"In-Network AP"), Category(-7, u"Known AP"),
                      Category(-3, u"Unknown AP"),     Category(-2, u"Ad-Hoc Network")};
        ON_CALL(session, getDeviceCategoryCount).WillByDefault([this] { return static_cast<int>(categories.size()); });
        ON_CALL(session, cpyDeviceCategories).WillByDefault([this](kestor::DeviceCategory* out, int max) {
            const int count = std::min(max, static_cast<int>(categories.size()));
            std::copy_n(categories.begin(), count, out);
            return count;
        });
        ON_CALL(session, findDeviceCategory(CAlertSettings::kJammerCategoryKind)).WillByDefault([this] {
            return jammersFound ? &categories[2] : nullptr;
        });
    }

    static CAlertSettings& Alerts() { return *CAlertSettings::GetInstance(); }
    static void OpenSession() { ASSERT_EQ(BKestorPtr().OpenSession(), 0); }

    ::testing::NiceMock<testcommon::FakeKestor> session;
    ::testing::NiceMock<testcommon::FakeSessionLibrary> library;
    std::vector<kestor::DeviceCategory> categories;
    bool jammersFound = true;
};

}  // namespace alerttest

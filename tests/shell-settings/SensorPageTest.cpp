// The sensor page: stored addresses, the modes remote sensors allow, the modified flag, the
// states that lock it, and applying through GoLive with the sensor error dialog.
#include "SettingsTestEnv.h"

#include "session/IpAddressEdit.h"
#include "session/SensorAddress.h"
#include "session/SensorAddressEdit.h"
#include "settings/CSettingsSensor.h"
#include "support/ConsoleRegEntry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using settingstest::Click;
using settingstest::SettingsTest;

class SensorPage : public SettingsTest {
protected:
    // The tests that use this call it before Open. A failed ASSERT here only leaves this helper,
    // and the test itself runs on.
    void AllowRemote(bool allow) { ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(regvalue::kAllowRemoteSensor, allow ? 1 : 0)); }
};

TEST_F(SensorPage, StoredAddressesThatAreNotFourBytesShowBlankAndAreRefused)
{
    AllowRemote(true);
    Settings().SetSensorMode(2);
    // A part above 255, plain text, three parts, port 0 and nothing stored at all.
    for (const char* stored : {"10.0.0.300", "abc", "1.2.3", "1.2.3.4:0", ""}) {
        SCOPED_TRACE(stored);
        Settings().SetRemoteIP(QString::fromLatin1(stored));
        auto dialog = Open();
        CSettingsBaseDlg& page = *dialog->CurrentPage();
        EXPECT_EQ(page.TemplateId(), CSettingsSensor::kTemplateRemote);
        auto* address = Control<SensorAddressEdit>(page, 1059);
        EXPECT_TRUE(address->IsEmpty());
        EXPECT_TRUE(address->isEnabled());
        // Applying a remote mode without a whole address says so and tries nothing.
        env.prompts.asked.clear();
        Click(Control<QPushButton>(page, 1));
        EXPECT_TRUE(sensor.calls.isEmpty());
        EXPECT_TRUE(sensorErrors.empty());
        // Text that cannot be shown leaves the field blank, which differs from what is stored, so
        // the page opens modified and OK tries to apply it. With "" stored, blank is the stored
        // value: the page is clean and OK closes the dialog without a message.
        const bool modified = *stored != '\0';
        EXPECT_EQ(env.prompts.AskedIds(), modified ? std::vector<int>{SensorAddressEdit::kIncompleteMessage} : std::vector<int>{});
        EXPECT_EQ(dialog->isVisible(), modified);
        // The refused text stays in the settings as it was, neither cleared nor replaced by the
        // blank field.
        EXPECT_EQ(Settings().GetRemoteIP(), QString::fromLatin1(stored));
    }
    Settings().SetRemoteIP(QStringLiteral("192.168.7.20"));
    auto dialog = Open();
    EXPECT_EQ(Control<SensorAddressEdit>(*dialog->CurrentPage(), 1059)->Address(), QStringLiteral("192.168.7.20"));
    EXPECT_FALSE(dialog->CurrentPage()->IsModified());
    Grab(*dialog, QStringLiteral("sensor-178"));
}

TEST_F(SensorPage, ARemoteSensorGivenWithAPortSurvivesOkAndCancel)
{
    // As "Lumerin -d 127.0.0.62:37540" leaves it, with remote sensors not otherwise allowed.
    AllowRemote(false);
    const QString given = QStringLiteral("127.0.0.62:37540");
    Settings().SetSensorMode(2);
    Settings().SetRemoteIP(given);
    // Button 1 is OK and 2 is Cancel. The page opens clean, so both must close the dialog without
    // a GoLive call and leave mode and address, port included, as they were given.
    for (const int button : {1, 2}) {
        SCOPED_TRACE(button);
        auto dialog = Open();
        CSettingsBaseDlg& page = *dialog->CurrentPage();
        EXPECT_EQ(page.TemplateId(), CSettingsSensor::kTemplateRemote);
        EXPECT_TRUE(Control<QRadioButton>(page, 2045)->isChecked());
        auto* address = Control<SensorAddressEdit>(page, 1059);
        // The stored text is split at the colon: the four address parts go to the inner address
        // field, 37540 to the port field.
        EXPECT_EQ(address->findChild<IpAddressEdit*>()->Address(), QStringLiteral("127.0.0.62"));
        EXPECT_EQ(address->findChild<QLineEdit*>(QStringLiteral("port"))->text(), QStringLiteral("37540"));
        EXPECT_FALSE(page.IsModified());
        // 1117 is the Apply button, which stays disabled as long as the page has no change.
        EXPECT_FALSE(Control<QPushButton>(page, 1117)->isEnabled());
        if (button == 1) {
            Grab(*dialog, QStringLiteral("sensor-178-port"));
        }
        Click(Control<QPushButton>(page, button));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(sensor.calls.isEmpty());
        EXPECT_EQ(Settings().GetSensorMode(), 2);
        EXPECT_EQ(Settings().GetRemoteIP(), given);
    }

    // Another port typed in is tried and stored with the address.
    auto dialog = Open();
    CSettingsBaseDlg& page = *dialog->CurrentPage();
    auto* port = Control<SensorAddressEdit>(page, 1059)->findChild<QLineEdit*>(QStringLiteral("port"));
    // Selecting the old port first makes the typed digits replace 37540 instead of adding to it.
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("4100"));
    EXPECT_TRUE(page.IsModified());
    // Queues the result of the next GoLive; 0 is a start that works, so OK stores the new address.
    sensor.Script(0);
    Click(Control<QPushButton>(page, 1));
    EXPECT_EQ(sensor.calls, QStringList{QStringLiteral("GoLive 127.0.0.62:4100")});
    EXPECT_EQ(Settings().GetRemoteIP(), QStringLiteral("127.0.0.62:4100"));

    // A partial address is refused before any attempt.
    sensor.calls.clear();
    dialog = Open();
    // The parts are counted from 0, so field3 is the last one and deleting it takes away the 62.
    auto* first = Control<SensorAddressEdit>(*dialog->CurrentPage(), 1059)->findChild<QLineEdit*>(QStringLiteral("field3"));
    first->selectAll();
    QTest::keyClick(first, Qt::Key_Delete);
    Click(Control<QPushButton>(*dialog->CurrentPage(), 1117));
    // The list was not cleared in this test, so a single id also shows that the earlier steps
    // asked nothing.
    EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{SensorAddressEdit::kIncompleteMessage});
    EXPECT_TRUE(sensor.calls.isEmpty());
    EXPECT_EQ(Settings().GetRemoteIP(), QStringLiteral("127.0.0.62:4100"));
}

// The counterpart of the test above: mode 2 is stored and remote sensors are not allowed, but no
// address with a port is stored here. The page falls back to the local mode, and since that
// differs from the stored mode it opens modified.
TEST_F(SensorPage, RemoteModeWithoutRemoteSensorsOpensLocalAndModified)
{
    AllowRemote(false);
    Settings().SetSensorMode(2);
    auto dialog = Open();
    CSettingsBaseDlg& page = *dialog->CurrentPage();
    EXPECT_EQ(page.TemplateId(), CSettingsSensor::kTemplateLocal);
    EXPECT_TRUE(Control<QRadioButton>(page, 1083)->isChecked());
    EXPECT_TRUE(page.IsModified());
    Grab(*dialog, QStringLiteral("sensor-158"));
}

TEST_F(SensorPage, ACheckToggledTwiceStaysModified)
{
    auto dialog = Open();
    CSettingsBaseDlg& page = *dialog->CurrentPage();
    EXPECT_FALSE(page.IsModified());
    auto* check = Control<QCheckBox>(page, 1106);
    Click(check);
    Click(check);
    // The box shows the opposite of the stored prompt setting. Two clicks bring it back to that
    // state, yet the page stays modified, because the flag records that something was clicked and
    // does not compare values.
    EXPECT_EQ(check->isChecked(), !Settings().GetPromptAtStartup());
    EXPECT_TRUE(page.IsModified());
}

TEST_F(SensorPage, LockedDuringPlaybackRecordingAndSlaveSessions)
{
    AllowRemote(true);
    struct Case {
        int state;
        bool slave;
    };
    for (const Case c : {Case{3, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.state);
        // State and slave flag are set before Open, so the page finds them when it is built.
        sensor.state = c.state;
        sensor.slave = c.slave;
        auto dialog = Open();
        CSettingsBaseDlg& page = *dialog->CurrentPage();
        for (const int id : {1083, 2044, 2045, 1154, 1059, 1106}) {
            EXPECT_FALSE(Control<QWidget>(page, id)->isEnabled()) << id;
        }
        // OK closes without applying.
        Click(Control<QPushButton>(page, 1));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(sensor.calls.isEmpty());
    }
}

TEST_F(SensorPage, ApplyGoesLiveAndStoresOnlyWhatStarted)
{
    AllowRemote(true);
    Settings().SetSensorMode(0);
    Settings().SetRemoteIP(QString());
    auto dialog = Open();
    CSettingsBaseDlg& page = *dialog->CurrentPage();
    Click(Control<QRadioButton>(page, 2045));
    auto* address = Control<SensorAddressEdit>(page, 1059);
    for (int field = 0; field < 4; ++field) {
        auto* edit = address->findChild<QLineEdit*>(QStringLiteral("field%1").arg(field));
        // The keys arrive one by one: 3, then 30, and the last 0 would make 300, so the field
        // keeps 30.
        QTest::keyClicks(edit, field == 3 ? QStringLiteral("300") : QStringLiteral("10"));
    }
    // A field above 255 is refused by the field itself.
    EXPECT_EQ(address->Address(), QStringLiteral("10.10.10.30"));
    EXPECT_TRUE(page.IsModified());

    // -1 and an unreachable sensor: the error dialog; Cancel keeps the old settings and the
    // dialog open.
    sensor.Script(-1);
    Click(Control<QPushButton>(page, 1));
    sensor.Script(3);
    Click(Control<QPushButton>(page, 1));
    EXPECT_EQ(sensorErrors, (std::vector<SensorError>{{-1, false}, {3, false}}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(Settings().GetSensorMode(), 0);
    // No save has run in this test, so the file appearing here would mean that a failed start was
    // written.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

    // Retry tries again; the start that works is stored and saved.
    sensor.Script(3);
    sensor.Script(0);
    errorAnswers = {4};
    Click(Control<QPushButton>(page, 1));
    // Four calls in all: one for each of the two cancelled attempts, then the failed one and its
    // retry.
    EXPECT_EQ(sensor.calls, QStringList(4, QStringLiteral("GoLive 10.10.10.30")));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Settings().GetSensorMode(), 2);
    EXPECT_EQ(Settings().GetRemoteIP(), QStringLiteral("10.10.10.30"));
    ExpectWellFormedFile();
}

}  // namespace

// The SNMP trap page: the target's checks before anything is written, number fields, the
// Wi-Fi-only controls and a sensor that is not live.
#include "SettingsTestEnv.h"

#include "session/IpAddressEdit.h"
#include "settings/CSettingsSNMPTraps.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using settingstest::Click;
using settingstest::SettingsTest;

class SnmpPage : public SettingsTest {
protected:
    // The reference is taken without a null check: the SNMP page must be listed, and the page the
    // dialog opens on must let itself be left. It is valid only as long as the dialog.
    CSettingsBaseDlg& Page(CSettings& dialog) { return *ShowPage(dialog, SettingsPageKind::SnmpTraps); }
    static void Type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        // Needed for empty text, where keyClicks types nothing and the old content would stay.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
};

TEST_F(SnmpPage, NumberFieldsReadLikeTheConsoleAlwaysDid)
{
    struct Case {
        const char* text;
        int value;
    };
    // Reads a leading number and stops at the first character that does not belong to it: "12x"
    // gives 12, and text without a number gives 0. A leading space and a sign are accepted, and a
    // number too large for an int becomes the largest int.
    for (const Case c : {Case{"12x", 12}, Case{"abc", 0}, Case{"", 0}, Case{" -70", -70}, Case{"+5", 5},
                         Case{"99999999999", 2147483647}}) {
        EXPECT_EQ(CSettingsSNMPTraps::FieldValue(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST_F(SnmpPage, TrapsWithoutAUsableTargetAreRefusedBeforeAnythingIsWritten)
{
    for (const char* target : {"0.0.0.0", "", "10.0.0.300"}) {
        SCOPED_TRACE(target);
        Snmp().SetSendTraps(false);
        Snmp().SetAgentEnabled(false);
        Snmp().SetTrapTarget(QString::fromLatin1(target));
        // Written once up front, so that there are file contents to compare with after the
        // refusal.
        ASSERT_TRUE(Settings().Save());
        const QByteArray before = SettingsFileBytes();
        env.prompts.asked.clear();
        auto dialog = Open();
        CSettingsBaseDlg& page = Page(*dialog);
        Click(Control<QCheckBox>(page, 2068));
        Control<QCheckBox>(page, 2072)->setChecked(true);  // hidden: set as a stored value would be
        Type(Control<QLineEdit>(page, 1199), QStringLiteral("33"));
        Click(Control<QPushButton>(page, 1117));
        EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{134});
        EXPECT_TRUE(page.IsModified());
        EXPECT_FALSE(Snmp().IsSendTraps());
        EXPECT_FALSE(Snmp().IsAgentEnabled());
        // The typed 33 was not taken over although only the target is wrong: the target is checked
        // before the first value is stored, so a refusal leaves no half-written group.
        EXPECT_EQ(Snmp().GetChannelUtilPct(), 10);
        EXPECT_EQ(SettingsFileBytes(), before);
    }
}

TEST_F(SnmpPage, TrapsOffStoreTheTargetAsItIsAndEmptyNumbersAsZero)
{
    Snmp().SetTrapTarget(QStringLiteral("0.0.0.0"));
    Snmp().SetSendTraps(true);
    Snmp().SetChannelUtilFilterSwitch(true);
    auto dialog = Open();
    CSettingsBaseDlg& page = Page(*dialog);
    EXPECT_EQ(Control<IpAddressEdit>(page, 2067)->Address(), QStringLiteral("0.0.0.0"));
    Grab(*dialog, QStringLiteral("snmp"));
    Click(Control<QCheckBox>(page, 2068));
    EXPECT_FALSE(Control<IpAddressEdit>(page, 2067)->isEnabled());
    // An empty field reads as 0, and that 0 is stored rather than the old value being kept.
    Type(Control<QLineEdit>(page, 1199), QString());
    Type(Control<QLineEdit>(page, 1234), QStringLiteral("-80"));
    Click(Control<QPushButton>(page, 1117));
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(Snmp().IsSendTraps());
    EXPECT_EQ(Snmp().GetTrapTarget(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(Snmp().GetChannelUtilPct(), 0);
    EXPECT_EQ(Snmp().GetPowerAbsolute(), -80);
    ExpectWellFormedFile();

    // Traps on with a target: stored.
    Click(Control<QCheckBox>(page, 2068));
    Control<IpAddressEdit>(page, 2067)->SetAddress(QStringLiteral("192.168.1.9"));
    Click(Control<QPushButton>(page, 1117));
    EXPECT_TRUE(Snmp().IsSendTraps());
    EXPECT_EQ(Snmp().GetTrapTarget(), QStringLiteral("192.168.1.9"));
}

TEST_F(SnmpPage, AnRfidSensorHidesTheWifiValuesAndWritesThemBack)
{
    // The RFID case is set in two places, the sensor's type here and the flag passed to Open.
    sensor.sensorType = 2;
    Snmp().SetApFilterSwitch(true);
    Snmp().SetPowerDeltaDB(23);
    Snmp().SetAgentPort(1161);
    auto dialog = Open(true);
    CSettingsBaseDlg& page = Page(*dialog);
    for (const int id : {2069, 1085, 2077, 2078, 2072, 1200}) {
        // isHidden looks at the control's own state, while isVisible would also be false for a
        // control whose parent is not shown.
        EXPECT_TRUE(Control<QWidget>(page, id)->isHidden()) << id;
    }
    Grab(*dialog, QStringLiteral("snmp-rfid"));
    // Gives Apply a change to write. Without one, the values checked below would hold simply
    // because nothing was stored, and not because the hidden controls kept 1161 and 23.
    Click(Control<QCheckBox>(page, 2071));
    Click(Control<QPushButton>(page, 1117));
    EXPECT_TRUE(Snmp().GetApFilterSwitch());
    EXPECT_EQ(Snmp().GetPowerDeltaDB(), 23);
    EXPECT_EQ(Snmp().GetAgentPort(), 1161);
    EXPECT_FALSE(Snmp().GetPowerFilterSwitch());
}

TEST_F(SnmpPage, NotLiveDisablesAllButTheDialogButtons)
{
    // Set before Open, since the page is expected to be locked from the start.
    sensor.state = testcommon::ScriptedSensorControl::kPlayback;
    auto dialog = Open();
    CSettingsBaseDlg& page = Page(*dialog);
    for (const int id : {2068, 2067, 2069, 2070, 1199, 2071, 1085, 1234}) {
        EXPECT_FALSE(Control<QWidget>(page, id)->isEnabled()) << id;
    }
    // OK and Cancel are 1 and 2. Apply, 1117, is not in the list: this page has no change to
    // apply.
    for (const int id : {1, 2, 1062, 2076}) {
        EXPECT_TRUE(Control<QWidget>(page, id)->isEnabled()) << id;
    }
}

}  // namespace

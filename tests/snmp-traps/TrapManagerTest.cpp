// The trap manager headless: a fake session, a fake context and a sender that records.
#include "TrapTestSupport.h"

#include "snmp-agent/SnmpFakeDataSource.h"
#include "support/ConsoleRegEntry.h"
#include "traps/BSnmpManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One line in the log of sent traps, with alarm false for a cleared trap. The defaulted comparison
// lets a test compare whole vectors, which checks order and number as well as content.
struct SentTrap {
    bool alarm;
    std::string target;
    std::uint64_t interfererId;
    bool operator==(const SentTrap&) const = default;
};

// Writes to a vector owned by the fixture and not to one of its own, because the manager owns the
// sender: traps sent while the manager is being destroyed can still be read afterwards.
class RecordingSender : public TrapSender {
public:
    explicit RecordingSender(std::vector<SentTrap>& sent) : m_sent(sent) {}
    void SendInterfererAlarm(std::string_view target, const interferAlarmTrackingInfo_tag& entry,
                             const Interferer&) override
    {
        // The target is only a view, so its text is copied to outlast the call.
        m_sent.push_back({true, std::string(target), entry.interfererId});
    }
    void SendAlarmCleared(std::string_view target, const interferAlarmTrackingInfo_tag& entry) override
    {
        m_sent.push_back({false, std::string(target), entry.interfererId});
    }

private:
    std::vector<SentTrap>& m_sent;
};

constexpr std::uint32_t kChannel = 6;

// Starts from settings under which an active record is alarmed at once: traps on, a target set,
// all three filters off and one monitored channel. Each test changes what it needs, usually before
// Make, so that the manager already sees it when it is built.
class TrapManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv below.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_oldConfig = old;
        ::setenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8().constData(), 1);
        context.leastNames[kChannel] = "6";
        context.monitored.insert(kChannel);
        ChannelSummary summary(static_cast<int>(kChannel));
        session.SetChannelSummaries({summary});
        settings.SetChannelUtilFilterSwitch(false);
        settings.SetPowerFilterSwitch(false);
        settings.SetApFilterSwitch(false);
        settings.SetSendTraps(true);
        settings.SetTrapTarget("10.1.2.3");
    }
    void TearDown() override
    {
        // The manager is released while the temporary configuration folder is still in force. A
        // variable that was unset before is removed again, since an empty value is not the same as
        // none.
        manager.reset();
        if (m_oldConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    // The new manager is built before the assignment destroys an old one, so a test that needs a
    // second manager resets the first beforehand; otherwise the two would overlap.
    BSnmpManager& Make()
    {
        manager = std::make_unique<BSnmpManager>(settings, context, &session, std::make_unique<RecordingSender>(sent));
        return *manager;
    }
    // With active set to false this is the update that reports the end of an interferer and leads
    // to the clear.
    static Interferer Record(std::uint64_t id, bool active = true, int channelCount = 1)
    {
        Interferer record = MakeInterferer(id, {kChannel}, channelCount);
        record.active = active ? 1 : 0;
        return record;
    }
    static SentTrap Alarm(const Interferer& r, std::string to = "10.1.2.3") { return {true, to, r.uniqueId()}; }
    static SentTrap Clear(const Interferer& r, std::string to = "10.1.2.3") { return {false, to, r.uniqueId()}; }

    QTemporaryDir m_dir;
    std::optional<std::string> m_oldConfig;
    FakeTrapContext context;
    SnmpFakeDataSource session;
    BSettingsContainerSNMP settings;
    std::vector<SentTrap> sent;
    // Declared last and so destroyed first, ahead of the settings, context, session and trap log
    // it was given by reference or pointer.
    std::unique_ptr<BSnmpManager> manager;
};

TEST_F(TrapManagerTest, OneAlarmForTheFirstActiveRecordAndOneClearForTheInactive)
{
    BSnmpManager& m = Make();
    const Interferer a = Record(1);
    m.OnInterfererUpdate(&a);
    // A repeated update of an interferer that is already alarmed sends nothing more, and a null
    // record is ignored.
    m.OnInterfererUpdate(&a);
    m.OnInterfererUpdate(nullptr);
    const Interferer ended = Record(1, false);
    m.OnInterfererUpdate(&ended);
    m.OnInterfererUpdate(&ended);  // no longer tracked: ignored
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a), Clear(a)}));
    EXPECT_TRUE(m.Tracking().empty());
}

TEST_F(TrapManagerTest, TrapsOffTrackWithoutSendingAndSwitchingOnAlarmsAtOnce)
{
    settings.SetSendTraps(false);
    BSnmpManager& m = Make();
    const Interferer a = Record(1);
    m.OnInterfererUpdate(&a);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(m.Tracking().size(), 1u);
    // The alarm at switch-on is sent from within ReloadSettings with no new update, so the session
    // has to list the interferer as well.
    session.SetInterferers({a});
    settings.SetSendTraps(true);
    m.ReloadSettings();  // first switch-on with a target: the target is new
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a)}));

    // Off and on with the same target: cleared, and alarmed again only at the next update.
    settings.SetSendTraps(false);
    // Switching off sends the clear for the standing alarm at once. The target is unchanged when
    // traps come back on, so the reload sends no alarm.
    m.ReloadSettings();
    settings.SetSendTraps(true);
    m.ReloadSettings();
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a), Clear(a)}));
    m.OnInterfererUpdate(&a);
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a), Clear(a), Alarm(a)}));
}

TEST_F(TrapManagerTest, FilterTable)
{
    struct Case {
        const char* name;
        int sensorType;
        bool ap, util, power;
        int apCount;
        float interfererMax, trustedMax;
        int channelCount;
        bool alarmed;
    };
    // The power filter passes above -70, or when a trusted AP is at most 15 dB stronger: -80
    // against -65 passes, against -64 it does not. The AP filter applies only to sensor type 1.
    // With no channels there is nothing for a filter to match, so a single active filter is enough
    // to hold the alarm back.
    const Case cases[] = {
        {"no filters", 1, false, false, false, 0, -93.0f, 0.0f, 1, true},
        {"AP filter, no trusted AP", 1, true, false, false, 0, -93.0f, 0.0f, 1, false},
        {"AP filter, trusted AP", 1, true, false, false, 1, -93.0f, -50.0f, 1, true},
        {"AP filter ignored off Wi-Fi", 2, true, false, false, 0, -93.0f, 0.0f, 1, true},
        {"power -65 above -70", 1, false, false, true, 0, -65.0f, 0.0f, 1, true},
        {"power -80 without AP", 1, false, false, true, 0, -80.0f, 0.0f, 1, false},
        {"power -80, AP at -65 (15 dB)", 1, false, false, true, 1, -80.0f, -65.0f, 1, true},
        {"power -80, AP at -64 (16 dB)", 1, false, false, true, 1, -80.0f, -64.0f, 1, false},
        {"channel count 0, AP", 1, true, false, false, 1, -93.0f, -50.0f, 0, false},
        {"channel count 0, power", 1, false, false, true, 0, -50.0f, 0.0f, 0, false},
        {"channel count 0, utilisation", 1, false, true, false, 0, -93.0f, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases and still holds the clear that the previous case sent
        // when its manager was released.
        sent.clear();
        context.sensorType = c.sensorType;
        settings.SetApFilterSwitch(c.ap);
        settings.SetChannelUtilFilterSwitch(c.util);
        settings.SetPowerFilterSwitch(c.power);
        ChannelSummary summary(static_cast<int>(kChannel));
        summary.inNetworkApCount = c.apCount;
        summary.maxInterferencePower = c.interfererMax;
        summary.inNetworkApPower = c.trustedMax;
        session.SetChannelSummaries({summary});
        // Built only after the switches and the summary are in place, so each case starts with
        // empty tracking.
        BSnmpManager& m = Make();
        const Interferer a = Record(1, true, c.channelCount);
        m.OnInterfererUpdate(&a);
        EXPECT_EQ(sent.size(), c.alarmed ? 1u : 0u);
        if (c.alarmed && c.power) {
            // The entry keeps the power that made the filter match, as a whole number, which is
            // why it is checked only when that filter is on.
            EXPECT_EQ(m.Tracking().front().power, static_cast<int>(c.interfererMax));
        }
        manager.reset();
    }
}

TEST_F(TrapManagerTest, UtilisationFilterMatchesAnotherBusyInterfererOnTheChannel)
{
    settings.SetChannelUtilFilterSwitch(true);
    // The busy interferer has an id of its own and is the only one the session lists; the record
    // being tested carries no level, so the match can only come from the other one.
    Interferer busy = Record(9);
    busy.hasLevel16 = 1;
    busy.level16 = 42.7f;
    session.SetInterferers({busy});
    BSnmpManager& m = Make();
    const Interferer a = Record(1);
    m.OnInterfererUpdate(&a);
    ASSERT_EQ(sent.size(), 1u);
    // The level is cut and not rounded: 42.7 becomes 42.
    EXPECT_EQ(m.Tracking().front().utilization, 42);
    EXPECT_EQ(m.Tracking().front().channelNumber, 6);
}

TEST_F(TrapManagerTest, FailsOnTheFirstRecordAndPassesOnTheFifth)
{
    settings.SetPowerFilterSwitch(true);
    BSnmpManager& m = Make();
    const Interferer a = Record(1);
    // A record that fails the filter stays tracked without an alarm and is tested again at each
    // update.
    for (int i = 1; i <= 4; ++i)
        m.OnInterfererUpdate(&a);
    EXPECT_TRUE(sent.empty());
    ChannelSummary loud(static_cast<int>(kChannel));
    // -60 is above the -70 limit, so the next update passes and sends the alarm.
    loud.maxInterferencePower = -60.0f;
    session.SetChannelSummaries({loud});
    m.OnInterfererUpdate(&a);
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a)}));
    // The four updates that failed are counted along with the one that passed.
    EXPECT_EQ(m.Tracking().front().updateCount, 5u);
}

TEST_F(TrapManagerTest, TargetChangeClearsThenAlarmsAtTheNewAddress)
{
    BSnmpManager& m = Make();
    const Interferer a = Record(1), b = Record(2);
    m.OnInterfererUpdate(&a);
    m.OnInterfererUpdate(&b);
    session.SetInterferers({a, b});
    sent.clear();
    // The settings hold the new address before the reload runs, so the clears go there too and the
    // old address hears nothing. Every clear is sent before the first new alarm.
    settings.SetTrapTarget("10.9.9.9");
    m.ReloadSettings();
    EXPECT_EQ(sent, (std::vector<SentTrap>{Clear(a, "10.9.9.9"), Clear(b, "10.9.9.9"), Alarm(a, "10.9.9.9"),
                                           Alarm(b, "10.9.9.9")}));
}

TEST_F(TrapManagerTest, PlaybackNeedsTheRegistryValue)
{
    context.sensorState = sensor_state::PLAYBACK;
    const Interferer a = Record(1);
    Make().OnInterfererUpdate(&a);
    EXPECT_TRUE(sent.empty());
    // The value is written between two managers, so the second one is built with it already in
    // place.
    manager.reset();
    ASSERT_TRUE(BConsoleRegEntry_CU().SetDWord(QLatin1StringView(regvalue::kTrapsDuringQrdPlay), 1));
    Make().OnInterfererUpdate(&a);
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a)}));
}

TEST_F(TrapManagerTest, SessionStopAndReleaseClearEveryAlarm)
{
    BSnmpManager& m = Make();
    EXPECT_EQ(settings.GetTrapManager(), &m);  // the group tells it after each Read and Write
    const Interferer a = Record(1), b = Record(2);
    m.OnInterfererUpdate(&a);
    m.OnInterfererUpdate(&b);
    m.OnSessionRunning(false);
    EXPECT_EQ(sent, (std::vector<SentTrap>{Alarm(a), Alarm(b), Clear(a), Clear(b)}));
    // Traps count as disabled while no session runs, although the send setting is still on.
    EXPECT_FALSE(m.TrapsEnabled());
    m.OnSessionRunning(true);
    // Stopping dropped both alarms, so these updates raise them again and give the release below
    // something to clear.
    m.OnInterfererUpdate(&a);
    m.OnInterfererUpdate(&b);
    sent.clear();
    // Destroying the manager sends the outstanding clears and also removes it from the settings,
    // which would otherwise keep a dangling pointer.
    manager.reset();
    EXPECT_EQ(sent, (std::vector<SentTrap>{Clear(a), Clear(b)}));
    EXPECT_EQ(settings.GetTrapManager(), nullptr);
}

TEST_F(TrapManagerTest, TopFiveBssesStrongestFirstGoWithTheAlarm)
{
    std::vector<Bss> networks;
    for (float power : {-70.0f, -50.0f, -80.0f, -40.0f, -60.0f, -45.0f, -90.0f}) {
        Bss network;
        network.rssi = power;
        // The last address octet repeats the power without its sign, 70 for -70, so each network
        // has an address of its own.
        network.mac[5] = static_cast<std::uint8_t>(-power);
        networks.push_back(network);
    }
    session.SetBss(networks);
    BSnmpManager& m = Make();
    const Interferer a = Record(1);
    m.OnInterfererUpdate(&a);
    std::vector<float> powers;
    for (const TopBssEntry& e : m.Tracking().front().topBss)
        powers.push_back(e.power);
    // Strongest means closest to zero; of the seven networks, given in mixed order, -80 and -90
    // fall outside the five kept.
    EXPECT_EQ(powers, (std::vector<float>{-40.0f, -45.0f, -50.0f, -60.0f, -70.0f}));
    EXPECT_EQ(session.OpenFeeds(), 0);  // the snapshot's buffers are closed again
}

TEST_F(TrapManagerTest, NoSessionPassesNothing)
{
    // The fixture's filters are off, so with an open session this record would be alarmed; the
    // closed session alone holds it back.
    session.SetSessionOpen(false);
    const Interferer a = Record(1);
    Make().OnInterfererUpdate(&a);
    EXPECT_TRUE(sent.empty());
}

}  // namespace

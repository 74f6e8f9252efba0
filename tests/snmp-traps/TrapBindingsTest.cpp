/*
 * Checks how an interferer record and its tracking entry are turned into the variable bindings of
 * the alarm and the cleared trap, and how the helpers behind them round, cut and format values. A
 * fixture supplies the context for clock and texts, the session for start time and classifiers,
 * and the tracking entry; a test fills in the fields it needs and calls the builder. The order of
 * the result is then compared through shortened names, and single values are looked up by object
 * number. Expected texts such as "<592>" name a string id and not its wording.
 */
#include "TrapTestSupport.h"

#include "snmp-agent/SnmpFakeDataSource.h"
#include "traps/TrapBindings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>

#include <string>
#include <vector>

namespace {

constexpr SnmpIpAddress kSource{10, 1, 2, 1};

// Shortens object names to make expected lists readable. The prefix ends in a dot, and the
// substring starts at that last character, so the prefix followed by 15 becomes ".15"; names
// outside the prefix, such as kSysUpTime, stay whole.
std::vector<std::string> Names(const std::vector<SnmpVarBind>& bindings)
{
    std::vector<std::string> names;
    for (const SnmpVarBind& binding : bindings) {
        const std::string& name = binding.name();
        const std::string prefix = trap_oid::kObjectPrefix;
        names.push_back(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size() - 1) : name);
    }
    return names;
}

// Compares the whole name, so object 1 does not match object 15, and throws when the binding is
// absent, which fails the test with the missing name. The result refers into the vector, so the
// vector has to be kept in a variable.
const SnmpVarBind& Find(const std::vector<SnmpVarBind>& bindings, int object)
{
    const std::string name = trap_oid::kObjectPrefix + std::to_string(object);
    for (const SnmpVarBind& binding : bindings)
        if (binding.name() == name)
            return binding;
    throw std::runtime_error("no binding " + name);
}

// A record without channels, for the shortest alarm. The device type of -1 also keeps the
// modulation binding, .27, out.
Interferer MinimalAlarmRecord()
{
    Interferer record = MakeInterferer(7, {}, NetworkDevice::NO_CHANNELS);
    record.deviceType = -1;
    return record;
}

// Each test gets a fresh entry; left untouched, it adds neither top-BSS nor filter bindings to the
// alarm.
class TrapBindingsTest : public ::testing::Test {
protected:
    FakeTrapContext context;
    SnmpFakeDataSource session;
    interferAlarmTrackingInfo_tag entry;
};

TEST_F(TrapBindingsTest, MinimalAlarmHasExactlyEightBindingsAndTheHeadValues)
{
    session.SetStartTime(1'000'000);
    context.dataTime = 1'000'000 + 3600;
    const auto bindings = BuildInterfererAlarmBindings(entry, MinimalAlarmRecord(), &session, context, kSource);
    EXPECT_EQ(Names(bindings), (std::vector<std::string>{trap_oid::kSysUpTime, trap_oid::kSnmpTrapOid, ".1", ".2",
                                                          ".3", ".4", ".15", ".21"}));
    EXPECT_EQ(bindings[0].type(), snmp_tag::TIME_TICKS);
    // TimeTicks count hundredths of a second: (1003600 - 1000000) * 100 = 360000.
    EXPECT_EQ(bindings[0].AsUnsigned32(), 360000u);  // one hour after the start
    EXPECT_EQ(bindings[1].AsText(), trap_oid::kInterfererAlarm);
    EXPECT_EQ(bindings[3].AsText(), std::string("\x0a\x01\x02\x01", 4));
    EXPECT_EQ(bindings[4].AsInteger(), 1'000'000);
    // The unique id is wider than an SNMP integer, so only its low 32 bits are sent.
    EXPECT_EQ(bindings[5].AsInteger(), TrapLow32(MinimalAlarmRecord().uniqueId()));
    EXPECT_EQ(bindings[6].AsText(), "<592>");  // no classifier for the record
    EXPECT_EQ(bindings[7].AsInteger(), -60);
}

// The difference is -1000 seconds, which would wrap to a huge value in the unsigned TimeTicks; the
// builder sends 0 instead.
TEST_F(TrapBindingsTest, UpTimeBeforeTheStartIsZero)
{
    session.SetStartTime(5000);
    context.dataTime = 4000;
    EXPECT_EQ(BuildInterfererAlarmBindings(entry, MinimalAlarmRecord(), &session, context, kSource)[0].AsUnsigned32(),
              0u);
}

TEST_F(TrapBindingsTest, ThreeTopBssesEndTheAlarmInPairs)
{
    // Gives powers of -41.5, -42.5 and -43.5, with the last address octet equal to i so that each
    // entry can be told apart.
    for (std::uint8_t i = 1; i <= 3; ++i)
        entry.topBss.push_back({-40.5f - i, {0, 1, 2, 3, 4, i}, i});
    const auto bindings = BuildInterfererAlarmBindings(entry, MinimalAlarmRecord(), &session, context, kSource);
    const auto names = Names(bindings);
    ASSERT_EQ(names.size(), 14u);
    // Each entry adds an address and then a power, so three of them follow the eight fixed
    // bindings as .5/.6, .7/.8 and .9/.10, 14 in total.
    EXPECT_EQ(std::vector<std::string>(names.end() - 6, names.end()),
              (std::vector<std::string>{".5", ".6", ".7", ".8", ".9", ".10"}));
    // The length is given because the address starts with a zero octet, which would otherwise end
    // the literal at once.
    EXPECT_EQ(Find(bindings, 9).AsText(), std::string("\0\1\2\3\4\3", 6));
    EXPECT_EQ(Find(bindings, 10).AsInteger(), -44);  // -43.5 rounds away from zero
}

TEST_F(TrapBindingsTest, EveryPropertyGivesTheFixedOrder)
{
    // Turns on every optional source, in the record as well as in the entry, so that the full list
    // and its order can be compared.
    Interferer record = MakeInterferer(9, {1});
    context.leastNames[1] = "1";
    context.monitored.insert(1);
    // Only the first two address octets count; they come out as hexadecimal pairs joined by a
    // colon, with the leading zero kept: "AB:01".
    record.addressLength = 2;
    record.address[0] = 0xAB;
    record.address[1] = 0x01;
    record.deviceType = 5;
    record.hasValueA = record.hasValueB = record.hasRatio = record.hasLevel16 = record.hasCount16 = 1;
    record.hasByteA = record.hasWordA = record.hasWordB = record.hasByteB = record.hasWordC = 1;
    record.hasDbm8 = record.hasWordD = 1;
    record.ratio = 0.25f;
    record.level16 = 12.5f;
    record.dbm8 = -70.5f;
    record.transmitters[0].wideValue = 2412000;
    record.transmitters[0].signedWideValue = -3;
    entry.apFilterApplied = entry.utilizationFilterApplied = entry.powerFilterApplied = true;
    entry.topBss.push_back({-50.0f, {}, 1});
    const auto bindings = BuildInterfererAlarmBindings(entry, record, &session, context, kSource);
    // The order is fixed but not numeric: .34 comes before .20, .35 before .26, and the top-BSS
    // pair closes the list. Sorting the bindings by number would fail here.
    EXPECT_EQ(Names(bindings),
              (std::vector<std::string>{trap_oid::kSysUpTime, trap_oid::kSnmpTrapOid, ".1", ".2", ".3", ".4", ".15",
                                        ".21", ".24", ".27", ".25", ".34", ".20", ".19", ".23", ".22", ".30", ".32",
                                        ".16", ".17", ".18", ".28", ".29", ".31", ".35", ".26", ".33", ".5", ".6"}));
    EXPECT_EQ(Find(bindings, 24).AsText(), "AB:01");
    EXPECT_EQ(Find(bindings, 27).AsText(), "<651>");
    // 12.5 rounds away from zero to 13, as -70.5 below becomes -71.
    EXPECT_EQ(Find(bindings, 22).AsInteger(), 13);
    // The ratio is sent as an integer in millionths: 0.25 * 1000000 = 250000.
    EXPECT_EQ(Find(bindings, 28).AsInteger(), 250000);
    EXPECT_EQ(Find(bindings, 33).AsInteger(), -71);
    EXPECT_EQ(Find(bindings, 35).AsInteger(), -3);
}

TEST_F(TrapBindingsTest, SixtyFourBitSourcesCarryTheirLowThirtyTwoBits)
{
    Interferer record = MinimalAlarmRecord();
    record.hasValueA = 1;
    // Bit 32 is lost when the value is cut to its low half, which leaves 5.
    record.valueA = 0x1'0000'0005ULL;
    record.hasWordD = 1;
    record.wordD = 0xFFFF'FFFFULL;
    const auto bindings = BuildInterfererAlarmBindings(entry, record, &session, context, kSource);
    EXPECT_EQ(Find(bindings, 19).AsInteger(), 5);
    // All 32 low bits are set, and read as a signed integer that is -1.
    EXPECT_EQ(Find(bindings, 34).AsInteger(), -1);
}

TEST_F(TrapBindingsTest, AlarmClearedCarriesTheEntrysValues)
{
    entry.sessionStartTime = 2000;
    entry.interfererId = 0x12'3456'789AULL;
    context.dataTime = 2010;
    // No session is passed in: the start time and the interferer id both come from the entry, so
    // the trap can be built from tracking data alone. The up time is (2010 - 2000) * 100 = 1000.
    const auto bindings = BuildAlarmClearedBindings(entry, context, kSource);
    EXPECT_EQ(Names(bindings),
              (std::vector<std::string>{trap_oid::kSysUpTime, trap_oid::kSnmpTrapOid, ".1", ".2", ".3", ".4"}));
    EXPECT_EQ(bindings[0].AsUnsigned32(), 1000u);
    EXPECT_EQ(bindings[1].AsText(), trap_oid::kAlarmCleared);
    EXPECT_EQ(bindings[4].AsInteger(), 2000);
    // 0x123456789A loses its top octet, 0x12; bit 31 of the rest is clear, so the value stays
    // positive.
    EXPECT_EQ(bindings[5].AsInteger(), 0x3456789A);
}

// Values outside the 32-bit range stop at its ends, because converting such a double directly is
// undefined in C++; NaN has no nearest integer and becomes 0.
TEST(TrapRoundTest, HalvesGoAwayFromZeroAndExtremesClamp)
{
    const std::pair<double, std::int32_t> cases[] = {{-72.5, -73}, {-72.4, -72}, {72.5, 73}, {0.49, 0},
                                                     {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {std::nan(""), 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(TrapRound(value), expected) << value;
}

// The limit is 199 bytes of UTF-8. With 198 letters the two-byte character would end at 200 and is
// dropped whole, while with 197 it ends exactly at 199 and stays.
TEST(TrapUtf8Test, CutsAtACharacterBoundary)
{
    // 198 ASCII bytes, then a two-byte character across byte 199: left out whole.
    const std::u16string across = std::u16string(198, u'a') + u"\u00e9";
    EXPECT_EQ(TrapUtf8(across), std::string(198, 'a'));
    const std::u16string fits = std::u16string(197, u'a') + u"\u00e9";
    EXPECT_EQ(TrapUtf8(fits).size(), 199u);
    EXPECT_EQ(TrapUtf8Cut(std::string(198, 'a') + "\xc3\xa9"), std::string(198, 'a'));
    // One character held as two UTF-16 units must become a single four-byte sequence, not two
    // three-byte ones.
    EXPECT_EQ(TrapUtf8(u"\U0001F600x"), "\xf0\x9f\x98\x80x");
    EXPECT_EQ(TrapUtf8(std::u16string(1, char16_t(0xD800))), "?");  // still valid UTF-8
}

TEST(TrapChannelTextTest, RunsAndSeparators)
{
    FakeTrapContext context;
    context.leastNames = {{11, "1"}, {12, "2"}, {13, "3"}, {16, "6"}, {17, "7"}};
    context.monitored = {11, 12, 13, 16};
    // Each pair is the later channel and then its predecessor. Channel 17 has a name and follows
    // 16, but it is absent from monitored, so it must neither start nor extend a run.
    context.nextOf = {{12, 11}, {13, 12}, {17, 16}};
    struct Case {
        std::initializer_list<std::uint32_t> ids;
        int count;
        std::string expected;
    };
    // <405> joins the ends of a run and <406> separates runs. In the first case 11, 12 and 13 fold
    // into "1<405>3", and 16 starts a new run. The unknown id 99 writes nothing, but between 11
    // and 12 it breaks their run, hence "1<406>2".
    const Case cases[] = {
        {{11, 12, 13, 16}, -2, "1<405>3<406>6"},
        {{}, 0, "<372>"},
        {{16}, -2, "6"},
        {{99, 11}, -2, "1"},  // nothing written yet: no separator
        {{11, 99, 12}, -2, "1<406>2"},
        {{17, 16, 17}, -2, "6"},  // a channel that is not monitored is left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrapChannelText(MakeInterferer(1, c.ids, c.count), context), c.expected) << c.expected;
}

TEST(TrapCategoryTextTest, ClassifierRules)
{
    FakeTrapContext context;
    SnmpFakeDataSource session;
    session.SetClassifier(4, {u"Microwave oven", false, true});
    session.SetDeviceCategoryName(-5, u"Analog Video");
    Interferer record = MakeInterferer(1);
    record.templateId = 4;
    record.deviceType = 3;
    // Device type 3 takes the category name stored under -5 in place of the classifier's own, but
    // only for a single transmitter: with type 5, or with two transmitters, the classifier's name
    // is used.
    EXPECT_EQ(TrapCategoryText(record, &session, context), "Analog Video");
    record.deviceType = 5;
    EXPECT_EQ(TrapCategoryText(record, &session, context), "Microwave oven");
    record.deviceType = 3;
    record.transmitterCount = 2;
    EXPECT_EQ(TrapCategoryText(record, &session, context), "Microwave oven");
    // No classifier has id 8, which gives the unknown-category text; a null or closed session
    // gives an empty text instead.
    record.templateId = 8;
    EXPECT_EQ(TrapCategoryText(record, &session, context), "<592>");
    EXPECT_EQ(TrapCategoryText(record, nullptr, context), "");
    session.SetSessionOpen(false);
    EXPECT_EQ(TrapCategoryText(record, &session, context), "");
}

TEST(TrapModulationTextTest, TableAndOutOfRange)
{
    FakeTrapContext context;
    // The string ids do not run in step with the modulation (1 is 650, 2 is 669, 5 is 651), so
    // they need a table and not an offset. Values past either end share the text of 0.
    const std::pair<int, std::string> cases[] = {{0, "<623>"},  {1, "<650>"},  {2, "<669>"}, {4, "<671>"},
                                                 {5, "<651>"},  {10, "<656>"}, {11, "<623>"}, {-7, "<623>"}};
    for (const auto& [modulation, expected] : cases)
        EXPECT_EQ(TrapModulationText(modulation, context), expected) << modulation;
}

}  // namespace

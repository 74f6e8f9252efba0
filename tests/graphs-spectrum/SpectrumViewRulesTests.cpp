// The spectrum view's caption, view index, sensor mode key and command table.
#include "SpectrumTestSupport.h"

#include "ports/GraphTypeTable.h"
#include "session/BSensorStateMachine.h"
#include "spectrum/SpectrumViewRules.h"

namespace {

using ::testing::Return;

using SpectrumViewRulesTest = spectrumtest::SpectrumTest;

// Checks the rules behind a spectrum view: its index, its caption, its sensor mode key and which
// commands it enables. Apart from the index these are plain calls that take their whole context as
// arguments, with the fake session answering for the sensor. Indexes are shared by the whole
// process, so the first test needs them all free at its start and gives back 0, 1 and 2 at its
// end; otherwise a later run in the same process would start higher.
TEST(SpectrumViewRules, ViewIndexesAreTheLowestFreeOnes)
{
    // No spectrum view lives here: the first two views take 0 and 1.
    const unsigned first = spectrumview::TakeViewIndex();
    const unsigned second = spectrumview::TakeViewIndex();
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    // The second closed and opened again is the second again; the first freed is taken first.
    spectrumview::ReturnViewIndex(second);
    EXPECT_EQ(spectrumview::TakeViewIndex(), second);
    spectrumview::ReturnViewIndex(first);
    EXPECT_EQ(spectrumview::TakeViewIndex(), first);
    EXPECT_EQ(spectrumview::TakeViewIndex(), 2u);
    for (const unsigned index : {first, second, 2u})
        spectrumview::ReturnViewIndex(index);
}

TEST(SpectrumViewRules, CaptionsNumberTheSecondViewAndQuoteTheName)
{
    EXPECT_EQ(spectrumview::Caption(0, {}), QStringLiteral("Spectrum"));
    // The number shown is the index plus one and appears only from the second view on, so index 1
    // reads "(2)" and index 0 has no number.
    EXPECT_EQ(spectrumview::Caption(1, {}), QStringLiteral("Spectrum (2)"));
    EXPECT_EQ(spectrumview::Caption(1, QStringLiteral("Lab")), QStringLiteral("Spectrum (2) 'Lab'"));
    EXPECT_EQ(spectrumview::Caption(0, QStringLiteral("Lab")), QStringLiteral("Spectrum 'Lab'"));
}

TEST_F(SpectrumViewRulesTest, SensorModeKeyAsksTheSessionForKindMinusOne)
{
    // Kind 0 is answered without a session, so the null pointer must not be followed here. Only
    // kind -1 depends on what the session reports, and without a session it falls back to "RFID".
    EXPECT_EQ(spectrumview::GetSensorModeKey(0, nullptr), "WIFI");
    EXPECT_EQ(spectrumview::GetSensorModeKey(1, &bbc.session), "RFID");
    EXPECT_EQ(spectrumview::GetSensorModeKey(2, &bbc.session), "RFID");
    EXPECT_EQ(spectrumview::GetSensorModeKey(-1, nullptr), "RFID") << "no session";
    ON_CALL(bbc.session, isWifiSupported).WillByDefault(Return(true));
    EXPECT_EQ(spectrumview::GetSensorModeKey(-1, &bbc.session), "WIFI");
    // A later default replaces the earlier one for the same call, so the same question now gets
    // the opposite answer.
    ON_CALL(bbc.session, isWifiSupported).WillByDefault(Return(false));
    EXPECT_EQ(spectrumview::GetSensorModeKey(-1, &bbc.session), "RFID");
}

TEST(SpectrumViewRules, CommandTable)
{
    using Machine = BSensorStateMachine;
    constexpr int kIdle = Machine::kIdle;
    constexpr int kLive = Machine::kLive;
    constexpr int kRecording = Machine::kRecording;
    constexpr int kPlayback = Machine::kPlayback;
    constexpr int kWifi = Machine::kSensorTypeWifi;
    constexpr int kRfid = Machine::kSensorTypeRfid;
    struct Case {
        std::uint32_t command;
        spectrumview::CommandContext context;
        bool enabled;
    };
    // Each context lists session state, solo mode and sensor type. Neighbouring rows mostly differ
    // in one of them, to show which one decides: power-vs-frequency is enabled live and while
    // recording but not in playback, while the signal-to-noise graph is enabled in playback too
    // but not for the RFID type. Solo mode turns off saving and the graphs tried with it, yet
    // leaves opening and creating views enabled.
    const Case cases[] = {
        {spectrumview::kOpenView, {kIdle, false, kWifi}, false},
        {spectrumview::kOpenView, {kPlayback, true, kWifi}, true},
        {spectrumview::kNewView, {kLive, true, kRfid}, true},
        {spectrumview::kSaveView, {kLive, false, kWifi}, true},
        {spectrumview::kSaveView, {kLive, true, kWifi}, false},
        {graphcommand::kRealTimeFft, {kPlayback, false, kRfid}, true},
        {graphcommand::kInterferencePower, {kLive, true, kWifi}, false},
        {graphcommand::kActiveDevices, {kIdle, false, kWifi}, false},
        {graphcommand::kPowerVsFrequency, {kLive, false, kWifi}, true},
        {graphcommand::kPowerVsFrequency, {kRecording, false, kRfid}, true},
        {graphcommand::kPowerVsFrequency, {kPlayback, false, kWifi}, false},
        {graphcommand::kPowerVsFrequency, {kIdle, false, kWifi}, false},
        {graphcommand::kPowerVsFrequency, {kLive, true, kWifi}, false},
        {graphcommand::kPowerVsTime, {kPlayback, false, kWifi}, false},
        {graphcommand::kPowerVsTime, {kIdle, false, kWifi}, false},
        {graphcommand::kPowerVsTime, {kRecording, false, kWifi}, true},
        {graphcommand::kSnr, {kLive, false, kWifi}, true},
        {graphcommand::kSnr, {kPlayback, false, kWifi}, true},
        {graphcommand::kSnr, {kLive, false, kRfid}, false},
        {graphcommand::kSnr, {kLive, true, kWifi}, false},
    };
    for (const Case& c : cases) {
        // The rows share one expectation, so this message tells which command and context failed.
        SCOPED_TRACE(testing::Message() << c.command << " state " << c.context.sessionState << " solo "
                                        << c.context.soloMode << " type " << c.context.sensorType);
        // The result can also be empty, and an empty result equals neither true nor false, so a
        // command the table does not know fails its row even where false is expected.
        EXPECT_EQ(spectrumview::CommandEnabled(c.command, c.context), c.enabled);
    }
    // An unknown command gives no answer instead of false, so a caller can tell "not handled here"
    // from "handled but disabled".
    EXPECT_EQ(spectrumview::CommandEnabled(32854, {kLive, false, kWifi}), std::nullopt) << "not the view's";
}

}  // namespace

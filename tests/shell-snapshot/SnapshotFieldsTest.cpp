// The capture dialog's field rules without widgets: reading typed values, bounding each field,
// the start frequency's band, the folder rule, the parameter record and the outcome table.
#include "shell-start/ShellTestEnv.h"

#include "common/FakeKestor.h"
#include "common/FakeSessionLibrary.h"
#include "format/ValueText.h"
#include "snapshot/SnapshotCapture.h"
#include "snapshot/SnapshotFields.h"
#include "support/StringTable.h"
#include "ui/SaveFailureBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using snapshot::CaptureFields;
using snapshot::FieldContext;
using snapshot::UnitLetters;
namespace control = snapshot::control;

// Shared ground for the tests: English texts loaded once for the suite, and a context with two
// monitored bands that the field tests bound their values against.
class SnapshotRules : public ::testing::Test {
protected:
    // Some tests compare whole sentences or look texts up in the string table, so the language has
    // to be in place before the first test runs.
    static void SetUpTestSuite() { s_language = std::make_unique<shelltest::EnglishLanguage>(); }
    // Released here, as the static pointer would otherwise hold the language until the program's
    // static destruction.
    static void TearDownTestSuite() { s_language.reset(); }

    // 2400-2500 MHz and 5150-5850 MHz, as a Wi-Fi sensor monitors them.
    static FieldContext TwoBands()
    {
        FieldContext context;
        // Each band is low edge, high edge, lowest and highest reference amplitude. The amplitude
        // pairs differ on purpose: a field bounded by the wrong band then shows a wrong number.
        context.monitoredBands = {{2.4e9, 2.5e9, -110, 0}, {5.15e9, 5.85e9, -100, -10}};
        // Microseconds, like the sweep time itself: with these bounds "1 us" is raised to 100 and
        // "5 s" is cut to 1,000,000.
        context.minSweepUsecs = 100;
        context.maxSweepUsecs = 1'000'000;
        return context;
    }

    static std::unique_ptr<shelltest::EnglishLanguage> s_language;
};
std::unique_ptr<shelltest::EnglishLanguage> SnapshotRules::s_language;

// A typed number is scaled by its unit letter, or without one by the scale of the previous value,
// and is then bounded. So "2.45" becomes 2.45 GHz after 2.4 GHz but 2450 Hz after 500 kHz.
TEST_F(SnapshotRules, ParseValueReadsLettersKeepsThePreviousScaleAndBounds)
{
    struct Case {
        UnitLetters letters;
        // The field's value before the edit. It serves twice: its size gives the scale for a
        // number without a letter, and it is the result when the text is no number.
        double previous;
        const char* text;
        double minimum, maximum, expected;
    };
    // Bounding comes after scaling: "30" after 2 s reads as 30 s, or 3e7 us, and is cut to 1e7.
    // Empty text counts as 0 rather than as no number, so in the last row it rises to the minimum,
    // 2.4e9. Infinity is bounded like a number too, while "nan" keeps the previous value.
    const Case cases[] = {
        {UnitLetters::Frequency, 0.0, "2.4g", 0, 9.9e10, 2.4e9},
        {UnitLetters::Frequency, 0.0, " 2.4 GHz ", 0, 9.9e10, 2.4e9},
        {UnitLetters::Frequency, 2.4e9, "2.45", 0, 9.9e10, 2.45e9},
        {UnitLetters::Frequency, 500000.0, "2.45", 0, 9.9e10, 2450.0},
        {UnitLetters::Frequency, 5e6, "7", 0, 9.9e10, 7e6},
        {UnitLetters::Frequency, 1.0, "7", 0, 9.9e10, 7.0},
        {UnitLetters::Frequency, 2.4e9, "300 kHz", 0, 9.9e10, 3e5},
        {UnitLetters::Frequency, 2.4e9, "300 Hz", 0, 9.9e10, 300.0},
        {UnitLetters::Frequency, 1.0, "20 M", 0, 9.9e10, 2e7},
        {UnitLetters::Frequency, 1e6, "3 x", 0, 9.9e10, 3e6},  // unknown letter keeps the scale
        {UnitLetters::Time, 5000.0, "2 s", 0, 1e7, 2e6},
        {UnitLetters::Time, 5000.0, "7", 0, 1e7, 7000.0},
        {UnitLetters::Time, 2e6, "3", 0, 1e7, 3e6},
        {UnitLetters::Time, 2e6, "30", 0, 1e7, 1e7},
        {UnitLetters::Time, 2e6, "40 us", 0, 1e7, 40.0},
        {UnitLetters::Time, 1.0, "4 ms", 0, 1e7, 4000.0},
        {UnitLetters::None, 1e9, "-200", -130, 6, -130.0},
        {UnitLetters::None, -40.0, "-50 dBm", -130, 6, -50.0},  // no letters: "d" means nothing
        // Text that is no number keeps the previous value; a decimal comma reads as a point.
        {UnitLetters::None, -40.0, "abc", -130, 6, -40.0},
        {UnitLetters::None, -40.0, "2;5", -130, 6, -40.0},
        {UnitLetters::None, -40.0, "-30,5 dBm", -130, 6, -30.5},
        {UnitLetters::Frequency, 9e8, "905,5 MHz", 0, 9.9e10, 905.5e6},
        {UnitLetters::Frequency, 1e6, "0,5 MHz", 0, 9.9e10, 5e5},
        {UnitLetters::None, -40.0, "nan", -130, 6, -40.0},
        {UnitLetters::None, -40.0, "inf", -130, 6, 6.0},
        {UnitLetters::None, -40.0, "-inf", -130, 6, -130.0},
        {UnitLetters::Frequency, 0.0, "", 2.4e9, 2.5e9, 2.4e9},
    };
    // The message carries the text and the previous value, since the same text gives different
    // results after different values.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(snapshot::ParseValue(c.letters, c.previous, QString::fromUtf8(c.text), c.minimum, c.maximum),
                         c.expected)
            << c.text << " after " << c.previous;
    }
}

// Runs the same reading through the dialog's entry point, which picks letters and bounds by
// control id, stores the value in the fields and returns the text to show. The expected texts come
// from the formatter, so these rows check values and not the formatter's wording.
TEST_F(SnapshotRules, CountAndFixedBoundsOfTheValueFields)
{
    const FieldContext context = TwoBands();
    struct Case {
        int id;
        const char* text;
        QString shown;
    };
    // The count stays within 1 to 100, and unlike the other numbers it takes the leading digits of
    // " 42x". The trigger value stays within -130 to 6, the step within 1 kHz to 20 MHz, and the
    // trigger delay is cut at -10 ms.
    const Case cases[] = {
        {control::kCount, "0", "1"},
        {control::kCount, "500", "100"},
        {control::kCount, "abc", "1"},
        {control::kCount, "", "1"},
        {control::kCount, " 42x", "42"},
        {control::kTriggerValue, "-200", FormatValueByKind(unitkind::kLevel, -130.0)},
        {control::kTriggerValue, "12", FormatValueByKind(unitkind::kLevel, 6.0)},
        {control::kTriggerDelay, "-20 ms", FormatValueByKind(unitkind::kDurationUs, -10000.0)},
        {control::kTriggerDelay, "50 ms", FormatValueByKind(unitkind::kDurationUs, 50000.0)},
        {control::kSweepTime, "1 us", FormatValueByKind(unitkind::kDurationUs, 100.0)},
        {control::kSweepTime, "5 s", FormatValueByKind(unitkind::kDurationUs, 1e6)},
        {control::kStep, "10", FormatValueByKind(unitkind::kFrequencyHz, 10000.0)},  // after 100 kHz
        {control::kStep, "1 g", FormatValueByKind(unitkind::kFrequencyHz, 2e7)},
        {control::kStep, "1 h", FormatValueByKind(unitkind::kFrequencyHz, 1000.0)},
    };
    for (const Case& c : cases) {
        // Fresh fields for each row, because the previous value sets the scale: "10" for the step
        // means 10 kHz only while the default of 100 kHz is still there.
        CaptureFields fields;
        EXPECT_EQ(snapshot::NormaliseField(QString::fromUtf8(c.text), c.id, fields, context), c.shown)
            << c.id << " " << c.text;
    }
    // These check the stored number instead of the shown text: "nan" leaves the default sweep time
    // of 5000 us, and "inf" stops at the longest trigger delay, 100 ms.
    CaptureFields fields;
    snapshot::NormaliseField("nan", control::kSweepTime, fields, context);
    EXPECT_DOUBLE_EQ(fields.sweepUsecs, 5000.0);
    snapshot::NormaliseField("inf", control::kTriggerDelay, fields, context);
    EXPECT_DOUBLE_EQ(fields.triggerDelayUsecs, 100000.0);

    // Without a session the sweep-time bounds are 0 and 0.
    snapshot::NormaliseField("7 ms", control::kSweepTime, fields, FieldContext{});
    // The 7 ms are read as 7000 us and then squeezed between 0 and 0, so the sweep time held
    // before is lost.
    EXPECT_DOUBLE_EQ(fields.sweepUsecs, 0.0);
}

TEST_F(SnapshotRules, StartFrequencyTakesTheBandThatHoldsItOrTheLowestAbove)
{
    const FieldContext context = TwoBands();
    CaptureFields fields;
    // A new dialog: the empty start reads 0 and moves up to the lowest band.
    EXPECT_EQ(snapshot::NormaliseField("", control::kStart, fields, context),
              FormatValueByKind(unitkind::kFrequencyHz, 2.4e9));
    // Setting the start also copies the band's edges and amplitude limits into the fields, where
    // the stop and the reference amplitude find their bounds later.
    EXPECT_DOUBLE_EQ(fields.lowBandLimit, 2.4e9);
    EXPECT_DOUBLE_EQ(fields.highBandLimit, 2.5e9);
    EXPECT_EQ(fields.minAmplitude, -110);
    EXPECT_EQ(fields.maxAmplitude, 0);

    struct Case {
        const char* before;  // the band taken first
        const char* typed;
        double start, low, high;
    };
    // "5000 m" lies between the bands and moves up to 5.15 GHz whichever band was held before.
    // "200 g" is first cut to the largest start, 99 GHz, and then counts as above every band.
    const Case cases[] = {
        {"2450 m", "5000 m", 5.15e9, 5.15e9, 5.85e9},
        {"5500 m", "5000 m", 5.15e9, 5.15e9, 5.85e9},
        {"2450 m", "3000 m", 5.15e9, 5.15e9, 5.85e9},
        {"5500 m", "2450 m", 2.45e9, 2.4e9, 2.5e9},
        {"5500 m", "2500 m", 2.5e9, 2.4e9, 2.5e9},  // edges belong to the band
        {"2450 m", "6 g", 6e9, 2.4e9, 2.5e9},       // above every band: start and limits stay
        {"2450 m", "200 g", 9.9e10, 2.4e9, 2.5e9},
    };
    for (const Case& c : cases) {
        CaptureFields scan;
        // The first entry only puts a band into the fields. Without it the last two rows could not
        // tell limits that stay from limits that were never set.
        snapshot::NormaliseField(c.before, control::kStart, scan, context);
        snapshot::NormaliseField(c.typed, control::kStart, scan, context);
        EXPECT_DOUBLE_EQ(scan.startHz, c.start) << c.before << " then " << c.typed;
        EXPECT_DOUBLE_EQ(scan.lowBandLimit, c.low) << c.before << " then " << c.typed;
        EXPECT_DOUBLE_EQ(scan.highBandLimit, c.high) << c.before << " then " << c.typed;
    }

    // No band at all: the start stays, the limits and the default amplitude limits hold.
    CaptureFields none;
    // The empty context has no bands, so 915 MHz is neither moved nor given limits.
    snapshot::NormaliseField("915 m", control::kStart, none, FieldContext{});
    EXPECT_DOUBLE_EQ(none.startHz, 9.15e8);
    EXPECT_DOUBLE_EQ(none.lowBandLimit, snapshot::kNoBandLimit);
    EXPECT_EQ(none.minAmplitude, -130);
    EXPECT_EQ(none.maxAmplitude, 6);
    // -20 lies inside the default limits of -130 and 6 and comes through unchanged.
    EXPECT_EQ(snapshot::NormaliseField("-20", control::kReferenceAmplitude, none, FieldContext{}),
              FormatValueByKind(unitkind::kLevel, -20.0));
}

TEST_F(SnapshotRules, StopAndReferenceAmplitudeFollowTheStartBand)
{
    const FieldContext context = TwoBands();
    CaptureFields fields;
    // The start has to be set first: it selects the 5.15 to 5.85 GHz band, and each bound below
    // depends on that choice and on the start itself.
    snapshot::NormaliseField("5.5g", control::kStart, fields, context);
    EXPECT_EQ(snapshot::NormaliseField("5.2 g", control::kStop, fields, context),
              FormatValueByKind(unitkind::kFrequencyHz, 5.5e9));  // below the start
    EXPECT_EQ(snapshot::NormaliseField("6 g", control::kStop, fields, context),
              FormatValueByKind(unitkind::kFrequencyHz, 5.85e9));  // beyond the band
    // This relies on the entry before it, which left the stop at 5.85 GHz; the bare "5.6" takes
    // its scale from there.
    EXPECT_EQ(snapshot::NormaliseField("5.6", control::kStop, fields, context),
              FormatValueByKind(unitkind::kFrequencyHz, 5.6e9));  // GHz kept from before
    // The limits are those of the 5 GHz band, -100 to -10. The 2.4 GHz band would have let 0
    // through here and stopped the next entry at -110.
    EXPECT_EQ(snapshot::NormaliseField("5", control::kReferenceAmplitude, fields, context),
              FormatValueByKind(unitkind::kLevel, -10.0));
    EXPECT_EQ(snapshot::NormaliseField("-120", control::kReferenceAmplitude, fields, context),
              FormatValueByKind(unitkind::kLevel, -100.0));
}

// A typed folder wins, then the configured snapshot folder, then SnapshotBuffers below the data
// folder. The result ends in exactly one slash, whether or not the source had one.
TEST_F(SnapshotRules, FolderRule)
{
    FieldContext context;
    context.dataFolder = "/var/lib/console";
    EXPECT_EQ(snapshot::NormaliseFolder("", context), "/var/lib/console/SnapshotBuffers/");
    context.dataFolder = "/var/lib/console/";
    EXPECT_EQ(snapshot::NormaliseFolder("", context), "/var/lib/console/SnapshotBuffers/");
    context.snapshotBufferDir = "/srv/snaps/";
    EXPECT_EQ(snapshot::NormaliseFolder("", context), "/srv/snaps/");
    EXPECT_EQ(snapshot::NormaliseFolder("/tmp/mine", context), "/tmp/mine/");
    context.snapshotBufferDir = "/srv/snaps";
    // Going through the control id gives the same rule and also stores the folder in the fields.
    CaptureFields fields;
    EXPECT_EQ(snapshot::NormaliseField("", control::kFolder, fields, context), "/srv/snaps/");
    EXPECT_EQ(fields.folder, "/srv/snaps/");
}

// The whole-number members drop their fraction toward zero and are not rounded: 5000.9 becomes
// 5000 and -999.9 becomes -999. Frequencies are divided by 1000 first, so 2,412,999,999 Hz gives
// 2,412,999 kHz. The inputs sit just below the next whole number to show this.
TEST_F(SnapshotRules, ParameterRecordInKiloHertz)
{
    CaptureFields fields;
    fields.triggerMode = 1;
    fields.count = 3;
    fields.sweepUsecs = 5000.9;
    fields.referenceAmplitude = -20.7;
    fields.startHz = 2'412'999'999.0;
    fields.stopHz = 2'462'000'500.0;
    fields.stepHz = 100'999.0;
    fields.triggerValue = -41.5;
    fields.triggerDelayUsecs = -999.9;
    const std::u16string folder = u"/tmp/snaps/";
    const SnapshotBufferParams params = snapshot::MakeSnapshotParams(fields, folder);
    EXPECT_EQ(params.triggerMode, 1u);
    EXPECT_EQ(params.snapshotCount, 3u);
    EXPECT_EQ(params.sweepUsecs, 5000u);
    EXPECT_EQ(params.referenceAmplitude, -20);
    EXPECT_EQ(params.startCenterKHz, 2'412'999u);
    EXPECT_EQ(params.stopCenterKHz, 2'462'000u);
    EXPECT_EQ(params.stepKHz, 100u);
    // No capture field feeds these two members; they have to leave as zero.
    EXPECT_EQ(params.requestWord, 0u);
    EXPECT_EQ(params.unused, 0u);
    // The trigger value alone keeps its fraction, as a float.
    EXPECT_FLOAT_EQ(params.triggerValue, -41.5f);
    EXPECT_EQ(params.triggerDelayUsecs, -999);
    EXPECT_EQ(params.folder, folder.c_str());

    fields.startHz = snapshot::kMaxStartHz;  // 99 GHz still fits 32 bits in kHz
    EXPECT_EQ(snapshot::MakeSnapshotParams(fields, folder).startCenterKHz, 99'000'000u);
}

// Each outcome: the box it shows, the answer given, and how the capture is then stopped.
TEST_F(SnapshotRules, OutcomeTableAsksAndStops)
{
    using Answer = ShellPrompts::Answer;
    struct Case {
        // The code decides between boxes in state 5: 14 only informs with box 713, while 28 asks
        // with box 801.
        int state, code;
        Answer answer;
        int box;  // 0: none
        ShellPrompts::Icon icon;
        // Shown as a number because the call has three outcomes: none, or one call whose argument
        // is false to keep the capture and true to delete it.
        int stops;  // -1: not stopped, 0 keep, 1 delete
    };
    // State 0 must neither ask nor stop. State 7 stops and keeps without a box, so its scripted No
    // has no effect.
    const Case cases[] = {
        {0, 0, Answer::Yes, 0, ShellPrompts::Icon::None, -1},
        {2, 0, Answer::Ok, 690, ShellPrompts::Icon::None, 0},
        {3, 0, Answer::Yes, 712, ShellPrompts::Icon::None, 0},
        {3, 0, Answer::No, 712, ShellPrompts::Icon::None, 1},
        {4, 0, Answer::Yes, 711, ShellPrompts::Icon::None, 0},
        {4, 0, Answer::No, 711, ShellPrompts::Icon::None, 1},
        {5, 14, Answer::Ok, 713, ShellPrompts::Icon::None, 0},
        {5, 28, Answer::Yes, 801, ShellPrompts::Icon::Error, 0},
        {5, 28, Answer::No, 801, ShellPrompts::Icon::Error, 1},
        {6, 0, Answer::Ok, 802, ShellPrompts::Icon::Error, 0},
        {7, 0, Answer::No, 0, ShellPrompts::Icon::None, 0},
    };
    for (const Case& c : cases) {
        shelltest::ScriptedPrompts prompts;
        // The answer has to be queued before the capture is finished, since the box is answered
        // during that call.
        prompts.answers.push_back(c.answer);
        ShellPrompts::Install(&prompts);
        testing::NiceMock<testcommon::FakeSessionLibrary> library;
        testing::NiceMock<testcommon::FakeKestor> session;
        // Expectations must be set before the call under test. A row with -1 forbids the stop with
        // either argument.
        if (c.stops >= 0)
            EXPECT_CALL(session, stopSnapshotBuffers(c.stops == 1)).Times(1);
        else
            EXPECT_CALL(session, stopSnapshotBuffers(testing::_)).Times(0);
        snapshot::FinishCapture(c.state, c.code, &session);
        // Taken out before the checks: prompts is local to this pass of the loop, and a failing
        // ASSERT leaves the function at once, which would leave a pointer to a dead object
        // installed.
        ShellPrompts::Install(nullptr);
        if (c.box == 0) {
            EXPECT_TRUE(prompts.asked.empty()) << c.state;
        } else {
            // The exact list also rules out a second box. ASSERT is needed because front() below
            // is undefined on an empty list.
            ASSERT_EQ(prompts.AskedIds(), std::vector<int>{c.box}) << c.state;
            EXPECT_EQ(prompts.asked.front().icon, c.icon) << c.state;
            EXPECT_FALSE(prompts.asked.front().text.isEmpty()) << c.state;
        }
        testing::Mock::VerifyAndClearExpectations(&session);
    }
}

// The done box names the archive the session stored the snapshots in, and its folder: the
// name the session chose, a number added where an earlier archive had the same.
TEST_F(SnapshotRules, TheDoneBoxNamesTheArchiveAndItsFolder)
{
    shelltest::ScriptedPrompts prompts;
    prompts.answers.push_back(ShellPrompts::Answer::Ok);
    ShellPrompts::Install(&prompts);
    testing::NiceMock<testcommon::FakeSessionLibrary> library;
    testing::NiceMock<testcommon::FakeKestor> session;
    const std::u16string archive = u"/data/snaps/SensorBuffers_2026_12_17__01_05_09_2.zip";
    // Stands in for the session's copy call: it fills the caller's buffer, ends it with a null and
    // returns the length without that null. The lambda refers to archive, which must therefore
    // outlive the call to FinishCapture.
    ON_CALL(session, cpySnapshotArchive(testing::_, testing::_)).WillByDefault([&](char16_t* out, int max) {
        // Strictly greater, because the terminating null needs one more place than the name's
        // length.
        EXPECT_GT(max, static_cast<int>(archive.size()));
        std::copy(archive.begin(), archive.end(), out);
        out[archive.size()] = u'\0';
        return static_cast<int>(archive.size());
    });
    EXPECT_CALL(session, stopSnapshotBuffers(false)).Times(1);
    snapshot::FinishCapture(snapshot::outcome::kStored, 0, &session);
    ShellPrompts::Install(nullptr);
    ASSERT_EQ(prompts.AskedIds(), std::vector<int>{snapshot::kStoredInArchiveText});
    // The session gives one full path; the box splits it at the last slash into the name and a
    // folder without a trailing slash.
    EXPECT_EQ(prompts.asked.front().text.toStdString(),
              "All snapshots were captured and stored in SensorBuffers_2026_12_17__01_05_09_2.zip in the folder "
              "/data/snaps.");
}

// A file error names the folder and the reason, and asks whether to keep what was captured.
// Kept, an archive the session could not finish or put in place (nothing under its name) is
// told in the save-failure box; not kept, nothing more is said.
TEST_F(SnapshotRules, AFileErrorTellsFolderAndReasonAndAnArchiveThatCouldNotBeKept)
{
    // Declared outside the loop since both passes use it, in the fake's answer and in the check of
    // the second box.
    const std::u16string archive = u"/data/snaps/SensorBuffers_2026_12_17__01_05_09.zip";
    for (const auto answer : {ShellPrompts::Answer::Yes, ShellPrompts::Answer::No}) {
        const bool keep = answer == ShellPrompts::Answer::Yes;
        SCOPED_TRACE(keep ? "kept" : "deleted");
        shelltest::ScriptedPrompts prompts;
        prompts.answers.push_back(answer);
        ShellPrompts::Install(&prompts);
        testing::NiceMock<testcommon::FakeSessionLibrary> library;
        testing::NiceMock<testcommon::FakeKestor> session;
        // Only the path is handed back and no file is written, which leaves nothing under the
        // archive's name.
        ON_CALL(session, cpySnapshotArchive(testing::_, testing::_)).WillByDefault([&](char16_t* out, int) {
            std::copy(archive.begin(), archive.end(), out);
            out[archive.size()] = u'\0';
            return static_cast<int>(archive.size());
        });
        // The argument means delete, hence the negation: Yes must stop with false, No with true.
        EXPECT_CALL(session, stopSnapshotBuffers(!keep)).Times(1);
        snapshot::FinishCapture(snapshot::outcome::kStreamOrFileError, ENOSPC, &session, QStringLiteral("/data/snaps"));
        ShellPrompts::Install(nullptr);
        ASSERT_FALSE(prompts.asked.empty());
        const QString question = prompts.asked.front().text;
        EXPECT_EQ(prompts.asked.front().stringId, 801);
        EXPECT_TRUE(question.contains(QStringLiteral("/data/snaps"))) << question.toStdString();
        // The reason is looked up at run time, as the system's wording for an error differs
        // between platforms and locales.
        EXPECT_TRUE(question.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << question.toStdString();
        // After a No the question has to be the only box, and the checks of the second one do not
        // apply.
        if (!keep) {
            EXPECT_EQ(prompts.asked.size(), 1u);
            continue;
        }
        // The order counts: the question comes first and the failure is told after the answer, so
        // back() below is the save-failure box.
        ASSERT_EQ(prompts.AskedIds(), (std::vector<int>{801, savefailure::kBoxId}));
        const QString told = prompts.asked.back().text;
        EXPECT_TRUE(told.contains(QString::fromStdU16String(archive))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << told.toStdString();
        // Taken from the string table by id, so a reworded text does not break the test.
        EXPECT_TRUE(told.contains(StringTable::Instance().Text(3183))) << told.toStdString();
    }
}

}  // namespace

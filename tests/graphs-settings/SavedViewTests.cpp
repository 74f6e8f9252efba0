// Saved views: the reader (room, unknown sections, the full view's one message, unreadable and
// hostile files), the writer checked by xmllint and by Python's ElementTree, the view
// operations over a window list, the duplicate's round trip, and the instance limits with the
// copy check.

#include "GraphSettingsTestSupport.h"

#include "ports/GraphTypeTable.h"
#include "settings/CPlotSettingsPvF.h"
#include "settings/CPlotSettingsPvT.h"
#include "settings/FftPlotSettings.h"
#include "viewfile/GraphInstanceLimits.h"
#include "viewfile/GraphViewOperations.h"
#include "viewfile/SavedViewFormat.h"
#include "viewfile/SavedViewReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gmock/gmock.h>

namespace {

using graphtest::Key;
using graphtest::Section;
using graphtest::TestWindowList;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace graphcommand;

// The order counts: the reader test cycles through it to build its twelve sections, and the writer
// test's windows 0 to 4 follow it, so moving an entry changes which kinds its selected windows 1
// and 6 are compared with.
const std::vector<std::uint32_t> kPlotCommands = {kRealTimeFft, kFftDutyCycle, kSweptSpectrogram, kPowerVsTime,
                                                  kPowerVsFrequency};

// A view file around the section elements.
QByteArray viewText(const QStringList& sections, const char* root = "SpectrumViewSettings")
{
    // The sections are joined with nothing between them, so the list holds no text unless a test
    // passes some as a section of its own.
    return Section(root, Section("OpenPlots", sections.join(QString()))).toUtf8();
}

QString emptySection(const char* name)
{
    return Section(name, QString());
}

// The loaded flag is checked on the way, so each comparison of kinds also proves that the settings
// went through a load. It is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value.
std::vector<std::uint32_t> kindsOf(const SavedViewContents& contents)
{
    std::vector<std::uint32_t> commands;
    for (const SavedViewWindow& window : contents.windows) {
        commands.push_back(window.kind->commandId);
        EXPECT_TRUE(window.settings->IsLoaded());
    }
    return commands;
}

// False when the file does not open or takes fewer bytes than given. The QFile closes as it goes
// out of scope, so a test can read the path as soon as this returns.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class SavedView : public graphtest::GraphSettingsTest {
protected:
    // Some tests end with streams still counted, for example the load test with three of power vs
    // frequency. Left standing, they would make a later test meet a limit it did not set up.
    void TearDown() override { ResetCounts(); }

    // The counts are the whole program's.
    static void ResetCounts()
    {
        // Adding the negative of the present count brings it to zero. For kinds without a limit
        // the count is 0 already and nothing changes.
        for (const std::uint32_t command : kPlotCommands)
            GraphInstanceLimits::AdjustInstanceCount(command, -GraphInstanceLimits::GetInstanceCount(command));
    }

    QString FilePath(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // The fixture is built anew for each test, so each one gets an empty folder of its own, which
    // is removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(SavedView, ReaderTakesWhatFitsAndSkipsWhatNoKindReads)
{
    const QString pvf = emptySection(CPlotSettingsPvF::kSection);
    const QString pvt = emptySection(CPlotSettingsPvT::kSection);
    const QString fft = emptySection(CPlotSettingsRTFFT::kSection);
    const QString spectrogram = emptySection(CPlotSettingsSpec::kSection);
    const QString mystery = emptySection("MysteryGraphSettings");
    QStringList twelve;
    std::vector<std::uint32_t> firstNine;
    // Twelve sections are three more than a view's nine. The index modulo 5 repeats the kinds, so
    // the expected nine are the five in order and then the first four again.
    for (int i = 0; i < 12; ++i) {
        const std::uint32_t command = kPlotCommands[static_cast<std::size_t>(i) % kPlotCommands.size()];
        twelve << emptySection(graphtest::PlotKindOf(command).section);
        if (i < 9)
            firstNine.push_back(command);
    }
    struct Case {
        const char* what;
        QByteArray text;
        int room;
        std::vector<std::uint32_t> kinds;
        int leftOver;
    };
    // The room is what the view can still take. leftOver counts only sections that a kind could
    // have read: with room for one, power vs time followed by two unknown elements leaves 0 over,
    // while the spectrogram followed by two known sections leaves 2. Unknown sections use up no
    // room either, and a section outside OpenPlots is not seen.
    const std::vector<Case> cases = {
        {"twelve sections in an empty view", viewText(twelve), 9, firstNine, 3},
        {"an unknown element between two known", viewText({pvf, mystery, fft}), 9, {kPowerVsFrequency, kRealTimeFft}, 0},
        {"a view with eight windows", viewText({spectrogram, pvt, pvf}), 1, {kSweptSpectrogram}, 2},
        {"a full view", viewText({pvf}), 0, {}, 1},
        {"only unknown sections left over", viewText({pvt, mystery, mystery}), 1, {kPowerVsTime}, 0},
        {"chart sections no kind reads yet", viewText({emptySection("SNRGraphSettings"), spectrogram}), 9, {kSweptSpectrogram}, 0},
        {"text, comments and instructions in the list",
         viewText({"text", pvf, "<!-- a comment -->", "<?pi x?>", pvt}), 9, {kPowerVsFrequency, kPowerVsTime}, 0},
        {"the root's name is not checked", viewText({pvt}, "AnyRoot"), 9, {kPowerVsTime}, 0},
        {"no list", Section("SpectrumViewSettings", pvf).toUtf8(), 9, {}, 0},
    };
    for (const Case& c : cases) {
        notifier.messages.clear();
        const SavedViewContents contents = SavedViewReader(c.room).ReadMemory(c.text, QStringLiteral("view"));
        EXPECT_EQ(kindsOf(contents), c.kinds) << c.what;
        EXPECT_EQ(contents.leftOver, c.leftOver) << c.what;
        // The reader hands the full-view message back as an id and shows nothing itself, which the
        // check of the notifier confirms. Telling the user is left to the caller.
        EXPECT_EQ(contents.messageId, c.leftOver > 0 ? savedview::kViewFullMessage : 0) << c.what;
        EXPECT_TRUE(notifier.messages.empty()) << c.what;
    }
}

TEST_F(SavedView, UnreadableFilesGiveNothingAndOneMessage)
{
    struct Case {
        const char* what;
        QByteArray text;
    };
    // Each text is refused as a whole. The first one is cut inside a section the reader knows, and
    // still no half-read window may come out of it.
    const std::vector<Case> cases = {
        {"cut short", "<SpectrumViewSettings><OpenPlots><SoftwarePvFGraphSettings>"},
        {"not XML", "FreqMode=1"},
        {"empty", ""},
        {"two roots", "<a/><b/>"},
    };
    // The messages are cleared per case, so the count of one belongs to this text and a second
    // message for the same failure would show.
    for (const Case& c : cases) {
        notifier.messages.clear();
        EXPECT_TRUE(SavedViewReader(9).ReadMemory(c.text, QStringLiteral("broken")).windows.empty()) << c.what;
        EXPECT_EQ(notifier.messages.size(), 1u) << c.what;
    }
    notifier.messages.clear();
    // A file that cannot be opened behaves like one that cannot be parsed: no windows and a single
    // message.
    EXPECT_TRUE(SavedViewReader(9).ReadFile(FilePath("missing.xml")).windows.empty());
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST_F(SavedView, AHostileFileReadsNothingFromOutside)
{
    ASSERT_TRUE(writeFile(FilePath("secret.txt"), "123456789"));
    ASSERT_TRUE(writeFile(FilePath("evil.dtd"), "<!ENTITY fromDtd \"777\">"));
    const QString hostile = FilePath("hostile.xml");
    // Two ways to outside content are tried: an external entity declared in the document itself,
    // and an entity that only the external DTD declares. Were they followed, CenterFreq would read
    // 123456789 and VScale 777. Both files do exist, so an empty result cannot come from a wrong
    // path.
    const QByteArray text = "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE SpectrumViewSettings SYSTEM \"file://" + FilePath("evil.dtd").toUtf8() +
                            "\" [\n<!ENTITY secret SYSTEM \"file://" + FilePath("secret.txt").toUtf8() +
                            "\">\n]>\n<SpectrumViewSettings><OpenPlots><SoftwarePvTGraphSettings>"
                            "<CenterFreq>&secret;</CenterFreq><VScale>&fromDtd;</VScale>"
                            "</SoftwarePvTGraphSettings></OpenPlots></SpectrumViewSettings>\n";
    ASSERT_TRUE(writeFile(hostile, text));
    graphtest::KeepAsSeed(hostile, QStringLiteral("hostile-entities.xml"));

    // A document type is refused where it stands: nothing of the two files arrives, and the
    // message names the file.
    const SavedViewContents contents = SavedViewReader(9).ReadFile(hostile);
    EXPECT_TRUE(contents.windows.empty());
    // Stops the test when there is no message, since the next check reads the first one.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_TRUE(notifier.messages[0].first.contains(QStringLiteral("hostile.xml (line 2")))
        << notifier.messages[0].first.toStdString();
}

TEST_F(SavedView, WrittenFilesPassXmllintAndPythonFindsRootListAndKeyOrder)
{
    TestWindowList view;
    for (const std::uint32_t command : kPlotCommands)
        view.Add(command);
    // Nine windows, every trace on: the benchmark's view.
    for (const std::uint32_t command : {kPowerVsFrequency, kRealTimeFft, kSweptSpectrogram, kFftDutyCycle})
        view.Add(command);
    for (TestWindowList::Window& window : view.windows) {
        for (int i = 0; i < window.settings->GetTraceCapacity(); ++i)
            window.settings->GetTrace(i)->SetOn(true);
    }
    // Window 6 is marked before window 1 on purpose: the selected file must still list 1 before 6.
    view.windows[6].selected = true;
    view.windows[1].selected = true;

    struct Case {
        const char* file;
        bool selectedOnly;
        std::vector<int> windows;
    };
    // The indexes in a case are the windows expected in the file, in file order. They drive both
    // the expected shape and the expected kinds after reading back.
    const std::vector<Case> cases = {
        {"nine-windows.xml", false, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        // Display order, not the order of selection.
        {"selected.xml", true, {1, 6}},
    };
    for (const Case& c : cases) {
        const QString path = FilePath(c.file);
        ASSERT_TRUE(graphview::SaveViewFile(view, path, c.selectedOnly)) << c.file;
        graphtest::KeepAsSeed(path, QString::fromUtf8(c.file));
        EXPECT_EQ(graphtest::LintStatus(path), 0) << c.file;

        // The expected shape is one line for the root, one for the list, then for each window a
        // section line with its keys in order, followed by one line per trace. The lines are
        // compared in sequence, so a trace written under the wrong section or ahead of its keys
        // fails.
        QStringList expected = {QStringLiteral("root SpectrumViewSettings"), QStringLiteral("list OpenPlots")};
        for (const int index : c.windows) {
            const CGraphSettings& settings = view.GetWindowSettings(index);
            const std::uint32_t command = view.windows[static_cast<std::size_t>(index)].command;
            const graphtest::PlotKind& kind = graphtest::PlotKindOf(command);
            // The common keys depend on whether these settings have channel power, so the list is
            // put together per window rather than once for the file.
            expected << QStringLiteral("section %1 %2")
                            .arg(QString::fromUtf8(kind.section),
                                 (kind.ownKeys + graphtest::CommonKeys(settings.HasChannelPower())).join(QLatin1Char(' ')));
            for (int i = 0; i < settings.GetTraceCapacity(); ++i)
                expected << QStringLiteral("trace %1 IsOn TraceType").arg(QString::fromUtf8(kind.traceElement));
        }
        EXPECT_THAT(graphtest::PythonShape(path), ElementsAreArray(expected)) << c.file;

        // Read back: the same kinds in the same order.
        const SavedViewContents contents = SavedViewReader(9).ReadFile(path);
        // The kinds are taken from the window list by index, so the reader is compared with what
        // was saved and not with a second copy of the list.
        std::vector<std::uint32_t> kinds;
        for (const int index : c.windows)
            kinds.push_back(view.windows[static_cast<std::size_t>(index)].command);
        EXPECT_EQ(kindsOf(contents), kinds) << c.file;
    }
    // A missing folder is not created; the save reports failure.
    EXPECT_FALSE(graphview::SaveViewFile(view, FilePath("no-folder/view.xml"), false));
}

TEST_F(SavedView, AddGraphWindowChecksTheViewAndTheLimits)
{
    struct Case {
        const char* what;
        int windowsBefore;
        std::uint32_t command;
        int pvfStreams, pvtStreams;
        graphview::Outcome outcome;
        bool added;
    };
    // In an outcome, done does not mean that a window was added. A full view or a reached limit
    // gives done with a message id and no window; only a command that is no graph command gives
    // done = false. The limits follow from the rows: nine windows, three power vs frequency
    // streams and one power vs time stream.
    const std::vector<Case> cases = {
        {"a first window", 0, kRealTimeFft, 0, 0, {true, 0}, true},
        {"a ninth window", 8, kSweptSpectrogram, 0, 0, {true, 0}, true},
        {"a tenth window", 9, kRealTimeFft, 0, 0, {true, savedview::kViewFullMessage}, false},
        {"a third power vs frequency stream", 1, kPowerVsFrequency, 2, 0, {true, 0}, true},
        {"a fourth power vs frequency stream", 1, kPowerVsFrequency, 3, 0, {true, savedview::kPowerVsFrequencyLimitMessage}, false},
        {"a second power vs time stream", 1, kPowerVsTime, 0, 1, {true, savedview::kPowerVsTimeLimitMessage}, false},
        {"other kinds have no limit", 1, kFftDutyCycle, 3, 1, {true, 0}, true},
        {"not a graph command", 1, 32786, 0, 0, {false, 0}, false},
    };
    for (const Case& c : cases) {
        // Needed at the start of each case, because the adjustments below add to what the case
        // before left behind.
        ResetCounts();
        GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, c.pvfStreams);
        GraphInstanceLimits::AdjustInstanceCount(kPowerVsTime, c.pvtStreams);
        TestWindowList view;
        for (int i = 0; i < c.windowsBefore; ++i)
            view.Add(kRealTimeFft, true);
        const graphview::Outcome outcome = graphview::AddGraphWindow(view, c.command);
        EXPECT_EQ(outcome.done, c.outcome.done) << c.what;
        EXPECT_EQ(outcome.messageId, c.outcome.messageId) << c.what;
        // Stops the test on a wrong count, as the checks below look at the last window and take it
        // for the new one.
        ASSERT_EQ(view.GetWindowCount(), c.windowsBefore + (c.added ? 1 : 0)) << c.what;
        // A refused command must leave the view as it was: no layout, no panel and no modified
        // mark.
        EXPECT_EQ(view.layouts, c.added ? 1 : 0) << c.what;
        EXPECT_EQ(view.panelShown, c.added ? 1 : 0) << c.what;
        EXPECT_EQ(view.modified, c.added) << c.what;
        if (c.added) {
            EXPECT_EQ(view.windows.back().command, c.command) << c.what;
            // The new window goes to the end and becomes the only selected one.
            for (int i = 0; i < view.GetWindowCount(); ++i)
                EXPECT_EQ(view.IsWindowSelected(i), i == view.GetWindowCount() - 1) << c.what;
        }
    }
}

TEST_F(SavedView, LoadViewFileFillsTheRoomAndSelectsTheFirstWindowMade)
{
    const QString path = FilePath("four-pvf.xml");
    const QString pvf = emptySection(CPlotSettingsPvF::kSection);
    // The unknown section stands first, so the first window made is not the first section of the
    // file.
    ASSERT_TRUE(writeFile(path, viewText({emptySection("Mystery"), pvf, pvf, pvf, pvf})));
    graphtest::KeepAsSeed(path, QStringLiteral("four-pvf.xml"));
    // Loading does not check the limits: four power vs frequency windows with three streams open.
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, 3);

    TestWindowList empty;
    graphview::Outcome outcome = graphview::LoadViewFile(empty, path);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.messageId, 0);
    EXPECT_THAT(empty.Commands(), ElementsAre(kPowerVsFrequency, kPowerVsFrequency, kPowerVsFrequency, kPowerVsFrequency));
    EXPECT_TRUE(empty.windows[0].selected);
    EXPECT_FALSE(empty.windows[0].unselectedColours);
    for (std::size_t i = 1; i < empty.windows.size(); ++i) {
        EXPECT_FALSE(empty.windows[i].selected) << i;
        EXPECT_TRUE(empty.windows[i].unselectedColours) << i;
    }
    // One layout for the whole file, not one for each of the four windows.
    EXPECT_EQ(empty.layouts, 1);
    EXPECT_TRUE(empty.windows[0].settings->IsLoaded());

    TestWindowList almostFull;
    // Seven windows leave room for two of the file's four: 7 + 2 = 9. A partly loaded file still
    // counts as done, and the message id tells that sections were left over.
    for (int i = 0; i < 7; ++i)
        almostFull.Add(kRealTimeFft);
    outcome = graphview::LoadViewFile(almostFull, path);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.messageId, savedview::kViewFullMessage);
    EXPECT_EQ(almostFull.GetWindowCount(), 9);

    TestWindowList untouched;
    outcome = graphview::LoadViewFile(untouched, FilePath("missing.xml"));
    // Nothing could be read, so done is false and the view is not laid out again.
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(untouched.layouts, 0);
}

TEST_F(SavedView, ValuesNoPanelAcceptsAreReplacedByDefaultsAndListed)
{
    // A scale of -5 blanked every plot; "abc" read as 0 dBm. The duty-cycle plot keeps per cent
    // and the spectrogram dBm in the same keys: their own ranges hold.
    const QString path = FilePath("bad-values.xml");
    // The same number can be right in one kind and wrong in another. VScale 0 is accepted for the
    // duty cycle and -105 for the spectrogram, while -5 is refused for power vs frequency and 101
    // for the duty cycle.
    ASSERT_TRUE(writeFile(path, viewText({Section(CPlotSettingsPvF::kSection, Key("VScale", "-5") + Key("RefLevel", "abc")),
                                          Section(CPlotSettingsFFTDC::kSection, Key("RefLevel", "60") + Key("VScale", "0")),
                                          Section(CPlotSettingsSpec::kSection, Key("RefLevel", "-35") + Key("VScale", "-105")),
                                          Section(CPlotSettingsFFTDC::kSection, Key("VScale", "101"))})));
    graphtest::KeepAsSeed(path, QStringLiteral("bad-values.xml"));
    const SavedViewContents contents = SavedViewReader(9).ReadFile(path);
    // A refused value costs the window nothing but that value: all four sections still become
    // windows.
    ASSERT_EQ(contents.windows.size(), 4u);
    // The notes follow the order in which the keys are read, not their order in the file: RefLevel
    // comes first although the first section has VScale in front of it. The two values the duty
    // cycle accepts are not listed.
    EXPECT_EQ(contents.rejectedValues, (QStringList{QStringLiteral("RefLevel abc"), QStringLiteral("VScale -5"),
                                                    QStringLiteral("VScale 101")}));
    const CGraphSettings& pvf = *contents.windows[0].settings;
    EXPECT_EQ(pvf.GetVScale(), CGraphSettings::GetDefaultVScale());
    EXPECT_EQ(pvf.GetRefLevel(), CGraphSettings::GetDefaultRefLevel());
    EXPECT_EQ(contents.windows[1].settings->GetRefLevel(), 60);
    EXPECT_EQ(contents.windows[1].settings->GetVScale(), 0);
    EXPECT_EQ(contents.windows[2].settings->GetVScale(), -105);
    EXPECT_EQ(contents.windows[3].settings->GetVScale(), CPlotSettingsFFTDC::kDefaultBottom);

    // A clean file gives no note (the note's text is the spectrum view tests').
    const QString clean = FilePath("clean.xml");
    ASSERT_TRUE(writeFile(clean, viewText({Section(CPlotSettingsPvF::kSection, Key("VScale", "5"))})));
    TestWindowList second;
    EXPECT_TRUE(graphview::LoadViewFile(second, clean).note.isEmpty());
    EXPECT_TRUE(SavedViewReader(9).ReadFile(clean).rejectedValues.isEmpty());
}

TEST_F(SavedView, SaveViewAsKeepsTheNameOneFileInTheFolder)
{
    TestWindowList view;
    view.Add(kPowerVsTime);
    const std::filesystem::path base = folder.path().toStdString();
    struct Case {
        const char* what;
        QString name;
        bool written;
        std::string file;
    };
    // The name gets .xml appended and has to remain a single file name. That is why two dots pass,
    // as they become the ordinary file "...xml", while a slash anywhere or a NUL is refused.
    const std::vector<Case> cases = {
        {"a plain name", QStringLiteral("Lab"), true, "Lab.xml"},
        {"non-ASCII", QStringLiteral("Büro 2"), true, "Büro 2.xml"},
        {"dots", QStringLiteral(".."), true, "...xml"},
        {"a folder part", QStringLiteral("a/b"), false, ""},
        {"an absolute path", QStringLiteral("/tmp/x"), false, ""},
        {"a NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false, ""},
    };
    for (const Case& c : cases) {
        // Set again for each case, because a successful save clears it. A refused name has to
        // leave it set, so that unsaved changes are still known.
        view.modified = true;
        EXPECT_EQ(graphview::SaveViewAs(view, base, c.name), c.written) << c.what;
        EXPECT_EQ(view.modified, !c.written) << c.what;
        if (c.written) {
            EXPECT_TRUE(std::filesystem::exists(base / c.file)) << c.what;
        }
    }
    // This covers two refused names: a folder made for "a/b", and a file cut off at the NUL, which
    // would also be called "a".
    EXPECT_FALSE(std::filesystem::exists(base / "a"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.xml"));
}

TEST_F(SavedView, DuplicateWindowGivesEqualSettings)
{
    TestWindowList view;
    for (const std::uint32_t command : kPlotCommands) {
        view.Add(command);
        // The reference stays good to the end of the pass: the window owns the settings through a
        // pointer, and the next window is added only in the following pass.
        CGraphSettings& settings = *view.windows.back().settings;
        settings.SetMarkerOn(true);
        settings.SetRefLevel(4);  // a level, and a per cent of the duty-cycle plot
        settings.GetTrace(0)->SetOn(true);
        const std::unique_ptr<CGraphSettings> copy = graphview::DuplicateWindow(view, view.GetWindowCount() - 1);
        ASSERT_NE(copy, nullptr) << command;
        // The comparison goes through the view file's bytes, so it covers the fields a view file
        // stores and no others.
        EXPECT_EQ(graphtest::ViewBytes(*copy), graphtest::ViewBytes(settings)) << command;
        EXPECT_NE(copy.get(), &settings);
    }
    // A kind whose settings are not made here yet.
    view.windows.push_back({kSnr, std::make_unique<CPlotSettingsPvT>()});
    EXPECT_EQ(graphview::DuplicateWindow(view, view.GetWindowCount() - 1), nullptr);
}

TEST_F(SavedView, TheFirstMatchingRowDecidesTheCopy)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> chain;
        int windows;
        int pvfStreams, pvtStreams;
        bool allowed;
        int messageId;
    };
    // A chain holds the window's own command and those it counts as. The table is walked row by
    // row, and the first row whose command is anywhere in the chain decides alone. With power vs
    // frequency at its limit of 3, a chain that also holds real-time FFT is allowed, because that
    // row comes first. A refusal without a matching row has no message.
    const std::vector<Case> cases = {
        {"real-time FFT", {kRealTimeFft}, 3, 3, 1, true, 0},
        {"FFT duty cycle counts as real-time FFT", {kFftDutyCycle, kRealTimeFft}, 3, 0, 0, true, 0},
        {"SNR counts as devices vs channel", {kSnr, kDevicesVsChannel}, 3, 0, 0, true, 0},
        {"power vs frequency below its limit", {kPowerVsFrequency}, 3, 2, 0, true, 0},
        {"power vs frequency at its limit", {kPowerVsFrequency}, 3, 3, 0, false, savedview::kPowerVsFrequencyLimitMessage},
        {"power vs time at its limit", {kPowerVsTime}, 3, 0, 1, false, savedview::kPowerVsTimeLimitMessage},
        // Table order, not chain order: the real-time FFT row comes before power vs frequency,
        // power vs time before power vs frequency.
        {"a row earlier in the table decides", {kPowerVsFrequency, kRealTimeFft}, 3, 3, 0, true, 0},
        {"power vs time's row first", {kPowerVsFrequency, kPowerVsTime}, 3, 0, 1, false, savedview::kPowerVsTimeLimitMessage},
        {"a full view", {kRealTimeFft}, 9, 0, 0, false, savedview::kViewFullMessage},
        {"a kind no row knows", {32786}, 3, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        ResetCounts();
        GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, c.pvfStreams);
        GraphInstanceLimits::AdjustInstanceCount(kPowerVsTime, c.pvtStreams);
        // The number of windows is passed in, so a full view can be tested without building nine
        // windows.
        const GraphInstanceLimits::CopyCheck check = GraphInstanceLimits::CanCopyWindow(c.chain, c.windows);
        EXPECT_EQ(check.allowed, c.allowed) << c.what;
        EXPECT_EQ(check.messageId, c.messageId) << c.what;
    }

    ResetCounts();
    TestWindowList view;
    view.Add(kFftDutyCycle);
    // From here on the check goes through a window list and an index, and the chain has to be
    // found from the window there.
    GraphInstanceLimits::CopyCheck check = graphview::CanCopyWindow(view, 0);
    EXPECT_TRUE(check.allowed);
    view.Add(kPowerVsTime);
    // The stream is counted by hand here. With 1 the limit is reached, and the power vs time
    // window can no longer be copied.
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsTime, 1);
    check = graphview::CanCopyWindow(view, 1);
    EXPECT_FALSE(check.allowed);
    EXPECT_EQ(check.messageId, savedview::kPowerVsTimeLimitMessage);
}

TEST_F(SavedView, InstanceCountsStayWithinZeroAndTheLimit)
{
    EXPECT_EQ(GraphInstanceLimits::CheckInstanceLimit(kPowerVsFrequency), 0);
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, 1);
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, 1);
    // Two streams are open and a third is still allowed. The check asks whether one more may
    // start, so it gives the message from a count of 3 on, and giving one stream back clears it.
    EXPECT_EQ(GraphInstanceLimits::CheckInstanceLimit(kPowerVsFrequency), 0);
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, 1);
    EXPECT_EQ(GraphInstanceLimits::CheckInstanceLimit(kPowerVsFrequency), savedview::kPowerVsFrequencyLimitMessage);
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsFrequency, -1);
    EXPECT_EQ(GraphInstanceLimits::CheckInstanceLimit(kPowerVsFrequency), 0);
    // A window that counts itself out twice does not open room for a fourth stream.
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsTime, -1);
    // The count stops at 0. Had it gone to -1, the next stream would bring it only to 0 and the
    // check below would allow one too many.
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(kPowerVsTime), 0);
    GraphInstanceLimits::AdjustInstanceCount(kPowerVsTime, 1);
    EXPECT_EQ(GraphInstanceLimits::CheckInstanceLimit(kPowerVsTime), savedview::kPowerVsTimeLimitMessage);
    // Kinds without a limit.
    GraphInstanceLimits::AdjustInstanceCount(kRealTimeFft, 50);
    // Adjusting a kind without a limit has no effect, so its count says nothing about how many
    // windows are open.
    EXPECT_EQ(GraphInstanceLimits::GetInstanceCount(kRealTimeFft), 0);
    EXPECT_EQ(GraphInstanceLimits::CheckInstanceLimit(kRealTimeFft), 0);
}

}  // namespace

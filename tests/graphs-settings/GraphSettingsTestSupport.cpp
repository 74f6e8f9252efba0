/*
 * Gives the graph settings tests their fixture, the expected facts of each plot kind, and the ways
 * in and out of XML. A test builds text with Key and Section, parses it with ParsedXml and loads
 * it into settings from MakeSettings; the way back runs through ViewBytes and LoadFromViewBytes.
 * MakeSettings finds its kinds in the graph-type table, so the fixture's constructor has to
 * register them first. Files written by tests can be checked by outside programs and kept as fuzz
 * seeds. TestWindowList stands in for a real view and records what is asked of it.
 */
#include "GraphSettingsTestSupport.h"

#include "common/ProgramRun.h"
#include "common/XercesTestEnvironment.h"
#include "ports/GraphTypeTable.h"
#include "settings/PlotSettingsKinds.h"
#include "viewfile/SavedViewFormat.h"
#include "viewfile/SavedViewWriter.h"
#include "xml/BXmlNodeList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace graphtest {

// Runs for every test, after the manager, the sink and the notifier have been built as members, so
// registering is repeated many times within one process.
GraphSettingsTest::GraphSettingsTest()
{
    RegisterPlotSettingsKinds();
}

const BBCBand& GraphSettingsTest::MonitoredBand(const char* name) const
{
    // Returned when the band is missing, so the caller always gets a valid reference. The check is
    // non-fatal because ASSERT macros only work in functions returning void.
    static const BBCBand none;
    const BBCBand* band = bbc.Manager().GetMonitoredBandByName(QString::fromUtf8(name));
    EXPECT_NE(band, nullptr) << name << " is not monitored";
    return band != nullptr ? *band : none;
}

const std::vector<PlotKind>& PlotKinds()
{
    using namespace graphcommand;
    constexpr std::int64_t ref = CGraphSettings::GetDefaultRefLevel();
    constexpr std::int64_t scale = CGraphSettings::GetDefaultVScale();
    // Static, so the references PlotKindOf returns stay valid. Duty cycle and spectrogram have
    // amplitude defaults of their own; the other kinds share the common ones.
    static const std::vector<PlotKind> kinds = {
        {kRealTimeFft, "RealTimeFFTGraphSettings", "RealtimeFFTTrace", {}, true, false, true, ref, scale, {1, 0, 2}},
        {kFftDutyCycle, "FFTDutyCycleGraphSettings", "FFTDutyCycleTrace", {}, false, false, true, 100, 0, {5, 3, 4}},
        {kSweptSpectrogram, "SweptSpectogramSettings", "SweptSpectogramTrace", {}, false, false, true, -35, -105, {1}},
        {kPowerVsTime, "SoftwarePvTGraphSettings", "SoftwarePvTTrace",
         {"SweepTime", "RBW", "TriggerType", "TriggerValue", "TriggerDelay"}, false, true, false, ref, scale, {1}},
        {kPowerVsFrequency, "SoftwarePvFGraphSettings", "SoftwarePvFTrace",
         {"AutoCouple", "RBW", "TriggerType", "TriggerValue"}, true, true, false, ref, scale, {1, 2, 0}},
    };
    return kinds;
}

const PlotKind& PlotKindOf(std::uint32_t command)
{
    for (const PlotKind& kind : PlotKinds()) {
        if (kind.command == command)
            return kind;
    }
    ADD_FAILURE() << command << " is no plot kind";
    return PlotKinds().front();
}

// Gives null for a command without a row and for a row that cannot make settings.
std::unique_ptr<CGraphSettings> MakeSettings(std::uint32_t command)
{
    const GraphTypeEntry* kind = FindGraphType(command);
    return kind != nullptr && kind->makeSettings != nullptr ? kind->makeSettings() : nullptr;
}

// The root is read from the document, so m_document must stay declared before m_root: members are
// built in the order of declaration.
ParsedXml::ParsedXml(const QString& text) : m_root(m_document.LoadFromMemory(text.toUtf8(), QStringLiteral("test")))
{
}

QString Section(const char* name, const QString& body)
{
    // Both arguments are filled in at once, so a percent sign with a digit in the body is left
    // alone. The body is not escaped, which lets sections nest but means plain text must already
    // be valid XML.
    return QStringLiteral("<%1>%2</%1>").arg(QString::fromUtf8(name), body);
}

QString Key(const char* name, const QString& value)
{
    return Section(name, value);
}

QByteArray ViewBytes(const CGraphSettings& settings)
{
    SavedViewWriter writer;
    writer.Add(settings);
    return writer.SaveToMemory();
}

void LoadFromViewBytes(const QByteArray& bytes, CGraphSettings& settings)
{
    BXmlDocument document;
    const BXmlElement root = document.LoadFromMemory(bytes, QStringLiteral("round trip"));
    const BXmlElement section = root.GetChildren(savedview::kListElement).GetItem(0);
    // A failure leaves only this helper; the caller goes on with its settings unloaded.
    ASSERT_TRUE(section) << bytes.toStdString();
    settings.Load(section);
}

QStringList CommonKeys(bool channelPower)
{
    QStringList keys = {
        QStringLiteral("FreqMode"),         QStringLiteral("BandId"),
        QStringLiteral("CenterFreq"),       QStringLiteral("FreqSpan"),
        QStringLiteral("RefLevel"),         QStringLiteral("VScale"),
        QStringLiteral("MarkerOn"),         QStringLiteral("MarkerType"),
        QStringLiteral("MarkerTraceIndex"), QStringLiteral("MarkerValue"),
        QStringLiteral("MarkerRValue"),     QStringLiteral("HoveroverToolTipOn"),
        QStringLiteral("ChannelIdentifier"), QStringLiteral("ChannelIdentifierOn"),
    };
    // The channel power key belongs between the common keys and the traces, so it cannot simply be
    // appended to the result.
    if (channelPower)
        keys << QStringLiteral("ChannelPowerTraceIndex");
    keys << QStringLiteral("TraceSettings");
    return keys;
}

QStringList PythonShape(const QString& path)
{
    const testcommon::ProgramRun run = testcommon::RunProgram(
        {"python3", TEST_SOURCE_DIR "/graphs-settings/check_saved_view.py", path.toStdString()});
    if (run.status != 0)
        return {};
    // The output ends in a line break, which would otherwise add an empty last line.
    return QString::fromStdString(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int LintStatus(const QString& path)
{
    return testcommon::RunProgram({"xmllint", "--noout", path.toStdString()}).status;
}

void KeepAsSeed(const QString& path, const QString& seedName)
{
    const QString folder = QStringLiteral(TEST_BINARY_DIR "/fuzz/seeds/fuzz_graphs_saved_view");
    QDir().mkpath(folder);
    const QString seed = QDir(folder).filePath(seedName);
    // QFile::copy does not overwrite, so a seed left by an earlier run would make the copy fail.
    QFile::remove(seed);
    EXPECT_TRUE(QFile::copy(path, seed)) << seed.toStdString();
}

const CGraphSettings& TestWindowList::GetWindowSettings(int index) const
{
    // The settings are held by pointer, so this reference survives the list growing. A bad index
    // throws.
    return *windows.at(static_cast<std::size_t>(index)).settings;
}

bool TestWindowList::IsWindowSelected(int index) const
{
    return windows.at(static_cast<std::size_t>(index)).selected;
}

// Lists the window's own kind first and then the kind it derives from, so an SNR window answers
// with kSnr and kDevicesVsChannel.
std::vector<std::uint32_t> TestWindowList::GetKindChain(int index) const
{
    using namespace graphcommand;
    const std::uint32_t command = windows.at(static_cast<std::size_t>(index)).command;
    switch (command) {
    case kFftDutyCycle:
        return {command, kRealTimeFft};
    case kInterferencePower:
    case kSnr:
        return {command, kDevicesVsChannel};
    default:
        return {command};
    }
}

bool TestWindowList::AppendWindow(const GraphTypeEntry& kind, std::unique_ptr<CGraphSettings> settings)
{
    // Null settings ask for the kind's defaults. If the kind cannot make any, nothing is appended
    // and the answer is false.
    if (!settings && kind.makeSettings != nullptr)
        settings = kind.makeSettings();
    if (!settings)
        return false;
    windows.push_back({kind.commandId, std::move(settings)});
    return true;
}

void TestWindowList::SelectExclusively(int index)
{
    for (Window& window : windows)
        window.selected = false;
    windows.at(static_cast<std::size_t>(index)).selected = true;
}

void TestWindowList::ShowUnselected(int index)
{
    windows.at(static_cast<std::size_t>(index)).unselectedColours = true;
}

void TestWindowList::Add(std::uint32_t command, bool selectedToo)
{
    const GraphTypeEntry* kind = FindGraphType(command);
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(AppendWindow(*kind, nullptr));
    // back() is the new window only because the append was asserted just before.
    windows.back().selected = selectedToo;
}

std::vector<std::uint32_t> TestWindowList::Commands() const
{
    std::vector<std::uint32_t> commands;
    for (const Window& window : windows)
        commands.push_back(window.command);
    return commands;
}

}  // namespace graphtest

#pragma once
// Shared pieces of the graph settings tests: the program's band/channel manager on the fake
// session, the plot kinds registered in the graph-type table, a band-warning sink that counts,
// XML text parsed into elements, a window list over plain settings, and the checks of files
// written (xmllint, Python's ElementTree) with their copies as fuzzing seeds.

#include "common/ProgramBbcManager.h"
#include "common/RecordingNotifier.h"
#include "settings/BandWarningSink.h"
#include "settings/CGraphSettings.h"
#include "viewfile/GraphWindowList.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace graphtest {

class CountingBandSink : public BandWarningSink {
public:
    CountingBandSink() : m_previous(BandWarningSink::Install(this)) {}
    ~CountingBandSink() override { BandWarningSink::Install(m_previous); }
    CountingBandSink(const CountingBandSink&) = delete;
    CountingBandSink& operator=(const CountingBandSink&) = delete;

    void ShowBandWarning() override { ++requests; }
    int requests = 0;

private:
    BandWarningSink* m_previous;
};

// The manager, the registered kinds, the sink and a notifier for every test.
class GraphSettingsTest : public ::testing::Test {
protected:
    GraphSettingsTest();

    const BBCBand& MonitoredBand(const char* name) const;

    testcommon::ProgramBbcManager bbc;
    CountingBandSink bandWarnings;
    RecordingNotifier notifier;
};

// What the tests expect of each plot kind.
struct PlotKind {
    std::uint32_t command;
    const char* section;
    const char* traceElement;
    // The kind's keys before the common ones.
    QStringList ownKeys;
    bool channelPower;
    bool trigger;
    bool hover;
    std::int64_t refLevel, vScale;
    std::vector<std::int16_t> traceTypes;
};
const std::vector<PlotKind>& PlotKinds();
const PlotKind& PlotKindOf(std::uint32_t command);
// New settings through the graph-type table's row.
std::unique_ptr<CGraphSettings> MakeSettings(std::uint32_t command);

// XML text parsed; the elements live as long as this.
class ParsedXml {
public:
    explicit ParsedXml(const QString& text);
    BXmlElement Root() const { return m_root; }

private:
    BXmlDocument m_document;
    BXmlElement m_root;
};

// A section element of that name around the body.
QString Section(const char* name, const QString& body);
// The text of one key element.
QString Key(const char* name, const QString& value);

// The one-window view file of the settings (root, list, section), as bytes.
QByteArray ViewBytes(const CGraphSettings& settings);
// The settings' section loaded into settings of the same kind, from the view file's bytes.
void LoadFromViewBytes(const QByteArray& bytes, CGraphSettings& settings);

// The common keys in their order, with or without the channel power trace.
QStringList CommonKeys(bool channelPower);

// The lines the Python reader prints for the file (empty when it could not run).
QStringList PythonShape(const QString& path);
// xmllint --noout's exit status for the file (-1 when it could not run).
int LintStatus(const QString& path);
// Keeps a copy of a view file written by a test as a seed of the saved-view fuzz target, in
// the build folder (fuzz/seeds/fuzz_graphs_saved_view/ of the sources holds the last copies).
void KeepAsSeed(const QString& path, const QString& seedName);

// A spectrum view's windows as plain settings: what the view operations ask, recorded.
class TestWindowList : public GraphWindowList {
public:
    struct Window {
        std::uint32_t command = 0;
        std::unique_ptr<CGraphSettings> settings;
        bool selected = false;
        bool unselectedColours = false;
    };

    int GetWindowCount() const override { return static_cast<int>(windows.size()); }
    const CGraphSettings& GetWindowSettings(int index) const override;
    bool IsWindowSelected(int index) const override;
    // As the window classes derive: the FFT duty cycle window from the real-time FFT window, the
    // interference power and SNR windows from the devices vs channel window.
    std::vector<std::uint32_t> GetKindChain(int index) const override;
    bool AppendWindow(const GraphTypeEntry& kind, std::unique_ptr<CGraphSettings> settings) override;
    void SelectExclusively(int index) override;
    void ShowUnselected(int index) override;
    void LayoutWindows() override { ++layouts; }
    void ShowControlPanel() override { ++panelShown; }
    void SetModified(bool on) override { modified = on; }

    // Appends a window of the command's kind with default settings.
    void Add(std::uint32_t command, bool selectedToo = false);
    std::vector<std::uint32_t> Commands() const;

    std::vector<Window> windows;
    int layouts = 0;
    int panelShown = 0;
    bool modified = false;
};

}  // namespace graphtest

#pragma once
// Shared pieces of the panel tests: the program's band/channel manager on the fake session in
// three set-ups (the default Wi-Fi plan on 2.4 GHz; the 2.4 GHz and every 5 GHz plan; seventeen
// small 5 GHz bands of definitions of the test's own), the fake's radio rate of 40 000 kHz,
// the off text the trace rows show, and printing of QStrings.

#include "StandardPanel.h"
#include "common/EnglishLanguageTree.h"
#include "common/ProgramBbcManager.h"
#include "common/TestPictures.h"
#include "support/StringTable.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"

#include <QApplication>
#include <QTest>

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace paneltest {

inline constexpr std::int64_t kMHz = 1'000'000;

// The controls of the forms the rows show in their value cells.
inline constexpr int kOnRadio = 1049;
inline constexpr int kOffRadio = 1050;
inline constexpr int kColourButton = 1051;
inline constexpr int kFirstButtonControl = 1052;
inline constexpr int kCheckControl = 1053;
inline constexpr int kComboControl = 1054;
inline constexpr int kToolStrip = 2055;
inline constexpr int kRadioRateKHz = 40'000;
inline constexpr int kSeventeenBands = 17;
inline constexpr int kChannelsPerBand = 3;

// The 2.4 GHz plan with every channel and the plan with every 5 GHz channel, bands following
// the plans: the four Wi-Fi bands are monitored with their channels.
testcommon::ProgramBbcManager::Preparation AllWifiPlans();

// A program folder whose definitions hold seventeen 5 GHz bands of three channels each
// ("Band 01" with "Band 01 Ch 1" to "Band 01 Ch 3", ...), and the preparation that monitors
// all of them with every channel (through the user-configured 5 GHz plan).
class SeventeenBands {
public:
    SeventeenBands();
    std::filesystem::path ProgramFolder() const { return m_folder.path().toStdString(); }
    testcommon::ProgramBbcManager::Preparation Preparation() const;

private:
    QTemporaryDir m_folder;
};

// The manager (in the set-up given), a radio rate, and the texts the rows need.
class PanelWorld {
public:
    explicit PanelWorld(const std::filesystem::path& programFolder = testcommon::ProgramBbcManager::ShippedProgramFolder(),
                        const testcommon::ProgramBbcManager::Preparation& prepare = {});
    ~PanelWorld();
    PanelWorld(const PanelWorld&) = delete;
    PanelWorld& operator=(const PanelWorld&) = delete;

    BBCManager& Manager() const { return bbc.Manager(); }
    const BBCBand& MonitoredBand(const QString& name) const;

    testcommon::ProgramBbcManager bbc;
};

// A panel shown offscreen over the English language library's forms (a panel without a parent
// on its own, a panel in the control bar where the bar shows it), and the user's ways into its
// rows.
class ShownPanel {
public:
    explicit ShownPanel(CGraphControl& panel, QSize size = QSize(380, 620));
    // Paints now, so that every visible row made its form.
    void Paint();
    // A click at the middle of the row's caption or value cell.
    void ClickRow(CPropGridItem* row, int column = PropGrid::kCaptionColumn);
    // Types into a numeric row's in-place edit and presses Enter.
    void Type(CPropGridItem* row, const QString& text);
    // A control of the form a row shows in its value cell ("c" and its id), or null.
    template <typename Control>
    Control* FormControl(CPropGridItem* row, int id) const
    {
        QWidget* form = row != nullptr ? m_panel.Grid().itemWidget(row, PropGrid::kValueColumn) : nullptr;
        return form != nullptr ? form->findChild<Control*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    // Clicks the control at its middle; a radio or check box at its indicator.
    static void Click(QWidget* control);
    // The picture of the panel, saved as pictures/graphs-panels/<name>.png.
    QImage Picture(const QString& name);

private:
    CGraphControl& m_panel;
};

}  // namespace paneltest

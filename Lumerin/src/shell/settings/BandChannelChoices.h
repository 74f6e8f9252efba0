#pragma once
// What the two band and channel pages decide, without windows: the fixed tables of plan
// choices (RFID and Wi-Fi), which line the current settings match, the state of every control
// for a line, and applying a line into the band and channel manager's settings.
#include "bbc/BBCChannelIDList.h"

#include <QString>
#include <QStringList>

#include <array>

class BBCManager;

namespace band_choices {

inline constexpr int kNoRow = -1;

// Text forms of the built-in plan and band ids by their last three digits (30 → "...9011-123456789030").
QString PlanId(int suffix);
QString BandId(int suffix);

// Editable only while live, on this console's own session, with the definitions loaded.
bool IsEditable(int state, bool slaveSession, bool definitionsLoaded);

// One band check box with its selector (if it has one).
struct BandControl {
    bool ticked = false;
    bool enabled = false;
    // The selector's plan to show ticked ("" ticks none); locked when the band is not ticked.
    QString selection;
    bool selectorEnabled = false;
    // The sensor can receive the band (false: marked so, and offered only to be unticked).
    bool received = true;
};

enum class ApplyResult {
    Applied,
    AppliedWithoutChannels,  // a built-in line whose plans hold no channel (message 678)
    NoBandTicked,            // the user-defined line without a band (message 491): nothing changed
    Unchanged,               // the definitions did not load: nothing to apply
};

// --- RFID: lines 3048-3052; bands US (...020), Europe (...022), Japan (...021).
inline constexpr int kRfidRegions = 3;
inline constexpr int kRfidUserRow = 4;
struct RfidRow {
    int textId;
    std::array<int, kRfidRegions> plans;  // 0: none
};
inline constexpr std::array<RfidRow, 5> kRfidRows = {{
    {3048, {30, 0, 0}},
    {3049, {0, 31, 0}},
    {3050, {0, 0, 32}},
    {3051, {30, 31, 32}},
    {3052, {33, 34, 35}},
}};
inline constexpr std::array<int, kRfidRegions> kRfidBands = {20, 22, 21};

struct RfidChoice {
    int row = kRfidUserRow;
    std::array<QString, kRfidRegions> regionPlans;
};
RfidChoice FindRfidChoice(BBCManager& manager);

struct RfidControls {
    bool comboEnabled = false;
    std::array<BandControl, kRfidRegions> bands;
};
// row: the combo's line, or kNoRow (then the current choice's plans).
RfidControls RfidControlsFor(BBCManager& manager, int row, bool editable);

// How many of a built-in line's plans the sensor cannot receive (0 for the user-defined line,
// whose bands the user ticks), and how many plans the line has.
int UnreceivedRfidPlanCount(const BBCManager& manager, int row);
int RfidLinePlanCount(int row);

// The names of the line's plans whose band the line needs (ticked) but the sensor cannot receive.
QStringList UnreceivableRfidPlans(const BBCManager& manager, int row, const std::array<bool, kRfidRegions>& ticked);

// ticked: the band checks; channels: each region selector's ticked channels.
ApplyResult ApplyRfid(BBCManager& manager, int row, const std::array<bool, kRfidRegions>& ticked,
                      const std::array<BBCChannelIDList, kRfidRegions>& channels);

// --- Wi-Fi: lines 3038-3043; band checks ...014 (2.4 GHz), ...015, ...016, ...018, ...019.
inline constexpr int kWifiBandCount = 5;
inline constexpr int kWifiUserRow = 5;
struct WifiRow {
    int textId;
    int plan24;
    int plan5;
};
inline constexpr std::array<WifiRow, 6> kWifiRows = {{
    {3038, 14, 19},
    {3039, 15, 20},
    {3040, 15, 22},
    {3041, 16, 21},
    {3042, 17, 23},
    {3043, 18, 24},
}};
inline constexpr std::array<int, kWifiBandCount> kWifiBands = {14, 15, 16, 18, 19};

struct WifiChoice {
    int row = kNoRow;
    bool use24 = false;
    bool use5 = false;
    // The last selected plans of each column (what the page shows without a line).
    QString plan24;
    QString plan5;
};
WifiChoice FindWifiChoice(const BBCChannelIDList& selectedPlans);

struct WifiControls {
    bool comboEnabled = false;
    bool rangesEnabled = false;
    bool ticked24 = false;
    bool ticked5 = false;
    std::array<BandControl, kWifiBandCount> bands;
};
// ticked24, ticked5: the range checks as they stand (the user-defined line ticks both).
WifiControls WifiControlsFor(BBCManager& manager, int row, bool editable, bool ticked24, bool ticked5);

// channels24: the 2.4 GHz selector's ticked channels; channels5: those of the three 5 GHz ones.
ApplyResult ApplyWifi(BBCManager& manager, int row, bool ticked24, bool ticked5,
                      const std::array<bool, kWifiBandCount>& bandTicks, const BBCChannelIDList& channels24,
                      const BBCChannelIDList& channels5);

}  // namespace band_choices

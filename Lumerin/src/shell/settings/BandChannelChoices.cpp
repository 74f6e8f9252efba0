/*
 * Translates between the rows and ticks of the RFID and Wi-Fi choices and the channel plans and
 * bands selected in a BBCManager. The Find functions read the selected ids back into a row, the
 * ControlsFor functions work out what to show for a row, and the Apply functions write a row to
 * the manager. A built-in row lets the bands follow its plans, while the user row sets the bands
 * itself and hands over channels for the user plans. No state is kept here: the manager's two id
 * lists are shared, and the Apply functions change them in place.
 */
#include "settings/BandChannelChoices.h"

#include "bbc/BBCChannelPlan.h"
#include "bbc/BBCManager.h"
#include "session/BSensorStateMachine.h"

#include <algorithm>

namespace band_choices {

namespace {

constexpr int kWifi24Band = 14;
// The order is that of the regions: ApplyRfid pairs an entry with the band at the same index in
// kRfidBands, and FindRfidChoice takes an index in the built-in array as the row.
constexpr int kRfidUserPlans[] = {33, 34, 35};
constexpr int kRfidBuiltInPlans[] = {30, 31, 32};
constexpr int kWifiUserPlan24 = 18;
constexpr int kWifiUserPlan5 = 24;

QString suffixed(const char* prefix, int suffix)
{
    // Pads to three digits, so 14 gives 014 and the id keeps its length; this holds up to 999.
    return QLatin1String(prefix) + QStringLiteral("%1").arg(suffix, 3, 10, QLatin1Char('0'));
}

BBCChannelizationID idOf(const QString& text)
{
    return BBCChannelizationID(QStringView(text));
}

bool holds(const BBCChannelIDList& list, const QString& text)
{
    return list.Contains(idOf(text));
}

// The plan that text names needs the band.
bool planNeedsBand(const BBCManager& manager, const QString& planText, int band)
{
    // No plan text, or an id the manager does not find, counts as needing no band.
    const BBCChannelPlan* plan = planText.isEmpty() ? nullptr : manager.FindChannelPlan(planText);
    return plan != nullptr && holds(plan->GetBandIds(), BandId(band));
}

// The plan's text, or "" for no plan.
QString planText(int suffix)
{
    return suffix != 0 ? PlanId(suffix) : QString();
}

void setBand(BBCChannelIDList& bands, int band, bool ticked)
{
    if (ticked) {
        bands.AddUnique(idOf(BandId(band)));
    } else {
        bands.Remove(idOf(BandId(band)));
    }
}

// A built-in line: the bands follow the plans again; no channel in them is worth a word.
ApplyResult followPlans(BBCManager& manager)
{
    manager.SetBandsFollowChannelPlan(true);
    BBCChannelIDList channels;
    // Only an empty list that was collected successfully is reported; if the collection fails or
    // following did not take hold, the result is plain Applied.
    if (manager.GetBandsFollowChannelPlan() && manager.CollectSelectedChannelIds(channels) && channels.empty()) {
        return ApplyResult::AppliedWithoutChannels;
    }
    return ApplyResult::Applied;
}

void fillSelectorState(BandControl& band, bool user, bool editable, const QString& plan)
{
    // Reads band.ticked, so the caller must have set it. An unticked band shows no plan, and its
    // selector is off even on the user row.
    band.selection = band.ticked ? plan : QString();
    band.enabled = user && editable;
    band.selectorEnabled = band.enabled && band.ticked;
}

}  // namespace

QString PlanId(int suffix)
{
    return suffixed("12345678-1234-5678-9011-123456789", suffix);
}

QString BandId(int suffix)
{
    // The fourth group differs from PlanId, so equal suffixes still give different ids: plan 14
    // and band 14 never compare equal.
    return suffixed("12345678-1234-5678-9012-123456789", suffix);
}

bool IsEditable(int state, bool slaveSession, bool definitionsLoaded)
{
    return state == BSensorStateMachine::kLive && !slaveSession && definitionsLoaded;
}

// --- RFID

RfidChoice FindRfidChoice(BBCManager& manager)
{
    const BBCChannelIDList& plans = manager.GetSelectedChannelPlanIds();
    const BBCChannelIDList& bands = manager.GetSelectedBandIds();
    const auto builtIn = static_cast<int>(std::count_if(std::begin(kRfidBuiltInPlans), std::end(kRfidBuiltInPlans),
                                                        [&](int plan) { return holds(plans, PlanId(plan)); }));
    const bool custom = std::any_of(std::begin(kRfidUserPlans), std::end(kRfidUserPlans),
                                    [&](int plan) { return holds(plans, PlanId(plan)); });
    const auto bandCount = static_cast<int>(std::count_if(kRfidBands.begin(), kRfidBands.end(),
                                                          [&](int band) { return holds(bands, BandId(band)); }));
    const bool follow = manager.GetBandsFollowChannelPlan();

    RfidChoice choice;
    // Bands that follow the plans fit without being counted. Example: plan 31 alone with following
    // on gives builtIn 1 and, as entry 1 of the built-in plans, row 1. A selection that matches
    // neither case keeps the row RfidChoice starts with.
    if (builtIn == kRfidRegions && (bandCount == kRfidRegions || follow)) {
        choice.row = 3;
    } else if (!custom && builtIn == 1 && (follow || bandCount == 1)) {
        for (int region = 0; region < kRfidRegions; ++region) {
            if (holds(plans, PlanId(kRfidBuiltInPlans[region]))) {
                choice.row = region;
            }
        }
    }
    const RfidRow& row = kRfidRows[static_cast<std::size_t>(choice.row)];
    for (std::size_t region = 0; region < choice.regionPlans.size(); ++region) {
        choice.regionPlans[region] = planText(row.plans[region]);
    }
    return choice;
}

RfidControls RfidControlsFor(BBCManager& manager, int row, bool editable)
{
    const bool hasRow = row >= 0 && row < static_cast<int>(kRfidRows.size());
    const bool user = row == kRfidUserRow;
    std::array<QString, kRfidRegions> plans;
    if (hasRow) {
        for (std::size_t region = 0; region < plans.size(); ++region) {
            plans[region] = planText(kRfidRows[static_cast<std::size_t>(row)].plans[region]);
        }
    } else {
        plans = FindRfidChoice(manager).regionPlans;
    }
    RfidControls controls;
    controls.comboEnabled = editable;
    for (std::size_t region = 0; region < plans.size(); ++region) {
        BandControl& band = controls.bands[region];
        band.ticked = user ? holds(manager.GetSelectedBandIds(), BandId(kRfidBands[region]))
                           : planNeedsBand(manager, plans[region], kRfidBands[region]);
        // Run before the reception test narrows enabled. selectorEnabled stays right without a
        // second pass, because it needs a ticked band, and that test does not disable a ticked
        // band.
        fillSelectorState(band, user, editable, plans[region]);
        band.received = manager.CanSensorReceiveBand(idOf(BandId(kRfidBands[region])));
        // A band the sensor cannot receive is only offered to be unticked.
        band.enabled = band.enabled && (band.received || band.ticked);
    }
    return controls;
}

int UnreceivedRfidPlanCount(const BBCManager& manager, int row)
{
    // The user row and anything past it count as 0: only the rows before it are judged by the
    // sensor's reception.
    if (row < 0 || row >= kRfidUserRow) {
        return 0;
    }
    const RfidRow& line = kRfidRows[static_cast<std::size_t>(row)];
    int count = 0;
    for (std::size_t region = 0; region < line.plans.size(); ++region) {
        if (line.plans[region] != 0 && !manager.CanSensorReceiveBand(idOf(BandId(kRfidBands[region])))) {
            ++count;
        }
    }
    return count;
}

int RfidLinePlanCount(int row)
{
    if (row < 0 || row >= static_cast<int>(kRfidRows.size())) {
        return 0;
    }
    const auto& plans = kRfidRows[static_cast<std::size_t>(row)].plans;
    return static_cast<int>(std::count_if(plans.begin(), plans.end(), [](int plan) { return plan != 0; }));
}

QStringList UnreceivableRfidPlans(const BBCManager& manager, int row, const std::array<bool, kRfidRegions>& ticked)
{
    QStringList names;
    if (row < 0 || row >= static_cast<int>(kRfidRows.size())) {
        return names;
    }
    for (std::size_t region = 0; region < ticked.size(); ++region) {
        if (!ticked[region] || manager.CanSensorReceiveBand(idOf(BandId(kRfidBands[region])))) {
            continue;
        }
        const QString plan = planText(kRfidRows[static_cast<std::size_t>(row)].plans[region]);
        const BBCChannelPlan* found = plan.isEmpty() ? nullptr : manager.FindChannelPlan(plan);
        // An id the manager does not find is listed as its text, so the plan still appears.
        names << (found != nullptr ? found->GetName() : plan);
    }
    return names;
}

ApplyResult ApplyRfid(BBCManager& manager, int row, const std::array<bool, kRfidRegions>& ticked,
                      const std::array<BBCChannelIDList, kRfidRegions>& channels)
{
    if (!manager.IsInitialized()) {
        return ApplyResult::Unchanged;
    }
    const bool user = row == kRfidUserRow;
    // Refused before anything changes, so the settings stay as they were.
    if (user && std::none_of(ticked.begin(), ticked.end(), [](bool on) { return on; })) {
        return ApplyResult::NoBandTicked;
    }
    // A reference to the manager's own list, so the steps below take effect at once. Only ids from
    // kRfidRows are removed, which leaves other selected plans alone.
    BBCChannelIDList& plans = manager.GetSelectedChannelPlanIds();
    for (const RfidRow& each : kRfidRows) {
        for (const int plan : each.plans) {
            if (plan != 0) {
                plans.Remove(idOf(PlanId(plan)));
            }
        }
    }
    if (row >= 0 && row < static_cast<int>(kRfidRows.size())) {
        for (const int plan : kRfidRows[static_cast<std::size_t>(row)].plans) {
            if (plan != 0) {
                plans.AddUnique(idOf(PlanId(plan)));
            }
        }
    }
    if (!user) {
        return followPlans(manager);
    }
    manager.SetBandsFollowChannelPlan(false);
    for (std::size_t region = 0; region < ticked.size(); ++region) {
        setBand(manager.GetSelectedBandIds(), kRfidBands[region], ticked[region]);
        // Channels are handed over for unticked regions as well, so a user plan's list is set
        // whether or not its band is in use.
        manager.SetNewCustomChannelPlanChannels(PlanId(kRfidUserPlans[region]), channels[region]);
    }
    return ApplyResult::Applied;
}

// --- Wi-Fi

WifiChoice FindWifiChoice(const BBCChannelIDList& selectedPlans)
{
    int row24 = kNoRow;
    int row5 = kNoRow;
    bool ambiguous24 = false;
    bool ambiguous5 = false;
    WifiChoice choice;
    // Keeps the first row found and notes a second hit for the same range, which makes the
    // selection ambiguous.
    const auto match = [](int& found, bool& ambiguous, int row) {
        ambiguous = ambiguous || found != kNoRow;
        if (found == kNoRow) {
            found = row;
        }
    };
    // An id stops at the first row it matches, so a plan shared by two rows counts once and does
    // not look ambiguous.
    for (const BBCChannelizationID& id : selectedPlans) {
        for (int row = 0; row < static_cast<int>(kWifiRows.size()); ++row) {
            const WifiRow& each = kWifiRows[static_cast<std::size_t>(row)];
            if (id.Text() == PlanId(each.plan5)) {
                match(row5, ambiguous5, row);
                choice.plan5 = id.Text();
                break;
            }
            if (id.Text() == PlanId(each.plan24)) {
                match(row24, ambiguous24, row);
                choice.plan24 = id.Text();
                break;
            }
        }
    }
    choice.use5 = row5 != kNoRow;
    choice.use24 = row24 != kNoRow;
    // Two plans for one range fit no single row. plan24 and plan5 then hold the last plan found
    // for their range.
    if (ambiguous24 || ambiguous5) {
        choice.row = kNoRow;
    } else if (!choice.use24 && !choice.use5) {
        choice.row = 0;
    } else if (!choice.use24 || !choice.use5 || row24 == row5) {
        // With one range in use, that range's row decides; with both, the rows must agree. Plans
        // 15 and 22 together give row24 1 and row5 2, so they reach the next case and end up as
        // row 2. Other mismatched pairs keep the row WifiChoice starts with.
        choice.row = choice.use5 ? row5 : row24;
    } else if (kWifiRows[static_cast<std::size_t>(row24)].plan24 == 15 &&
               kWifiRows[static_cast<std::size_t>(row5)].plan5 == 22) {
        // Row 2 shares its 2.4 GHz plan with row 1, which the search always finds first.
        choice.row = row5;
    }
    return choice;
}

WifiControls WifiControlsFor(BBCManager& manager, int row, bool editable, bool ticked24, bool ticked5)
{
    const bool hasRow = row >= 0 && row < static_cast<int>(kWifiRows.size());
    const bool user = row == kWifiUserRow;
    QString plan24;
    QString plan5;
    if (hasRow) {
        plan24 = PlanId(kWifiRows[static_cast<std::size_t>(row)].plan24);
        plan5 = PlanId(kWifiRows[static_cast<std::size_t>(row)].plan5);
    } else {
        const WifiChoice choice = FindWifiChoice(manager.GetSelectedChannelPlanIds());
        plan24 = choice.plan24;
        plan5 = choice.plan5;
    }
    WifiControls controls;
    controls.comboEnabled = editable;
    // The range ticks belong to the built-in rows; the user row shows both as ticked and disabled,
    // whatever the caller passes.
    controls.rangesEnabled = editable && !user;
    controls.ticked24 = user || ticked24;
    controls.ticked5 = user || ticked5;
    if (!user) {
        // Without its plan a range needs no band, so its bands come out unticked and without a
        // selection.
        plan24 = ticked24 ? plan24 : QString();
        plan5 = ticked5 ? plan5 : QString();
    }
    for (std::size_t index = 0; index < controls.bands.size(); ++index) {
        const int band = kWifiBands[index];
        const QString& plan = band == kWifi24Band ? plan24 : plan5;
        BandControl& control = controls.bands[index];
        control.ticked = user ? holds(manager.GetSelectedBandIds(), BandId(band)) : planNeedsBand(manager, plan, band);
        fillSelectorState(control, user, editable, plan);
    }
    return controls;
}

ApplyResult ApplyWifi(BBCManager& manager, int row, bool ticked24, bool ticked5,
                      const std::array<bool, kWifiBandCount>& bandTicks, const BBCChannelIDList& channels24,
                      const BBCChannelIDList& channels5)
{
    if (!manager.IsInitialized()) {
        return ApplyResult::Unchanged;
    }
    const bool user = row == kWifiUserRow;
    // Tested before the first change, so a refusal leaves the selected plans and bands alone.
    if (user && std::none_of(bandTicks.begin(), bandTicks.end(), [](bool on) { return on; })) {
        return ApplyResult::NoBandTicked;
    }
    BBCChannelIDList& plans = manager.GetSelectedChannelPlanIds();
    // Without a line the page shows the plans it found; applying keeps those (by the range checks).
    QString plan24;
    QString plan5;
    if (row >= 0 && row < static_cast<int>(kWifiRows.size())) {
        plan24 = PlanId(kWifiRows[static_cast<std::size_t>(row)].plan24);
        plan5 = PlanId(kWifiRows[static_cast<std::size_t>(row)].plan5);
    } else {
        // Must be read before the loop below removes those very plans from the list.
        const WifiChoice choice = FindWifiChoice(plans);
        plan24 = choice.plan24;
        plan5 = choice.plan5;
    }
    // Clears the plans of all rows so that at most one per range is selected afterwards, which
    // keeps FindWifiChoice from seeing an ambiguity.
    for (const WifiRow& each : kWifiRows) {
        plans.Remove(idOf(PlanId(each.plan24)));
        plans.Remove(idOf(PlanId(each.plan5)));
    }
    // The range ticks count on the user row too; an unticked range gets no plan back and so drops
    // out of the selection.
    if (ticked5 && !plan5.isEmpty()) {
        plans.AddUnique(idOf(plan5));
    }
    if (ticked24 && !plan24.isEmpty()) {
        plans.AddUnique(idOf(plan24));
    }
    if (!user) {
        return followPlans(manager);
    }
    manager.SetBandsFollowChannelPlan(false);
    for (std::size_t index = 0; index < bandTicks.size(); ++index) {
        setBand(manager.GetSelectedBandIds(), kWifiBands[index], bandTicks[index]);
    }
    // Both user plans get their channels, whichever bands are ticked.
    manager.SetNewCustomChannelPlanChannels(PlanId(kWifiUserPlan24), channels24);
    manager.SetNewCustomChannelPlanChannels(PlanId(kWifiUserPlan5), channels5);
    return ApplyResult::Applied;
}

}  // namespace band_choices

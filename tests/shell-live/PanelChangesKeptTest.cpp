// Every change a user makes in the control panel of a window of each of the twelve kinds, live
// on the stand-in: the view is marked modified, closing it asks to save, the saved view holds
// the change and a view opened from that file gives the same file back.
#include "LiveOnStandIn.h"

#include "panels/PanelItemIds.h"
#include "panels/ui/CGraphControl.h"
#include "ports/GraphTypeTable.h"
#include "ui/propgrid/CPropGridItemCheck.h"
#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/CPropGridItemEdit.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/PropGrid.h"
#include "view/ui/CGraphView.h"
#include "window/ui/CGraphWnd.h"

#include <QFile>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace livetest;

QStringList FileLines(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
}

QStringList Trimmed(QStringList lines)
{
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// The lines of `after` that differ from the line at the same place in `before`.
QStringList ChangedLines(const QStringList& before, const QStringList& after)
{
    QStringList changed;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (i >= before.size() || before[i] != after[i])
            changed << after[i].trimmed();
    }
    return changed;
}

CPropGridItem* RowWithId(const PropGrid& grid, unsigned id)
{
    for (QTreeWidgetItemIterator it(const_cast<PropGrid*>(&grid)); *it != nullptr; ++it) {
        if (auto* row = dynamic_cast<CPropGridItem*>(*it); row != nullptr && row->GetID() == id)
            return row;
    }
    return nullptr;
}

std::vector<CPropGridItem*> ChangeableRows(const PropGrid& grid)
{
    std::vector<CPropGridItem*> rows;
    for (QTreeWidgetItemIterator it(const_cast<PropGrid*>(&grid)); *it != nullptr; ++it) {
        if (auto* row = dynamic_cast<CPropGridItem*>(*it); row != nullptr && !row->GetReadOnly())
            rows.push_back(row);
    }
    return rows;
}

// Changes the row as a user would, through the row's own notification: the other switch
// position, the check box toggled, another list entry, or another of the values the row offers.
// False for a row that offers no other value (a heading, a button row).
bool ChangeAsAUserWould(CPropGridItem& row)
{
    if (auto* onOff = dynamic_cast<CPropGridItemOnOffClr*>(&row)) {
        onOff->SetOn(onOff->GetOn() != 0 ? 0 : 1);
        onOff->OnSelectionChanged(onOff->GetOn());
        return true;
    }
    if (auto* check = dynamic_cast<CPropGridItemCheck*>(&row)) {
        check->SetCheck(check->GetCheck() != 0 ? 0 : 1);
        check->OnCheckChanged(check->GetCheck() != 0);
        return true;
    }
    if (auto* list = dynamic_cast<CPropGridItemCombo*>(&row)) {
        const int other = list->GetCurSel() == 0 ? 1 : 0;
        list->SetCurSel(other);
        list->OnSelectionChanged(other);
        return true;
    }
    // A number: a whole value a tenth of the way to the farther end of its range, as a run of
    // spin steps leaves it.
    if (auto* number = dynamic_cast<CPropGridItemEdit*>(&row)) {
        const double value = number->GetDoubleValue();
        const double end = number->GetMaximum() - value >= value - number->GetMinimum() ? number->GetMaximum()
                                                                                         : number->GetMinimum();
        const double moved = std::trunc(value + (end - value) / 10);
        return moved != value && number->TrySetValue(moved, true);
    }
    // The last other entry: in channel mode a channel rather than a band (a band chosen there
    // comes back as the channel nearest its centre).
    const QStringList& entries = row.GetConstraints();
    const auto other = std::find_if(entries.rbegin(), entries.rend(),
                                    [&row](const QString& entry) { return entry != row.GetValue(); });
    if (other != entries.rend()) {
        row.OnValueChanged(*other);
        return true;
    }
    return false;
}

using PanelChangesKept = LiveOnStandIn;

TEST_F(PanelChangesKept, EveryPanelRowOfEveryKindMarksTheViewAsksOnCloseAndIsSavedAndReopened)
{
    StartOnStandIn();
    CSpectrumView& first = View(BSensorStateMachine::kFirstSpectrumView);
    const std::uint32_t kinds[] = {
        graphcommand::kRealTimeFft,       graphcommand::kFftDutyCycle,      graphcommand::kSweptSpectrogram,
        graphcommand::kPowerVsTime,       graphcommand::kPowerVsFrequency,  graphcommand::kDutyCycleVsTime,
        graphcommand::kDutyCycleVsChannel, graphcommand::kDevicesVsChannel, graphcommand::kDevicesVsTime,
        graphcommand::kActiveDevices,     graphcommand::kInterferencePower, graphcommand::kSnr,
    };
    for (const std::uint32_t kind : kinds) {
        first.SetModified(false);
        first.OnNewView();
        ASSERT_TRUE(first.AddGraphWindow(kind)) << kind;
        auto* panel = dynamic_cast<CGraphControl*>(first.Window(0)->GetControlPanel());
        ASSERT_NE(panel, nullptr) << kind;
        int changed = 0;
        for (std::size_t i = 0;; ++i) {
            // A change may build the panel's rows again (another frequency mode): rows are
            // taken afresh, by position, for each change.
            const std::vector<CPropGridItem*> rows = ChangeableRows(panel->Grid());
            if (i >= rows.size())
                break;
            CPropGridItem& row = *rows[i];
            const QString caption = row.GetCaption();
            const std::string what = std::to_string(kind) + " " + caption.toStdString();
            first.SetModified(false);
            const QStringList before = FileLines(first.SaveToTempFile());
            if (!ChangeAsAUserWould(row))
                continue;
            ++changed;
            EXPECT_TRUE(first.IsModified()) << what;
            const QString saved = first.SaveToTempFile();
            const QStringList after = FileLines(saved);
            const QStringList lines = ChangedLines(before, after);
            EXPECT_FALSE(lines.isEmpty()) << what << " is not in the saved view";
            // The view opened from that file holds the changed values again.
            first.SetModified(false);
            first.OpenViewFile(saved, false);
            ASSERT_EQ(first.GetWindowCount(), 1) << what;
            const QStringList reopened = FileLines(first.SaveToTempFile());
            panel = dynamic_cast<CGraphControl*>(first.Window(0)->GetControlPanel());
            ASSERT_NE(panel, nullptr) << what;
            // The spectrogram fits its colour range to the first data of a band it has not
            // fitted before, a window opened from a file too: its range rows are not compared.
            if (kind == graphcommand::kSweptSpectrogram && (caption == QStringLiteral("Top") ||
                                                            caption == QStringLiteral("Bottom")))
                continue;
            for (const QString& line : lines)
                EXPECT_TRUE(Trimmed(reopened).contains(line)) << what << ": " << line.toStdString() << " is not restored";
        }
        EXPECT_GE(changed, 2) << kind;
        if (kind == graphcommand::kPowerVsFrequency) {
            // A reference level typed far below the band's lowest is held there, with a note.
            auto* level = dynamic_cast<CPropGridItemEdit*>(RowWithId(panel->Grid(), panelitem::kReferenceLevel));
            ASSERT_NE(level, nullptr);
            panel->Grid().setCurrentItem(level);
            level->OnValueChanged(QStringLiteral("-500"));
            EXPECT_EQ(level->GetDoubleValue(), level->GetMinimum());
            EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("-500 dBm"))) << QToolTip::text().toStdString();
        }
        // Closing the changed view asks to save it (cancelled here: the view stays).
        first.SetModified(false);
        const std::vector<CPropGridItem*> rows = ChangeableRows(panel->Grid());
        ASSERT_TRUE(std::any_of(rows.begin(), rows.end(), [](CPropGridItem* row) { return ChangeAsAUserWould(*row); }))
            << kind;
        env.prompts.asked.clear();
        EXPECT_EQ(first.QueryClose(), CBaseView::kCloseCancelled) << kind;
        EXPECT_EQ(env.prompts.AskedIds(), std::vector<int>{CGraphView::kSaveQuestion}) << kind;
    }
    first.SetModified(false);
    Close();
    standIns.stopAll();
}

}  // namespace

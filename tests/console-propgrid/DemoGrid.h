/*
 * Fills a property grid with sample rows: six categories, four of them with child rows. The caller
 * passes a grid and a DemoGrid to BuildDemoGrid, which creates the rows and stores a pointer to
 * each, so that the caller can reach a row directly instead of searching the grid. Each category
 * is added to the grid first, then gets its children and is expanded last. The DemoGrid also holds
 * the text behind one of the rows, so it has to live as long as that row uses it.
 */
#pragma once
// A grid with every kind of row, as a graph window's control panel lays them out.
#include "format/ValueText.h"
#include "ui/propgrid/CPropGridItemButton.h"
#include "ui/propgrid/CPropGridItemCheck.h"
#include "ui/propgrid/CPropGridItemCombo.h"
#include "ui/propgrid/CPropGridItemEdit.h"
#include "ui/propgrid/CPropGridItemEditSpin.h"
#include "ui/propgrid/CPropGridItemOnOffClr.h"
#include "ui/propgrid/CPropGridItemTools.h"

#include "console-propgrid/PropGridFixture.h"

namespace propgrid_test {

// The pointers are null until BuildDemoGrid has run. Rows of a special kind keep their own type
// here, so their extra methods can be called without a cast.
struct DemoGrid {
    CPropGridItemCombo* frequency = nullptr;
    CPropGridItem* band = nullptr;
    CPropGridItemEditSpin* centre = nullptr;
    CPropGridItemEditSpin* span = nullptr;
    CPropGridItem* note = nullptr;
    CPropGridItemButton* amplitude = nullptr;
    CPropGridItemEditSpin* reference = nullptr;
    CPropGridItemEdit* scale = nullptr;
    CPropGridItemCheck* resolution = nullptr;
    CPropGridItemEditSpin* bandwidth = nullptr;
    CPropGridItemOnOffClr* trace = nullptr;
    CPropGridItemOnOffClr* marker = nullptr;
    CPropGridItemEditSpin* markerValue = nullptr;
    CPropGridItemTools* tools = nullptr;
    CPropGridItemButton* actions = nullptr;
    CPropGridItemOnOffClr* hover = nullptr;
    // The note row is given the address of this string, so a copy of the struct would not be
    // connected to the row.
    QString noteText = QStringLiteral("Kitchen");
};

inline void Expand(CPropGridItem* category)
{
    category->setExpanded(true);
}

// Meant to run once for each DemoGrid: a second call would add another set of rows and overwrite
// the pointers to the first.
inline void BuildDemoGrid(PropGrid& grid, DemoGrid& demo)
{
    demo.frequency = new CPropGridItemCombo(QStringLiteral("Frequency"), 0,
                                            {QStringLiteral("Centre and span"), QStringLiteral("Start and stop"),
                                             QStringLiteral("Channel")});
    grid.AddCategory(demo.frequency);
    // AddChildItem returns the row as a plain CPropGridItem, which is enough for this one. Rows of
    // a special kind are stored first and added afterwards, which keeps their type.
    demo.band = demo.frequency->AddChildItem(new CPropGridItem(QStringLiteral("Band"), QStringLiteral("2.4 GHz")));
    demo.band->SetDropDown(true);
    demo.band->SetConstraints({QStringLiteral("2.4 GHz"), QStringLiteral("5 GHz"), QStringLiteral("Channel 6")});
    // The numbers are in hertz: 2437e6 is 2437 MHz, between 2400 and 2500 MHz.
    demo.centre = new CPropGridItemEditSpin(kCaption, unitkind::kFrequencyHz, 2400e6, 2500e6, 2437e6, 1);
    demo.frequency->AddChildItem(demo.centre);
    demo.span = new CPropGridItemEditSpin(QStringLiteral("Span"), unitkind::kFrequencyHz, 0, 100e6, 20e6, 1);
    demo.frequency->AddChildItem(demo.span);
    // The row's own value is empty; the text "Kitchen" is reached through the pointer.
    demo.note = demo.frequency->AddChildItem(new CPropGridItem(QStringLiteral("Note"), QString(), &demo.noteText));
    Expand(demo.frequency);

    demo.amplitude = new CPropGridItemButton(QStringLiteral("Amplitude"), kFirstButtonText, true);
    grid.AddCategory(demo.amplitude);
    demo.reference = new CPropGridItemEditSpin(QStringLiteral("Reference level"), unitkind::kLevel, -130, 6, -20, 1);
    demo.amplitude->AddChildItem(demo.reference);
    demo.scale = new CPropGridItemEdit(QStringLiteral("Scale"), unitkind::kPlainDouble, 1, 10, 10);
    demo.amplitude->AddChildItem(demo.scale);
    Expand(demo.amplitude);

    demo.resolution = new CPropGridItemCheck(QStringLiteral("Resolution"), kCheckText, true);
    grid.AddCategory(demo.resolution);
    demo.bandwidth = new CPropGridItemEditSpin(QStringLiteral("Bandwidth"), unitkind::kFrequencyHz, 4882, 156250,
                                               156250, 1);
    demo.resolution->AddChildItem(demo.bandwidth);
    // The only read-only row in the grid.
    demo.bandwidth->SetReadOnly(true);
    Expand(demo.resolution);

    // The only on/off row given a colour text; the marker and hover rows do without. It has no
    // children, so there is nothing to expand.
    demo.trace = new CPropGridItemOnOffClr(QStringLiteral("Trace 1"), kOnText, kOffText, kColourText);
    grid.AddCategory(demo.trace);
    demo.trace->SetOn(1);

    demo.marker = new CPropGridItemOnOffClr(QStringLiteral("Marker"), kOnText, kOffText);
    grid.AddCategory(demo.marker);
    demo.markerValue = new CPropGridItemEditSpin(QStringLiteral("Marker value"), unitkind::kFrequencyHz, 2427e6,
                                                 2447e6, 2437e6, 1);
    // Set on this spin row alone, so the others show the default behaviour beside it.
    demo.markerValue->SetNotifyOnEveryStep(true);
    demo.marker->AddChildItem(demo.markerValue);
    demo.tools = new CPropGridItemTools(kValueText);
    demo.marker->AddChildItem(demo.tools);
    demo.actions = new CPropGridItemButton(QStringLiteral("Actions"), kFirstButtonText, true, kSecondButtonText);
    demo.marker->AddChildItem(demo.actions);
    Expand(demo.marker);

    demo.hover = new CPropGridItemOnOffClr(QStringLiteral("Hover tip"), kOnText, kOffText);
    grid.AddCategory(demo.hover);
}

}  // namespace propgrid_test

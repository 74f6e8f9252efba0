#pragma once
// Fills the window factories of the channel charts into the graph-type table (active devices,
// row 32795; devices vs channel, row 32796; duty cycle vs channel, row 32798). The console
// calls it once at start-up, after the settings kinds are registered.

void RegisterChartWindowKinds();

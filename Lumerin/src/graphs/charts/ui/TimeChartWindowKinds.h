#pragma once
// Fills the window factories of the time charts into the graph-type table (devices vs time,
// row 32797; duty cycle vs time, row 32799). The console calls it once at start-up, after the
// settings kinds are registered.

void RegisterTimeChartWindowKinds();

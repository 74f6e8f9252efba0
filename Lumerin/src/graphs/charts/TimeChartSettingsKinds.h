#pragma once
// Fills the settings columns (probe and settings factory) of the time charts' rows of the
// graph-type table: devices vs time (32797) and duty cycle vs time (32799). Run once at
// start-up, before the first view file is read; running it again changes nothing.

void RegisterTimeChartSettingsKinds();

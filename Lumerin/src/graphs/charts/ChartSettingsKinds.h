#pragma once
// Fills the settings columns (probe and settings factory) of the channel charts' rows of the
// graph-type table: active devices (32795), devices vs channel (32796) and duty cycle vs
// channel (32798). Run once at start-up, before the first view file is read; running it again
// changes nothing.

void RegisterChartSettingsKinds();

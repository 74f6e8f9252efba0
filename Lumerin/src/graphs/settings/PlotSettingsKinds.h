#pragma once
// Fills the settings columns (probe and settings factory) of the five plot rows of the
// graph-type table: real-time FFT, FFT duty cycle, swept spectrogram, power vs time and power
// vs frequency. Run once at start-up, before the first view file is read; running it again
// changes nothing.

void RegisterPlotSettingsKinds();

#pragma once
// Fills the window factories of the plot kinds into the graph-type table (power vs frequency,
// row 32787; power vs time, row 32788; real-time FFT, FFT duty cycle and swept spectrogram,
// rows 32783 to 32785). The console calls it once at start-up, after the settings kinds are
// registered.

void RegisterPlotWindowKinds();

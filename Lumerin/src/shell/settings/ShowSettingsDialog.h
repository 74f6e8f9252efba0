#pragma once
// Command 32779's dialog: the settings dialog with the program's pages over the main window.
class QWidget;
class SensorControl;
class SettingsFrame;

void ShowSettingsDialog(SensorControl& sensor, SettingsFrame& frame, QWidget* parent);

#pragma once
// The three things the sensor state machine asks of a spectrum view window. The spectrum view
// implements it; the state machine reaches the two spectrum views through the main window's
// view table (commands 32807 and 32808).

#include <QString>

class BSpectrumViewPort {
public:
    virtual ~BSpectrumViewPort() = default;

    // Saves the view's current windows into the console's private temporary folder (see
    // BSpectrumViewFiles::TempViewFile) and returns the path; empty when nothing was saved. The
    // caller deletes the file once the recording has taken it in.
    virtual QString SaveToTempFile() = 0;
    // Opens the view file a recording carries (offering to save a modified view first) and
    // takes the file's name as the view's name. sensorTypeChanged: the play-back changes the
    // sensor type, and the view keeps this file through that change.
    virtual void OpenViewFile(const QString& path, bool sensorTypeChanged) = 0;
    // Clears the modified flag and loads the default view stored for the sensor type.
    virtual void LoadDefaultView() = 0;
};

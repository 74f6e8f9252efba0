#pragma once
// What the recording controls drive in the main window: the tool bar's buttons, position
// slider and labels, the window title and the status bar.
#include <QString>

#include <cstdint>

class RecordingBar {
public:
    virtual ~RecordingBar() = default;
    virtual void SetButtonVisible(std::uint32_t command, bool visible) = 0;

    virtual void SetSliderEnabled(bool enabled) = 0;
    virtual void SetSliderRange(int minimum, int maximum) = 0;
    virtual void SetSliderPage(int page) = 0;
    // Moves the thumb only while following is set.
    virtual void MoveThumb(int position) = 0;
    // Puts the thumb there whatever following says.
    virtual void PlaceThumb(int position) = 0;
    virtual int Thumb() const = 0;
    virtual void SetFollowing(bool following) = 0;
    virtual bool IsFollowing() const = 0;
    // The user holds the slider: it has the mouse, or a navigation key is held.
    virtual bool IsSliderHeld() const = 0;

    // Empty captions keep the label's text; a missing label ignores both.
    virtual void SetPositionLabel(const QString& caption, bool visible) = 0;
    virtual void SetPositionTip(const QString& tip) = 0;
    virtual void SetSizeLabel(const QString& caption, bool visible) = 0;
    // The plain title, or the plain title followed by the suffix.
    virtual void SetTitleSuffix(const QString& suffix) = 0;

    // The status bar's indicators (keep false: built again) and the command states.
    virtual void UpdateStatus(bool keep) = 0;
    // The device finder's window and the bar's own buttons after a state change.
    virtual void UpdateDeviceFinderWindow() = 0;
};

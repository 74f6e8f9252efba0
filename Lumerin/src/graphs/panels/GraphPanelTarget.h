#pragma once
// What a graph window's control panel needs of its window and of the view that holds it. The
// graph window implements it; tests use a recording stand-in.

#include "window/SettingChange.h"

class GraphPanelTarget {
public:
    virtual ~GraphPanelTarget() = default;

    // Tells the window what changed (ids of settingchange::Id and a kind's own); the settings
    // already hold the new state. Nonzero when the window handled it.
    virtual int ApplySettingChange(unsigned id, int value) = 0;
    // Set around the panel's first filling: the window ignores restarts meanwhile.
    virtual void SetPanelFilling(bool filling) = 0;
    // Marks the view holding the window as modified (it asks to be saved).
    virtual void MarkViewModified() = 0;
    // The view's deferred warning that a window's band is not monitored.
    virtual void ShowBandWarning() = 0;
};

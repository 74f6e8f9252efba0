#pragma once
// What the devices view asks of the frame's device pane, which lives in the shell above the
// views: a network moved to another category, and a redraw of its tree. Nothing is installed
// while the pane has no tree of its own; the view then tells nobody.

class Bss;

class DevicePanePort {
public:
    virtual ~DevicePanePort() = default;

    virtual void ChangeDeviceCategory(const Bss& record, int category) = 0;
    virtual void RedrawTree() = 0;

    // Borrowed; it must stay installed only while it lives (install null before deleting it).
    static void Install(DevicePanePort* port) { Slot() = port; }
    static DevicePanePort* Installed() { return Slot(); }

private:
    static DevicePanePort*& Slot()
    {
        static DevicePanePort* port = nullptr;
        return port;
    }
};

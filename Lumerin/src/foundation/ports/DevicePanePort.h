#pragma once
// What the devices view and the channels view ask of the frame's device pane: a network moved
// to another category, and a redraw of its tree. The pane installs itself while it lives;
// without a pane the views tell nobody.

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

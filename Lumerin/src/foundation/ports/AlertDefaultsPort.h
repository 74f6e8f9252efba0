#pragma once
// What the sensor state machine asks of the alert settings when a live session or a play-back
// starts: choose the default device categories (the alert settings group decides whether the
// file already chose some). The alert settings group implements it and installs itself; the
// machine asks the installed one, or nothing when none is installed.

class AlertDefaultsPort {
public:
    virtual ~AlertDefaultsPort() = default;

    // Called with the new session open and current.
    virtual void SelectDefaultCategories() = 0;

    // Borrowed; it must stay installed only while it lives (install null before deleting it).
    static void Install(AlertDefaultsPort* port) { Slot() = port; }
    static AlertDefaultsPort* Installed() { return Slot(); }

private:
    static AlertDefaultsPort*& Slot()
    {
        static AlertDefaultsPort* port = nullptr;
        return port;
    }
};

#pragma once
// The devices view feeds the SNMP trap manager, which lives in the agent's library that the
// views never link: every interferer record the view receives and every change of the
// session's running state go through this port. The program installs the manager's feed; while
// none is installed the records reach nobody.

class Interferer;

class DeviceTrapPort {
public:
    virtual ~DeviceTrapPort() = default;

    virtual void OnSessionRunning(bool running) = 0;
    virtual void OnInterfererUpdate(const Interferer& record) = 0;

    // Borrowed; it must stay installed only while it lives (install null before deleting it).
    static void Install(DeviceTrapPort* port) { Slot() = port; }
    static DeviceTrapPort* Installed() { return Slot(); }

private:
    static DeviceTrapPort*& Slot()
    {
        static DeviceTrapPort* port = nullptr;
        return port;
    }
};

#pragma once
// A listener of the sensor state machine: the console's windows, views, charts, panels and
// dialogs. Every call comes on the GUI thread, synchronously, in the order listeners were added.

class SensorStateCallback {
public:
    virtual ~SensorStateCallback() = default;

    // Asked before a change; the first false refuses it.
    virtual bool CanChangeState(int currentState, int newState)
    {
        (void)currentState;
        (void)newState;
        return true;
    }
    // After the state was stored; also when old and new are equal.
    virtual void OnStateChanged(int oldState, int newState)
    {
        (void)oldState;
        (void)newState;
    }
    // false: the session is being ended or replaced; true: a session delivers data again.
    virtual void OnRunningChanged(bool running) { (void)running; }
    virtual void OnSensorTypeChanged(int newSensorType) { (void)newSensorType; }
};

#pragma once
// The state machine's user-interface port on Qt: pending events run without user input (a
// click must not start a second operation in the middle of one), and the application-wide
// wait cursor.

#include "session/SensorStatePorts.h"

class QtSensorStateUi final : public SensorStateUi {
public:
    void PumpMessages() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
};

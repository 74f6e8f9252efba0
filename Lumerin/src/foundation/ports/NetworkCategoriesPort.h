#pragma once
// Hands the network filter's categories to the open session; the state machine calls it while
// going live, after the sensor started and before monitoring is set up.

class NetworkCategoriesPort {
public:
    virtual ~NetworkCategoriesPort() = default;
    virtual void ApplyToSession() = 0;
};

#pragma once
// A check a numeric property-grid row asks before it takes a new value.
class NumericValueValidator {
public:
    virtual ~NumericValueValidator() = default;
    // True to let the row `itemId` take `value`; `notify` tells whether a value-changed
    // notification follows.
    virtual bool Accept(unsigned itemId, double value, bool notify) = 0;
};

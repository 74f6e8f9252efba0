#pragma once
// The ranges the FFT plots fit to their data: the duty-cycle window's percent axis (whole tens)
// and the spectrogram's colour range (whole values, at least 1 apart). Values round half up
// with floor(x + 0.5), so that negative dBm values round as positive ones do.

#include <cfloat>
#include <cstdint>
#include <optional>

class TraceDataSource;

namespace fft {

// The least and greatest value seen (ordered comparisons: NaN is never taken).
struct ValueRange {
    float lo = FLT_MAX;
    float hi = -FLT_MAX;

    void Take(float value);
    void Take(const ValueRange& other);
    void Take(const TraceDataSource& source);
    bool IsEmpty() const { return !(lo < FLT_MAX) || !(hi > -FLT_MAX); }
};

struct WholeRange {
    std::int64_t bottom = 0;
    std::int64_t top = 0;
    bool operator==(const WholeRange&) const = default;
};

// floor(x + 0.5), held within 32 bits.
std::int32_t WholeValue(double value);

// The percent axis for the data: 0..100 without data; a constant 100 % gives 90..100; else the
// range at least 1 wide, top rounded up and bottom down to whole tens.
WholeRange DutyCycleAxis(const ValueRange& range);

// The colour range for the data, nothing without data: the rounded least and greatest values;
// equal ones part by moving the top up by one, or the bottom down when the top is at its limit
// (100 for duty cycle, 6 dBm).
std::optional<WholeRange> FitColourRange(const ValueRange& range, bool dutyCycle);

}  // namespace fft

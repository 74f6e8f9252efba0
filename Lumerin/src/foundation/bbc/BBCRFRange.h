#pragma once
// A stretch of spectrum in Hz: a start and a width, signed 64-bit. Every test is inclusive at
// both edges, so ranges that only touch overlap and a range lies within itself.

#include <cstdint>

class BBCRFRange {
public:
    BBCRFRange() = default;
    BBCRFRange(std::int64_t start, std::int64_t width) : m_start(start), m_width(width) {}
    BBCRFRange(const BBCRFRange& other) = default;
    BBCRFRange& operator=(const BBCRFRange& other) = default;
    virtual ~BBCRFRange() = default;

    std::int64_t GetStartFreq() const { return m_start; }
    std::int64_t GetEndFreq() const { return WrappingAdd(m_start, m_width); }
    std::int64_t GetWidth() const { return m_width; }
    // start + width / 2, the division truncating towards zero.
    std::int64_t GetCenterFreq() const;

    void SetStartAndWidth(std::int64_t start, std::int64_t width);
    // width := end - start; the order is not tested.
    void SetStartEnd(std::int64_t start, std::int64_t end)
    {
        m_start = start;
        m_width = WrappingSubtract(end, start);
    }

    bool IsWithin(const BBCRFRange& other) const;
    bool Overlaps(const BBCRFRange& other) const;
    bool Contains(std::int64_t frequency) const;
    // |frequency - centre|.
    std::int64_t DistanceFromCenter(std::int64_t frequency) const;

private:
    // Two's-complement wrapping: values from a hostile definitions file must not reach signed
    // overflow; for every real frequency these are the plain sums. Inline, as ranges are made
    // and measured in loops over thousands of devices.
    static std::int64_t WrappingAdd(std::int64_t a, std::int64_t b)
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    }
    static std::int64_t WrappingSubtract(std::int64_t a, std::int64_t b)
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
    }

    std::int64_t m_start = 0;
    std::int64_t m_width = 0;
};

/*
 * Derives the end and centre of a range from its stored start and width, and compares ranges
 * through those ends.
 */
#include "bbc/BBCRFRange.h"

std::int64_t BBCRFRange::GetCenterFreq() const
{
    // Start 100 and width 5 give 102.
    return WrappingAdd(m_start, m_width / 2);
}

void BBCRFRange::SetStartAndWidth(std::int64_t start, std::int64_t width)
{
    m_start = start;
    m_width = width;
}

bool BBCRFRange::IsWithin(const BBCRFRange& other) const
{
    return m_start >= other.m_start && GetEndFreq() <= other.GetEndFreq();
}

bool BBCRFRange::Overlaps(const BBCRFRange& other) const
{
    return m_start <= other.GetEndFreq() && GetEndFreq() >= other.m_start;
}

bool BBCRFRange::Contains(std::int64_t frequency) const
{
    return m_start <= frequency && frequency <= GetEndFreq();
}

std::int64_t BBCRFRange::DistanceFromCenter(std::int64_t frequency) const
{
    const std::int64_t d = WrappingSubtract(frequency, GetCenterFreq());
    // Negated by wrapping subtraction, because plain negation overflows for the smallest 64-bit
    // value.
    return d < 0 ? WrappingSubtract(0, d) : d;
}

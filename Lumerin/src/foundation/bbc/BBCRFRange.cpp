#include "bbc/BBCRFRange.h"

namespace {

// Two's-complement wrapping: values from a hostile definitions file must not reach signed
// overflow; for every real frequency these are the plain sums.
std::int64_t wrappingAdd(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

std::int64_t wrappingSubtract(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

}  // namespace

std::int64_t BBCRFRange::GetEndFreq() const
{
    return wrappingAdd(m_start, m_width);
}

std::int64_t BBCRFRange::GetCenterFreq() const
{
    return wrappingAdd(m_start, m_width / 2);
}

void BBCRFRange::SetStartAndWidth(std::int64_t start, std::int64_t width)
{
    m_start = start;
    m_width = width;
}

void BBCRFRange::SetStartEnd(std::int64_t start, std::int64_t end)
{
    m_start = start;
    m_width = wrappingSubtract(end, start);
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
    const std::int64_t d = wrappingSubtract(frequency, GetCenterFreq());
    return d < 0 ? wrappingSubtract(0, d) : d;
}

/*
 * Answers how a band is monitored by asking the session first and falling back to constants chosen
 * by frequency. Every such query goes through sessionForBand(), so session values can appear only
 * after SetRuntimeId(). No answer is kept: each call asks again, and the result can change when a
 * session opens or closes.
 */
#include "bbc/BBCBand.h"

#include "bbc/BBCSessionSource.h"

#include <Kestor/Kestor.h>

namespace {

// Compared strictly with the band's centre, so a centre of exactly 2 GHz still takes the low-band
// values.
constexpr std::int64_t kHighBandThresholdHz = 2'000'000'000;
constexpr std::int64_t kHighBandResolutionHz = 156'250;
constexpr std::int64_t kLowBandResolutionHz = 46'875;
constexpr std::int64_t kHighBandSpanHz = 20'000'000;
constexpr std::int64_t kLowBandSpanHz = 6'000'000;

// Equals the built-in band prefix plus suffix 21, the band both RFID Japan plans name. The display
// override is lost if the two texts stop matching.
constexpr char16_t kJapanRfidBandId[] = u"12345678-1234-5678-9012-123456789021";
constexpr std::int64_t kJapanRfidDisplayCentreHz = 953'500'000;
constexpr std::int64_t kJapanRfidDisplaySpanHz = 3'200'000;

}  // namespace

BBCBand::BBCBand() : m_session(&BBCSessionSource::Holder()) {}

BBCBand::BBCBand(const QString& idText, const QString& name, std::int64_t startHz, std::int64_t endHz)
    : BBCIdentifiable(BBCChannelizationID(QStringView(idText)), name), m_session(&BBCSessionSource::Holder())
{
    m_range.SetStartEnd(startHz, endHz);
}

BBCBand::BBCBand(const BBCBand& other)
    : BBCIdentifiable(other), m_range(other.m_range), m_runtimeId(other.m_runtimeId),
      m_hasRuntimeId(other.m_hasRuntimeId), m_session(other.m_session)
{
}

BBCBand& BBCBand::operator=(const BBCBand& other)
{
    BBCIdentifiable::operator=(other);
    m_range = other.m_range;
    m_runtimeId = other.m_runtimeId;
    m_hasRuntimeId = other.m_hasRuntimeId;
    return *this;
}

bool BBCBand::GetRuntimeId(std::int32_t& id) const
{
    // On false the caller's variable keeps its old value, so the result has to be checked before
    // the id is used.
    if (!m_hasRuntimeId)
        return false;
    id = m_runtimeId;
    return true;
}

void BBCBand::SetRuntimeId(std::int32_t id)
{
    m_runtimeId = id;
    m_hasRuntimeId = true;
}

void BBCBand::GetDisplayCenterAndSpan(std::int64_t& centre, std::int64_t& span) const
{
    if (GetId().Text() == QStringView(kJapanRfidBandId)) {
        centre = kJapanRfidDisplayCentreHz;
        span = kJapanRfidDisplaySpanHz;
        return;
    }
    centre = m_range.GetCenterFreq();
    span = m_range.GetWidth();
}

Kestor* BBCBand::sessionForBand() const
{
    if (!m_hasRuntimeId || !m_session)
        return nullptr;
    return m_session->OpenSession();
}

bool BBCBand::takesHighBandDefaults() const
{
    // A band from 902 to 928 MHz has its centre at 915 MHz and gets 46,875 Hz resolution and a 6
    // MHz span. The test on the end comes first because a zero range would otherwise count as low.
    return m_range.GetEndFreq() == 0 || m_range.GetCenterFreq() > kHighBandThresholdHz;
}

const kestor::MonitoredBand* BBCBand::sessionBand() const
{
    Kestor* session = sessionForBand();
    return session ? session->getMonitoredBand(m_runtimeId) : nullptr;
}

unsigned BBCBand::GetUpdateInterval() const
{
    const kestor::MonitoredBand* band = sessionBand();
    return band ? band->updateMs : kDefaultUpdateInterval;
}

int BBCBand::GetMinAmplitude() const
{
    const kestor::MonitoredBand* band = sessionBand();
    return band ? band->minRefLevel : kDefaultMinAmplitude;
}

int BBCBand::GetMaxAmplitude() const
{
    const kestor::MonitoredBand* band = sessionBand();
    return band ? band->maxRefLevel : kDefaultMaxAmplitude;
}

std::int64_t BBCBand::GetResolutionBandwidth() const
{
    if (Kestor* session = sessionForBand()) {
        std::uint64_t value = 0;
        // When the session cannot supply the value, control falls through to the defaults rather
        // than returning the 0 set above.
        if (session->getBandResBw(m_runtimeId, &value))
            return static_cast<std::int64_t>(value);
    }
    return takesHighBandDefaults() ? kHighBandResolutionHz : kLowBandResolutionHz;
}

std::int64_t BBCBand::GetRadioSpan() const
{
    if (Kestor* session = sessionForBand()) {
        std::uint64_t value = 0;
        if (session->getRadioRateHz(m_runtimeId, &value))
            return static_cast<std::int64_t>(value);
    }
    return takesHighBandDefaults() ? kHighBandSpanHz : kLowBandSpanHz;
}
